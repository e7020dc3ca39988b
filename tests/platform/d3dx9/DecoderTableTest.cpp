// The PNG and JPEG decoders (libpng, libjpeg-turbo) on valid files that lie off the beaten
// track, each loading to the right pixels, through the decoder and through a texture; files
// they must refuse; and every one of the valid files cut short at every length, refused with
// D3DXERR_INVALIDDATA.
//
// The fixtures are made at test time by libpng's and libjpeg-turbo's writers (ImageFixtures):
// the PNG ones from a picture whose every pixel they must give back exactly; the JPEG ones,
// lossy, checked against stb_image's decoder reading the same file (an implementation of its
// own: its IDCT, upsampling and colour conversion are not libjpeg's) within a tolerance, and
// against the picture they were made from within a looser one. With DF_IMAGE_FIXTURES_OUT set
// to a folder, the test writes each fixture there (the texture fuzz target's seeds are made so).
#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/resource.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ImageFixtures.h"
#include "platform/d3dx9/d3dx9.h"
#include "platform/d3dx9/d3dx9_image.h"
#include "tests/support/DeviceFixture.h"

namespace {

using imagefixtures::Bytes;
using imagefixtures::JpegOptions;
using imagefixtures::PngKind;
using Pixels = std::vector<std::uint8_t>;

// Largest difference of one channel between two decodes of a lossy JPEG that are both right.
// Both decoders start from the same quantised coefficients; they differ in the rounding of
// their integer IDCTs (stb_image's is derived from libjpeg's islow, with its own descaling), in
// the precision of their fixed-point YCbCr to RGB conversion (stb_image 20 bits, libjpeg 16)
// and in the biases of their triangular chroma upsampling (both weight neighbours 3:1). Each
// leaves a Y, Cb or Cr sample one level apart at most, and the conversion to RGB multiplies a
// chroma difference by up to 1.772 (blue), so right decodes may differ by 2 or 3; a missed or
// misplaced block, a wrong table or a wrong colour transform is tens of levels off. The
// largest difference measured over these fixtures is printed by the test (2 when written).
constexpr int kIndependentDecodeTolerance = 3;

// Mean difference of one channel from the picture a JPEG was made from, at quality 90: what
// quantisation leaves of smooth ramps. Wrong channel order, rows upside down or a colour
// transform missed would each be tens of levels off.
constexpr double kSourceMeanTolerance = 4.0;

enum class Check {
    kExact,    // pixels equal to the fixture's expected ones
    kJpeg,     // within the tolerances above of stb_image's decode and of the picture
    kRefused,  // not decoded: D3DXERR_INVALIDDATA
};

struct Case {
    std::string name;
    Bytes file;
    Check check;
    unsigned width = 0, height = 0;
    Pixels expected;  // kExact: the pixels; kJpeg: the picture made from (alpha 255)
};

Pixels Opaque(Pixels rgba) {
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return rgba;
}

Pixels Grey(const Pixels& rgba) {
    Pixels out;
    for (std::size_t i = 0; i < rgba.size(); i += 4)
        out.insert(out.end(), {rgba[i], rgba[i], rgba[i], 255});
    return out;
}

Pixels ToVector(const d3dx9::PixelBytes& pixels) {
    return Pixels(pixels.begin(), pixels.end());
}

// The case's name as a file name: letters and digits, runs of anything else made one '-'.
std::string FileName(const std::string& name) {
    std::string out;
    for (char c : name) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else if (!out.empty() && out.back() != '-') {
            out += '-';
        }
    }
    while (!out.empty() && out.back() == '-') out.pop_back();
    return out;
}

