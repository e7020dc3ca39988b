// The files committed in assets/data: their format, and that they are what the generators
// make from the current sources.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <cmath>
#include <cstdlib>

#include "tests/tools/ToolTestSupport.h"
#include "tools/imagegen/io/TgaEncoder.h"
#include "tools/imagegen/pipeline/ShapeSource.h"
#include "tools/imagegen/reference/PreviewRenderer.h"
#include "tools/imagegen/reference/ViewFeatures.h"
#include "tools/imagegen/svg/SvgDocumentReader.h"

namespace {

// Paths are built under DF_TEST_ASSET_DIR, the folder holding the committed files.
std::string Asset(const std::string& name) {
    return std::string(DF_TEST_ASSET_DIR) + "/" + name;
}

// Reads a little-endian 16-bit value, low byte first, so the bytes 0 and 1 give 256.
uint16_t Little16(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

TEST(ShippedAssets, ImageTgaIsUncompressed32BitBottomUp256By64) {
    const std::vector<uint8_t> file = ReadBytes(Asset("image.tga"));
    // The size is the header plus 256 × 64 texels of 4 bytes each, 65536 bytes of pixels, so any
    // other layout or padding fails here.
    ASSERT_EQ(file.size(), static_cast<size_t>(kTgaHeaderSize + 256 * 64 * 4));
    EXPECT_EQ(file[0], 0);  // no image ID
    EXPECT_EQ(file[1], 0);  // no colour map
    EXPECT_EQ(file[2], 2);  // uncompressed true-colour
    // Bytes 3 to 11, the colour map fields and the image origin, must all be zero.
    for (int k = 3; k < 12; ++k) EXPECT_EQ(file[k], 0) << "byte " << k;
    // The width is stored at offset 12 and the height at offset 14.
    EXPECT_EQ(Little16(file, 12), 256);
    EXPECT_EQ(Little16(file, 14), 64);
    EXPECT_EQ(file[16], 32);
    EXPECT_EQ(file[17], 8);  // 8 alpha bits, origin at the bottom left
}

TEST(ShippedAssets, CommittedFilesAreWhatTheGeneratorsMakeNow) {
    // The generated bytes depend on the fonts, so without them the comparison is skipped rather
    // than failed.
    if (!FileExists(DF_TEST_FONT_BOLD) || !FileExists(DF_TEST_FONT_REGULAR)) {
        GTEST_SKIP() << "the fonts the assets were made from are not installed";
    }
    ScratchDir dir;
    // The image generator runs with the bold font and --reference-files into a scratch folder, and
    // each of the three outputs is compared byte for byte with its committed copy.
    RunResult run = RunTool(DF_TEST_IMAGEGEN, {"--font", DF_TEST_FONT_BOLD, "--reference-files",
                                               "--out-dir", dir.Path()});
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    for (const char* name : {"image.tga", "image_outline.svg", "image_coverage_16x.png"}) {
        EXPECT_EQ(ReadBytes(dir.File(name)), ReadBytes(Asset(name)))
            << name << " is stale: regenerate it (tools/README.md)";
    }
    // The logo tool takes both the bold and the regular font.
    run = RunTool(DF_TEST_LOGOGEN, {"--font-bold", DF_TEST_FONT_BOLD, "--font-regular",
                                    DF_TEST_FONT_REGULAR, "--out", dir.File("logo.png")});
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    EXPECT_EQ(ReadBytes(dir.File("logo.png")), ReadBytes(Asset("logo.png")))
        << "logo.png is stale: regenerate it (tools/README.md)";
}

// Each 16 × 16 block of the reference image averages to the image's own coverage.
TEST(ShippedAssets, MagnifiedCoverageAgreesWithTheImageCoverage) {
    int w = 0, h = 0, channels = 0;
    // One channel is requested, so the 4096 × 1024 image is read as grey, with 16 pixels per texel
    // each way.
    stbi_uc* grey = stbi_load(Asset("image_coverage_16x.png").c_str(), &w, &h, &channels, 1);
    ASSERT_NE(grey, nullptr);
    EXPECT_EQ(w, 4096);
    EXPECT_EQ(h, 1024);
    EXPECT_EQ(channels, 1);
    const std::vector<uint8_t> tga = ReadBytes(Asset("image.tga"));
    ASSERT_EQ(tga.size(), static_cast<size_t>(kTgaHeaderSize + 256 * 64 * 4));
    double worst = 0.0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 256; ++x) {
            double sum = 0.0;
            for (int j = 0; j < 16; ++j) {
                // Block (x, y) covers rows y*16 to y*16+15 and columns x*16 to x*16+15 of the
                // 4096-wide image.
                for (int i = 0; i < 16; ++i) sum += grey[(y * 16 + j) * 4096 + x * 16 + i];
            }
            // The TGA stores the bottom row first and each texel as blue, green, red, alpha, so
            // texel row y is file row 63 - y, and offset 2 is red, the coverage.
            const int r = tga[kTgaHeaderSize + ((63 - y) * 256 + x) * 4 + 2];
            worst = std::max(worst, std::fabs(sum / 256.0 - r));
        }
    }
    stbi_image_free(grey);
    EXPECT_LE(worst, 1.0);  // both rounded to 8 bits
}

