// Textures from image files: the file's size, a full mip chain by box filtering, the bytes in
// Direct3D's order, and failures as results.
#include <gtest/gtest.h>
#include <stb_image_write.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ImageFixtures.h"
#include "platform/d3dx9/d3dx9.h"
#include "platform/d3dx9/d3dx9_image.h"
#include "tests/support/DeviceFixture.h"

namespace {

using d3dx9::RgbaImage;

std::vector<unsigned char> EncodePng(const RgbaImage& image) {
    std::vector<unsigned char> bytes;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* out = static_cast<std::vector<unsigned char>*>(context);
            out->insert(out->end(), static_cast<unsigned char*>(data),
                        static_cast<unsigned char*>(data) + size);
        },
        &bytes, static_cast<int>(image.width), static_cast<int>(image.height), 4,
        image.pixels.data(), static_cast<int>(image.width) * 4);
    return bytes;
}

RgbaImage Gradient(unsigned width, unsigned height) {
    std::vector<std::uint8_t> pixels;
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x)
            pixels.insert(pixels.end(),
                          {static_cast<std::uint8_t>(x * 8), static_cast<std::uint8_t>(y * 16),
                           static_cast<std::uint8_t>(x + y), static_cast<std::uint8_t>(255 - x)});
    RgbaImage image{width, height, {}};
    image.pixels.assign(pixels.begin(), pixels.end());
    return image;
}

using Bytes = std::vector<unsigned char>;

void Append(void* context, void* data, int size) {
    auto* out = static_cast<Bytes*>(context);
    out->insert(out->end(), static_cast<unsigned char*>(data),
                static_cast<unsigned char*>(data) + size);
}

void PutLe16(Bytes& bytes, std::size_t at, unsigned value) {
    bytes[at] = static_cast<unsigned char>(value);
    bytes[at + 1] = static_cast<unsigned char>(value >> 8);
}

void PutLe32(Bytes& bytes, std::size_t at, unsigned value) {
    PutLe16(bytes, at, value & 0xFFFF);
    PutLe16(bytes, at + 2, value >> 16);
}

void PutBe16(Bytes& bytes, std::size_t at, unsigned value) {
    bytes[at] = static_cast<unsigned char>(value >> 8);
    bytes[at + 1] = static_cast<unsigned char>(value);
}

void PutBe32(Bytes& bytes, std::size_t at, unsigned value) {
    PutBe16(bytes, at, value >> 16);
    PutBe16(bytes, at + 2, value & 0xFFFF);
}