std::vector<Case> Cases() {
    using imagefixtures::MakeJpeg;
    using imagefixtures::MakePng;
    std::vector<Case> cases;
    const auto png = [&](const char* name, PngKind kind, unsigned w, unsigned h) {
        imagefixtures::PngFixture f = MakePng(kind, w, h);
        cases.push_back({name, f.file, Check::kExact, w, h, f.expected});
        return f;
    };
    png("PNG, 8-bit RGBA", PngKind::kRgba8, 13, 11);
    png("PNG, interlaced (Adam7), 8-bit RGBA", PngKind::kRgba8Interlaced, 13, 11);
    png("PNG, interlaced, 3 x 2 (passes without pixels)", PngKind::kRgba8Interlaced, 3, 2);
    png("PNG, 16-bit RGB (high bytes taken)", PngKind::kRgb16, 13, 11);
    png("PNG, 16-bit grey with alpha", PngKind::kGreyAlpha16, 13, 11);
    png("PNG, 8-bit grey with alpha", PngKind::kGreyAlpha8, 13, 11);
    png("PNG, 2-bit grey", PngKind::kGrey2, 13, 11);
    png("PNG, 4-bit palette, tRNS for 5 of 16 entries", PngKind::kPalette4Trns, 13, 11);
    png("PNG, RGB with a tRNS colour key", PngKind::kRgbTrns, 13, 11);
    // The image data in three chunks, the middle one empty; and the first one empty.
    {
        imagefixtures::PngFixture f = MakePng(PngKind::kRgba8, 13, 11);
        const std::size_t total = imagefixtures::ImageDataChunkSizes(f.file).at(0);
        cases.push_back({"PNG, an empty IDAT that is not the first",
                         imagefixtures::SplitImageData(f.file, {total / 2, 0, 0}), Check::kExact,
                         13, 11, f.expected});
        cases.push_back({"PNG, an empty first IDAT", imagefixtures::SplitImageData(f.file, {0, 0}),
                         Check::kExact, 13, 11, f.expected});
    }

    const imagefixtures::Picture picture = imagefixtures::Ramps(37, 29);
    const auto jpeg = [&](const char* name, const JpegOptions& options, Check check = Check::kJpeg,
                          bool joinTables = false) {
        Bytes file = MakeJpeg(picture, options);
        if (joinTables) file = imagefixtures::JoinHuffmanSegments(file);
        cases.push_back({name, file, check, picture.width, picture.height,
                         options.grey ? Grey(picture.rgba) : Opaque(picture.rgba)});
    };
    JpegOptions baseline;
    jpeg("JPEG, baseline 4:2:0", baseline);
    JpegOptions full = baseline;
    full.fullChroma = true;
    jpeg("JPEG, baseline 4:4:4", full);
    JpegOptions progressive = baseline;
    progressive.progressive = true;
    jpeg("JPEG, progressive", progressive);
    jpeg("JPEG, baseline, all four Huffman tables in one DHT", baseline, Check::kJpeg, true);
    jpeg("JPEG, progressive, each scan's tables in one DHT", progressive, Check::kJpeg, true);
    JpegOptions restarts = baseline;
    restarts.restartInterval = 1;
    jpeg("JPEG, restart marker after every MCU", restarts);
    JpegOptions progressiveRestarts = progressive;
    progressiveRestarts.restartInterval = 2;
    jpeg("JPEG, progressive with restart markers", progressiveRestarts);
    JpegOptions grey = baseline;
    grey.grey = true;
    jpeg("JPEG, grey", grey);
    JpegOptions greyProgressive = grey;
    greyProgressive.progressive = true;
    jpeg("JPEG, grey progressive", greyProgressive);
    JpegOptions cmyk = baseline;
    cmyk.ink = JpegOptions::Ink::kCmyk;
    jpeg("JPEG, CMYK (refused)", cmyk, Check::kRefused);
    JpegOptions ycck = baseline;
    ycck.ink = JpegOptions::Ink::kYcck;
    jpeg("JPEG, YCCK (refused)", ycck, Check::kRefused);
    return cases;
}

// The texel of a locked A8R8G8B8 level as r, g, b, a.
void AppendTexel(const D3DLOCKED_RECT& locked, unsigned x, unsigned y, Pixels* out) {
    const BYTE* p = static_cast<const BYTE*>(locked.pBits) + y * locked.Pitch + x * 4;
    out->insert(out->end(), {p[2], p[1], p[0], p[3]});
}

class DecoderTableTest : public d3d9test::DeviceTest {};