TEST(ShippedAssets, OutlineSvgHoldsTheImageCurvesInTexelCoordinates) {
    SvgDrawing drawing;
    std::string error;
    ASSERT_TRUE(ReadSvgDocument(ReadText(Asset("image_outline.svg")), &drawing, &error)) << error;
    EXPECT_EQ(drawing.viewBox.x, 0.0);
    EXPECT_EQ(drawing.viewBox.y, 0.0);
    EXPECT_EQ(drawing.viewBox.width, 256.0);
    EXPECT_EQ(drawing.viewBox.height, 64.0);
    ASSERT_EQ(drawing.fills.size(), 1u);
    EXPECT_TRUE(drawing.notes.empty());
    const Outline& parsed = drawing.fills[0].outline;
    // The SVG's own format is checked before this point, so those checks still run when the font
    // is missing.
    if (!FileExists(DF_TEST_FONT_BOLD)) GTEST_SKIP() << "the font is not installed";
    ShapeOptions options;
    options.fontPath = DF_TEST_FONT_BOLD;
    Outline outline;
    ASSERT_TRUE(BuildShapeOutline(options, &outline, &error)) << error;
    // Contours, segments, kinds and every control point must match the outline built from the font
    // now, with points within 1e-6 texels.
    ASSERT_EQ(parsed.contours.size(), outline.contours.size());
    for (size_t c = 0; c < outline.contours.size(); ++c) {
        ASSERT_EQ(parsed.contours[c].size(), outline.contours[c].size()) << "contour " << c;
        for (size_t s = 0; s < outline.contours[c].size(); ++s) {
            const Segment& a = parsed.contours[c][s];
            const Segment& b = outline.contours[c][s];
            EXPECT_EQ(a.kind, b.kind);
            for (int k = 0; k < b.PointCount(); ++k) {
                EXPECT_LT(Length(a.Point(k) - b.Point(k)), 1e-6);
            }
        }
    }
}

// At the largest magnification a panel shows about 7 × 6.5 texels around texel point
// (32, 32); the shape is placed so that this shows a corner and a curved edge.
TEST(ShippedAssets, LargestMagnificationShowsACornerAndACurve) {
    if (!FileExists(DF_TEST_FONT_BOLD)) GTEST_SKIP() << "the font is not installed";
    ShapeOptions options;
    options.fontPath = DF_TEST_FONT_BOLD;
    Outline outline;
    std::string error;
    ASSERT_TRUE(BuildShapeOutline(options, &outline, &error)) << error;
    const PreviewView view;  // a panel at 49x
    const ViewWindow window =
        PanelWindow(view.width, view.height, view.scale, view.fixedTexel, view.fixedScreen);
    const ViewFeatures features = FeaturesInWindow(outline, window);
    EXPECT_GE(features.corners, 1);
    EXPECT_GE(features.curvedEdges, 1);
    // The whole word lies inside the image.
    const Bounds ink = OutlineBounds(outline);
    // A margin of at least one texel is kept on every side of the 256 × 64 image.
    EXPECT_GE(ink.min.x, 1.0);
    EXPECT_LE(ink.max.x, 255.0);
    EXPECT_GE(ink.min.y, 1.0);
    EXPECT_LE(ink.max.y, 63.0);
}

TEST(ShippedAssets, LogoIsASmallRgbaPngTransparentAwayFromItsBadge) {
    const std::vector<uint8_t> file = ReadBytes(Asset("logo.png"));
    EXPECT_LT(file.size(), 64u * 1024u);
    int w = 0, h = 0, channels = 0;
    stbi_uc* rgba =
        stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &w, &h, &channels, 4);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(w, 448);
    EXPECT_EQ(h, 128);
    EXPECT_EQ(channels, 4);
    int opaque = 0;
    int coveredOutside = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int a = rgba[(y * w + x) * 4 + 3];
            if (a == 255) ++opaque;
            // The left part lies over the middle panel, the top over the right panel's
            // image: both stay clear.
            if ((x < 106 || y < 40) && a != 0) ++coveredOutside;
        }
    }
    stbi_image_free(rgba);
    // More than 1000 fully opaque pixels show that the badge is drawn and the image is not simply
    // clear.
    EXPECT_GT(opaque, 1000);
    EXPECT_EQ(coveredOutside, 0);
}

}  // namespace