Bytes Text(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// An uncompressed 32-bit TGA of width x height whose pixel data is cut to dataBytes.
Bytes Tga(unsigned width, unsigned height, std::size_t dataBytes) {
    Bytes bytes(18, 0);
    bytes[2] = 2;
    PutLe16(bytes, 12, width);
    PutLe16(bytes, 14, height);
    bytes[16] = 32;
    bytes[17] = 8;
    for (std::size_t i = 0; i < dataBytes; ++i) bytes.push_back(static_cast<unsigned char>(i * 13));
    return bytes;
}

// The same picture in the formats the decoder knows, written complete.
struct Encoded {
    Bytes tga, tgaRle, bmp, png, jpeg, hdr, pnm, psd;
};

Encoded EncodeAll(const RgbaImage& image) {
    const int w = static_cast<int>(image.width), h = static_cast<int>(image.height);
    Encoded e;
    stbi_write_tga_with_rle = 0;
    stbi_write_tga_to_func(Append, &e.tga, w, h, 4, image.pixels.data());
    stbi_write_tga_with_rle = 1;
    stbi_write_tga_to_func(Append, &e.tgaRle, w, h, 4, image.pixels.data());
    stbi_write_bmp_to_func(Append, &e.bmp, w, h, 4, image.pixels.data());
    stbi_write_png_to_func(Append, &e.png, w, h, 4, image.pixels.data(), w * 4);
    stbi_write_jpg_to_func(Append, &e.jpeg, w, h, 4, image.pixels.data(), 90);
    std::vector<float> linear(image.pixels.begin(), image.pixels.end());
    stbi_write_hdr_to_func(Append, &e.hdr, w, h, 4, linear.data());
    e.pnm =
        Text("P6\n# made by the test\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n");
    // A raw 8-bit RGB Photoshop file: header, three empty sections, compression 0, planes.
    e.psd = Text("8BPS");
    e.psd.insert(e.psd.end(), {0, 1, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 0, 3});
    PutBe32(e.psd, 14, static_cast<unsigned>(h));
    PutBe32(e.psd, 18, static_cast<unsigned>(w));
    e.psd.insert(e.psd.end(), 14, 0);
    for (int c = 0; c < 3; ++c)
        for (std::size_t i = 0; i < image.pixels.size(); i += 4)
            e.psd.push_back(image.pixels[i + c]);
    for (std::size_t i = 0; i < image.pixels.size(); i += 4)
        e.pnm.insert(e.pnm.end(), &image.pixels[i], &image.pixels[i + 3]);
    return e;
}

// The texel of a locked A8R8G8B8 level as 0xAARRGGBB.
std::uint32_t Texel(const D3DLOCKED_RECT& locked, unsigned x, unsigned y) {
    const BYTE* p = static_cast<const BYTE*>(locked.pBits) + y * locked.Pitch + x * 4;
    return (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) |
           p[0];
}

TEST(ImageTest, BoxDownsampleAveragesBlocksAndStopsAtOne) {
    RgbaImage image{2, 1, {10, 20, 30, 40, 11, 21, 31, 41}};
    const RgbaImage half = d3dx9::BoxDownsample(image);
    EXPECT_EQ(half.width, 1u);
    EXPECT_EQ(half.height, 1u);
    EXPECT_EQ(half.pixels, (d3dx9::PixelBytes{11, 21, 31, 41}));  // rounded to nearest
    RgbaImage square{2, 2, {0, 0, 0, 0, 4, 4, 4, 4, 8, 8, 8, 8, 255, 255, 255, 255}};
    EXPECT_EQ(d3dx9::BoxDownsample(square).pixels, (d3dx9::PixelBytes{67, 67, 67, 67}));
    EXPECT_EQ(d3dx9::BoxDownsample(half).pixels, half.pixels);
}

TEST(ImageTest, DecodingRefusesWhatIsNotAnImage) {
    RgbaImage image;
    const unsigned char garbage[] = "not an image at all";
    EXPECT_FALSE(d3dx9::DecodeImage(garbage, sizeof garbage, &image));
    EXPECT_FALSE(d3dx9::DecodeImage(nullptr, 10, &image));
    std::vector<unsigned char> png = EncodePng(Gradient(8, 4));
    png.resize(png.size() / 2);
    EXPECT_FALSE(d3dx9::DecodeImage(png.data(), png.size(), &image));
}

TEST(ImageTest, ColourKeyClearsOnlyTheKeyedColour) {
    RgbaImage image{2, 1, {255, 0, 255, 255, 255, 0, 254, 255}};
    d3dx9::ApplyColorKey(&image, 0xFFFF00FF);
    EXPECT_EQ(image.pixels, (d3dx9::PixelBytes{0, 0, 0, 0, 255, 0, 254, 255}));
}

// A header's size is believed only as far as the data can hold the pixels it claims: each
// format written complete reads and decodes at its size, while the same header claiming
// 16383 x 16383 in the same bytes (padded to 1 kB), or a file cut short, is refused without
// decoding (a PNG's or JPEG's decoder refuses it itself, after reading the header, when its
// data ends). A Photoshop file, which stb_image could read, is not one of the formats taken.
TEST(ImageTest, HeaderSizeIsBelievedOnlyAsFarAsTheDataHoldsIt) {
    const Encoded e = EncodeAll(Gradient(16, 8));
    const auto lying = [](Bytes bytes, void (*claim)(Bytes&)) {
        claim(bytes);
        if (bytes.size() < 1024) bytes.resize(1024, 0x5A);
        return bytes;
    };
    const auto cut = [](Bytes bytes, std::size_t less) {
        bytes.resize(bytes.size() - less);
        return bytes;
    };
    auto jpegSize = [](Bytes& b) {
        for (std::size_t i = 0; i + 9 < b.size(); ++i)
            if (b[i] == 0xFF && (b[i + 1] == 0xC0 || b[i + 1] == 0xC2)) {
                PutBe16(b, i + 5, 16383);
                PutBe16(b, i + 7, 16383);
                return;
            }
        FAIL() << "no frame header";
    };
    imagefixtures::JpegOptions progressive;
    progressive.progressive = true;
    const Bytes progressiveJpeg = imagefixtures::MakeJpeg(imagefixtures::Ramps(16, 8), progressive);
    const Bytes interlacedPng =
        imagefixtures::MakePng(imagefixtures::PngKind::kRgba8Interlaced, 16, 8).file;
    struct Case {
        const char* name;
        Bytes data;
        bool readable;  // ReadImageSize believes the header
        bool decodes;
    };
    const Case cases[] = {
        {"TGA", e.tga, true, true},
        {"progressive JPEG", progressiveJpeg, true, true},
        {"interlaced PNG", interlacedPng, true, true},
        {"TGA, run-length packets", e.tgaRle, true, true},
        {"BMP", e.bmp, true, true},
        {"PNG", e.png, true, true},
        {"JPEG", e.jpeg, true, true},
        {"HDR", e.hdr, true, true},
        {"PNM", e.pnm, true, true},
        // Not one of Direct3D's image files: refused whatever it holds.
        {"PSD", e.psd, false, false},
        {"TGA claiming 16383 x 16383",
         lying(e.tga, [](Bytes& b) { PutLe16(b, 12, 16383), PutLe16(b, 14, 16383); }), false,
         false},
        {"run-length TGA claiming 16383 x 16383",
         lying(e.tgaRle, [](Bytes& b) { PutLe16(b, 12, 16383), PutLe16(b, 14, 16383); }), false,
         false},
        {"BMP claiming 16383 x 16383",
         lying(e.bmp, [](Bytes& b) { PutLe32(b, 18, 16383), PutLe32(b, 22, 16383); }), false,
         false},
        {"JPEG claiming 16383 x 16383", lying(e.jpeg, jpegSize), true, false},
        {"progressive JPEG claiming 16383 x 16383", lying(progressiveJpeg, jpegSize), true, false},
        {"interlaced PNG claiming 16383 x 16383",
         lying(interlacedPng,
               [](Bytes& b) {
                   PutBe32(b, 16, 16383), PutBe32(b, 20, 16383);
                   b = imagefixtures::WithChunkCrcs(b);
               }),
         true, false},
        {"PNM claiming 16383 x 16383", lying(Text("P6 16383 16383 255\n"), [](Bytes&) {}), false,
         false},
        {"HDR claiming 16383 x 16383",
         lying(Text("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 16383 +X 16383\n"), [](Bytes&) {}),
         false, false},
        {"PNG claiming 16383 x 16383",
         lying(e.png,
               [](Bytes& b) {
                   PutBe32(b, 16, 16383), PutBe32(b, 20, 16383);
                   b = imagefixtures::WithChunkCrcs(b);
               }),
         true, false},
        // Stored pixels a file does not hold would otherwise be left as memory was.
        {"TGA one byte short", cut(e.tga, 1), false, false},
        {"PNM one byte short", cut(e.pnm, 1), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        unsigned width = 0, height = 0;
        EXPECT_EQ(d3dx9::ReadImageSize(c.data.data(), c.data.size(), &width, &height), c.readable);
        if (c.readable && c.decodes) {
            EXPECT_EQ(width, 16u);
            EXPECT_EQ(height, 8u);
        }
        RgbaImage image;
        EXPECT_EQ(d3dx9::DecodeImage(c.data.data(), c.data.size(), &image), c.decodes);
        if (c.decodes) {
            EXPECT_EQ(image.width, 16u);
            EXPECT_EQ(image.height, 8u);
        }
    }
}

// PNM samples of 8 and 16 bits, grey and colour, become RGBA with their high bytes. The 16-bit
// grey file is what once made the decoder read past its buffer (found by fuzzing).
TEST(ImageTest, PnmOfEitherDepthGivesItsSamples) {
    const struct {
        const char* name;
        Bytes file;
        d3dx9::PixelBytes pixels;
    } cases[] = {
        {"16-bit grey",
         Text(std::string("P5 2 1 65535\n\x01\x02\xfa\xfb", 17)),
         {1, 1, 1, 255, 250, 250, 250, 255}},
        {"16-bit colour",
         Text(std::string("P6 1 1 65535\n\x12\x34\x56\x78\x9a\xbc", 19)),
         {0x12, 0x56, 0x9a, 255}},
        {"8-bit grey",
         Text(std::string("P5\n2 1\n255\n\x07\x08", 13)),
         {7, 7, 7, 255, 8, 8, 8, 255}},
        {"8-bit colour", Text(std::string("P6 1 1 255\n\x01\x02\x03", 14)), {1, 2, 3, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RgbaImage image;
        ASSERT_TRUE(d3dx9::DecodeImage(c.file.data(), c.file.size(), &image));
        EXPECT_EQ(image.width * image.height * 4, c.pixels.size());
        EXPECT_EQ(image.pixels, c.pixels);
    }
}

class TextureFromFileTest : public d3d9test::DeviceTest {};

TEST_F(TextureFromFileTest, PngFromMemoryKeepsItsSizeAndGetsAFullChain) {
    const RgbaImage image = Gradient(12, 4);
    const std::vector<unsigned char> png = EncodePng(image);
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(D3DXCreateTextureFromFileInMemory(m_device, png.data(), static_cast<UINT>(png.size()),
                                                &texture),
              D3D_OK);
    D3DSURFACE_DESC desc{};
    texture->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Width, 12u);  // not rounded up to a power of two
    EXPECT_EQ(desc.Height, 4u);
    EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
    EXPECT_EQ(texture->GetLevelCount(), 4u);  // 12×4, 6×2, 3×1, 1×1
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    EXPECT_EQ(Texel(locked, 0, 0), 0xFF000000u);
    EXPECT_EQ(Texel(locked, 5, 3), (std::uint32_t{250} << 24) | (40u << 16) | (48u << 8) | 8u);
    texture->UnlockRect(0);
    const RgbaImage level1 = d3dx9::BoxDownsample(image);
    ASSERT_EQ(texture->LockRect(1, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    const std::uint8_t* p = &level1.pixels[(1 * 6 + 2) * 4];
    EXPECT_EQ(Texel(locked, 2, 1), (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[0]} << 16) |
                                       (std::uint32_t{p[1]} << 8) | p[2]);
    texture->UnlockRect(1);
    texture->Release();
}

TEST_F(TextureFromFileTest, TgaFileWithBottomUpRowsHasItsTopRowFirst) {
    // 2 × 2, 32-bit, bottom-left origin: the file's first row is the bottom of the picture.
    const unsigned char tga[18 + 16] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 32, 8,
                                        // bottom row: blue, green (B, G, R, A)
                                        255, 0, 0, 255, 0, 255, 0, 255,
                                        // top row: red, white
                                        0, 0, 255, 255, 255, 255, 255, 255};
    char path[] = "/tmp/dfdemo-texture-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, tga, sizeof tga), static_cast<ssize_t>(sizeof tga));
    close(fd);
    IDirect3DTexture9* texture = nullptr;
    D3DXIMAGE_INFO info{};
    ASSERT_EQ(D3DXCreateTextureFromFileExA(m_device, path, D3DX_DEFAULT, D3DX_DEFAULT, 0, 0,
                                           D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_FILTER_TRIANGLE,
                                           D3DX_FILTER_TRIANGLE, 0, &info, nullptr, &texture),
              D3D_OK);
    unlink(path);
    EXPECT_EQ(info.Width, 2u);
    EXPECT_EQ(texture->GetLevelCount(), 2u);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    EXPECT_EQ(Texel(locked, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(Texel(locked, 1, 0), 0xFFFFFFFFu);
    EXPECT_EQ(Texel(locked, 0, 1), 0xFF0000FFu);
    EXPECT_EQ(Texel(locked, 1, 1), 0xFF00FF00u);
    texture->UnlockRect(0);
    texture->Release();
}

// The image's size from its header against the device's limit, the same from memory and from
// a file: at the limit the texture is made at its size; one over fails as the device's own
// CreateTexture fails for that size, and before decoding (a PNG whose pixel data is cut short
// gets the size's failure, not the data's); a header that lies about its size is not decoded.
TEST_F(TextureFromFileTest, ImagesBeyondTheDeviceLimitOrLyingAboutTheirSizeFail) {
    D3DCAPS9 caps{};
    ASSERT_EQ(m_device->GetDeviceCaps(&caps), D3D_OK);
    const UINT limit = caps.MaxTextureWidth;
    ASSERT_EQ(caps.MaxTextureHeight, limit);
    ASSERT_GE(limit, 2048u);
    IDirect3DTexture9* probe = nullptr;
    EXPECT_EQ(m_device->CreateTexture(limit + 1, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &probe,
                                      nullptr),
              D3DERR_INVALIDCALL);

    Bytes cutPng = EncodePng(Gradient(limit + 1, 1));
    cutPng.resize(cutPng.size() / 2);

    struct Case {
        const char* name;
        Bytes file;
        HRESULT result;
        UINT width, height;
    };
    const Case cases[] = {
        {"at the limit across", Tga(limit, 1, limit * 4), D3D_OK, limit, 1},
        {"at the limit down", Tga(1, limit, limit * 4), D3D_OK, 1, limit},
        {"one over across", Tga(limit + 1, 1, (limit + 1) * 4), D3DERR_INVALIDCALL, 0, 0},
        {"one over down", Tga(1, limit + 1, (limit + 1) * 4), D3DERR_INVALIDCALL, 0, 0},
        {"one over, PNG cut short", cutPng, D3DERR_INVALIDCALL, 0, 0},
        {"1 kB claiming 16383 x 16383", Tga(16383, 16383, 1024 - 18), D3DXERR_INVALIDDATA, 0, 0},
        {"64 x 64 holding 25 pixels", Tga(64, 64, 100), D3DXERR_INVALIDDATA, 0, 0},
    };
    char path[] = "/tmp/dfdemo-texture-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FILE* file = std::fopen(path, "wb");
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(std::fwrite(c.file.data(), 1, c.file.size(), file), c.file.size());
        std::fclose(file);
        IDirect3DTexture9* fromMemory = nullptr;
        IDirect3DTexture9* fromFile = nullptr;
        EXPECT_EQ(D3DXCreateTextureFromFileInMemory(m_device, c.file.data(),
                                                    static_cast<UINT>(c.file.size()), &fromMemory),
                  c.result);
        EXPECT_EQ(
            D3DXCreateTextureFromFileExA(m_device, path, D3DX_DEFAULT, D3DX_DEFAULT, 0, 0,
                                         D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_FILTER_TRIANGLE,
                                         D3DX_FILTER_TRIANGLE, 0, nullptr, nullptr, &fromFile),
            c.result);
        for (IDirect3DTexture9* texture : {fromMemory, fromFile}) {
            if (c.result != D3D_OK) {
                EXPECT_EQ(texture, nullptr);
                continue;
            }
            ASSERT_NE(texture, nullptr);
            D3DSURFACE_DESC desc{};
            texture->GetLevelDesc(0, &desc);
            EXPECT_EQ(desc.Width, c.width);
            EXPECT_EQ(desc.Height, c.height);
            texture->Release();
        }
    }
    unlink(path);
}

// Inputs on which fuzzing found the loader at fault, each with the result it must now give,
// through the whole path to a texture. Through stb_image: a 16-bit PNM read past the decoder's
// buffer; a PNM width of 36 digits overflowed the decoder's int (refused before the decoder
// reads the header); a run-length HDR file cut short kept the decoder reading for ever; a
// Photoshop file whose colour lies beyond its white matte took the decoder's colour out of a
// byte's range (the format is no longer taken). The PNG and JPEG inputs found faults of
// stb_image's decoders of those formats (a Huffman table of 865 codes written past its arrays,
// a scan decoding with tables never defined, a scan ending inside a block shifting zero by 32
// places, DC values adding up past an int, an empty first IDAT offsetting a null pointer);
// libpng and libjpeg-turbo decode those formats now, and the files stay as inputs they must
// refuse: libjpeg-turbo refuses the first while reading its tables and the second when its scan
// starts, and warns of corrupt data in the headers of the next two (an unknown JFIF revision,
// bytes before a marker; both would be refused a little later for a quantisation table never
// defined); libpng finds the PNG's header chunk damaged (its CRC).
TEST_F(TextureFromFileTest, InputsFoundByFuzzingGiveTheirResults) {
    const struct {
        const char* file;
        bool readable;  // ReadImageSize believes the header
        HRESULT result;
        UINT width, height;
    } cases[] = {
        {"pnm-16-bit-grey.pgm", true, D3D_OK, 2, 1},
        {"jpeg-huffman-table-of-865-codes.jpg", false, D3DXERR_INVALIDDATA, 0, 0},
        {"pnm-width-of-36-digits.pgm", false, D3DXERR_INVALIDDATA, 0, 0},
        {"hdr-cut-short-in-its-runs.hdr", false, D3DXERR_INVALIDDATA, 0, 0},
        {"png-empty-first-data-chunk.png", false, D3DXERR_INVALIDDATA, 0, 0},
        {"jpeg-scan-with-undefined-tables.jpg", true, D3DXERR_INVALIDDATA, 0, 0},
        {"jpeg-scan-ending-inside-a-block.jpg", false, D3DXERR_INVALIDDATA, 0, 0},
        {"jpeg-dc-growing-past-an-int.jpg", false, D3DXERR_INVALIDDATA, 0, 0},
        {"psd-colour-beyond-its-matte.psd", false, D3DXERR_INVALIDDATA, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::ifstream in(std::string(DF_TEXTURE_FUZZ_CASES) + "/" + c.file, std::ios::binary);
        ASSERT_TRUE(in) << "missing fixture";
        const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        unsigned width = 0, height = 0;
        EXPECT_EQ(d3dx9::ReadImageSize(bytes.data(), bytes.size(), &width, &height), c.readable);
        IDirect3DTexture9* texture = nullptr;
        EXPECT_EQ(D3DXCreateTextureFromFileInMemory(m_device, bytes.data(),
                                                    static_cast<UINT>(bytes.size()), &texture),
                  c.result);
        if (!texture) continue;
        D3DSURFACE_DESC desc{};
        texture->GetLevelDesc(0, &desc);
        EXPECT_EQ(desc.Width, c.width);
        EXPECT_EQ(desc.Height, c.height);
        texture->Release();
    }
}

TEST_F(TextureFromFileTest, MissingOrUndecodableFilesAreFailures) {
    IDirect3DTexture9* texture = reinterpret_cast<IDirect3DTexture9*>(1);
    EXPECT_TRUE(FAILED(
        D3DXCreateTextureFromFileExA(m_device, "/nonexistent/image.tga", D3DX_DEFAULT, D3DX_DEFAULT,
                                     0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_FILTER_TRIANGLE,
                                     D3DX_FILTER_TRIANGLE, 0, nullptr, nullptr, &texture)));
    EXPECT_EQ(texture, nullptr);
    const unsigned char garbage[64] = {1, 2, 3};
    EXPECT_TRUE(
        FAILED(D3DXCreateTextureFromFileInMemory(m_device, garbage, sizeof garbage, &texture)));
    EXPECT_EQ(texture, nullptr);
    EXPECT_TRUE(FAILED(D3DXCreateTextureFromFileInMemory(m_device, garbage, 0, &texture)));
}

}  // namespace