// What each fixture is meant to be, so that a writer laying files out otherwise is noticed.
TEST(DecoderFixtures, AreWhatTheirNamesSay) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.file.empty()) << "the writer failed";
        const bool isJpeg = c.name.rfind("JPEG", 0) == 0;
        const bool progressive = c.name.find("progressive") != std::string::npos;
        if (isJpeg) {
            EXPECT_EQ(imagefixtures::IsProgressive(c.file), progressive);
            const int tables = imagefixtures::MostTablesInOneHuffmanSegment(c.file);
            if (c.name.find("one DHT") != std::string::npos) {
                EXPECT_GE(tables, progressive ? 2 : 4);
            } else {
                EXPECT_EQ(tables, 1);
            }
        }
        if (c.name.find("restart") != std::string::npos) {
            EXPECT_GT(imagefixtures::RestartMarkers(c.file), 4);
        }
        if (c.name.find("not the first") != std::string::npos) {
            const auto sizes = imagefixtures::ImageDataChunkSizes(c.file);
            ASSERT_EQ(sizes.size(), 3u);
            EXPECT_GT(sizes[0], 0u);
            EXPECT_EQ(sizes[1], 0u);
            EXPECT_GT(sizes[2], 0u);
        }
        if (c.name.find("empty first") != std::string::npos) {
            EXPECT_EQ(imagefixtures::ImageDataChunkSizes(c.file).at(0), 0u);
        }
    }
}

TEST_F(DecoderTableTest, EachFileLoadsToItsPixelsOrIsRefused) {
    const char* out = std::getenv("DF_IMAGE_FIXTURES_OUT");
    int largestIndependent = 0;
    double largestSourceMean = 0;
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        if (out) {
            const std::string path = std::string(out) + "/" + FileName(c.name) +
                                     (c.name.rfind("PNG", 0) == 0 ? ".png" : ".jpg");
            if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
                std::fwrite(c.file.data(), 1, c.file.size(), f);
                std::fclose(f);
            }
        }
        unsigned width = 0, height = 0;
        d3dx9::RgbaImage image;
        IDirect3DTexture9* texture = nullptr;
        const HRESULT hr = D3DXCreateTextureFromFileInMemory(
            m_device, c.file.data(), static_cast<UINT>(c.file.size()), &texture);
        if (c.check == Check::kRefused) {
            EXPECT_FALSE(d3dx9::ReadImageSize(c.file.data(), c.file.size(), &width, &height));
            EXPECT_FALSE(d3dx9::DecodeImage(c.file.data(), c.file.size(), &image));
            EXPECT_TRUE(image.pixels.empty());
            EXPECT_EQ(hr, D3DXERR_INVALIDDATA);
            EXPECT_EQ(texture, nullptr);
            continue;
        }
        ASSERT_TRUE(d3dx9::ReadImageSize(c.file.data(), c.file.size(), &width, &height));
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        ASSERT_TRUE(d3dx9::DecodeImage(c.file.data(), c.file.size(), &image));
        ASSERT_EQ(image.width, c.width);
        ASSERT_EQ(image.height, c.height);
        const Pixels pixels = ToVector(image.pixels);
        ASSERT_EQ(pixels.size(), c.expected.size());
        if (c.check == Check::kExact) {
            EXPECT_EQ(pixels, c.expected);
        } else {
            int w = 0, h = 0, channels = 0;
            stbi_uc* other = stbi_load_from_memory(c.file.data(), static_cast<int>(c.file.size()),
                                                   &w, &h, &channels, 4);
            ASSERT_NE(other, nullptr) << stbi_failure_reason();
            ASSERT_EQ(static_cast<unsigned>(w), c.width);
            ASSERT_EQ(static_cast<unsigned>(h), c.height);
            int independent = 0;
            double sourceSum = 0;
            for (std::size_t i = 0; i < pixels.size(); ++i) {
                independent = std::max(independent, std::abs(pixels[i] - other[i]));
                sourceSum += std::abs(pixels[i] - c.expected[i]);
            }
            stbi_image_free(other);
            const double sourceMean = sourceSum / static_cast<double>(pixels.size());
            EXPECT_LE(independent, kIndependentDecodeTolerance);
            EXPECT_LE(sourceMean, kSourceMeanTolerance);
            largestIndependent = std::max(largestIndependent, independent);
            largestSourceMean = std::max(largestSourceMean, sourceMean);
            for (std::size_t i = 3; i < pixels.size(); i += 4) ASSERT_EQ(pixels[i], 255);
        }
        // The texture holds the same pixels.
        ASSERT_EQ(hr, D3D_OK);
        ASSERT_NE(texture, nullptr);
        D3DSURFACE_DESC desc{};
        texture->GetLevelDesc(0, &desc);
        EXPECT_EQ(desc.Width, c.width);
        EXPECT_EQ(desc.Height, c.height);
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        Pixels texels;
        for (unsigned y = 0; y < c.height; ++y)
            for (unsigned x = 0; x < c.width; ++x) AppendTexel(locked, x, y, &texels);
        texture->UnlockRect(0);
        texture->Release();
        EXPECT_EQ(texels, pixels);
    }
    std::printf(
        "JPEG fixtures: largest difference from stb_image's decode %d (tolerance %d), "
        "largest mean difference from the picture %.2f (tolerance %.1f)\n",
        largestIndependent, kIndependentDecodeTolerance, largestSourceMean, kSourceMeanTolerance);
}

// Every valid fixture cut short at every length, from its first byte to one byte short of its
// end (a JPEG's end-of-image marker, a PNG's IEND chunk), is refused with D3DXERR_INVALIDDATA
// and leaves no texture.
TEST_F(DecoderTableTest, EveryValidFileCutShortAnywhereIsInvalidData) {
    for (const Case& c : Cases()) {
        if (c.check == Check::kRefused) continue;
        SCOPED_TRACE(c.name);
        int wrong = 0;
        for (std::size_t length = 1; length < c.file.size(); ++length) {
            IDirect3DTexture9* texture = reinterpret_cast<IDirect3DTexture9*>(1);
            const HRESULT hr = D3DXCreateTextureFromFileInMemory(
                m_device, c.file.data(), static_cast<UINT>(length), &texture);
            if (hr != D3DXERR_INVALIDDATA || texture != nullptr) {
                if (++wrong <= 3)
                    ADD_FAILURE() << "cut to " << length << " of " << c.file.size()
                                  << " bytes: result 0x" << std::hex << hr;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

// A PNG or JPEG header claiming a large picture in a small file costs what its data holds:
// the pixel array is allocated for the whole picture but left untouched (decoders write every
// byte), and the decoder stops where the data ends. Each file here claims 8192 x 8192
// (256 MiB of RGBA) and holds about a kilobyte; the process's peak resident memory must grow
// by less than half of that. (Under AddressSanitizer it grows by an eighth, 32 MiB: the shadow
// memory the sanitizer marks for the whole array when it is allocated.)
TEST(DecoderMemory, LyingHeadersCostOnlyWhatTheDataHolds) {
    const auto peakMiB = []() {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return static_cast<double>(usage.ru_maxrss) / 1024.0;
    };
    const auto claim = [](Bytes file, bool png) {
        if (png) {
            for (std::size_t at : {16u, 20u}) {
                file[at] = 0, file[at + 1] = 0, file[at + 2] = 0x20, file[at + 3] = 0;
            }
            file = imagefixtures::WithChunkCrcs(file);
        } else {
            for (std::size_t i = 0; i + 9 < file.size(); ++i) {
                if (file[i] == 0xFF && (file[i + 1] == 0xC0 || file[i + 1] == 0xC2)) {
                    file[i + 5] = 0x20, file[i + 6] = 0, file[i + 7] = 0x20, file[i + 8] = 0;
                    break;
                }
            }
        }
        return file;
    };
    const imagefixtures::Picture picture = imagefixtures::Ramps(37, 29);
    JpegOptions progressive;
    progressive.progressive = true;
    const struct {
        const char* name;
        Bytes file;
    } cases[] = {
        {"PNG", claim(imagefixtures::MakePng(PngKind::kRgba8, 37, 29).file, true)},
        {"interlaced PNG",
         claim(imagefixtures::MakePng(PngKind::kRgba8Interlaced, 37, 29).file, true)},
        {"baseline JPEG", claim(imagefixtures::MakeJpeg(picture, JpegOptions{}), false)},
        {"progressive JPEG", claim(imagefixtures::MakeJpeg(picture, progressive), false)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const double before = peakMiB();
        unsigned width = 0, height = 0;
        ASSERT_TRUE(d3dx9::ReadImageSize(c.file.data(), c.file.size(), &width, &height));
        ASSERT_EQ(width, 8192u);
        ASSERT_EQ(height, 8192u);
        d3dx9::RgbaImage image;
        EXPECT_FALSE(d3dx9::DecodeImage(c.file.data(), c.file.size(), &image));
        EXPECT_TRUE(image.pixels.empty());
        EXPECT_LT(peakMiB() - before, 128.0);
    }
}

}  // namespace
