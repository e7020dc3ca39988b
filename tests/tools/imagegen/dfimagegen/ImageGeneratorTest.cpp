// Runs dfimagegen as a user would and checks what it writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <utility>

#include "assets/DistanceFieldEncoding.h"
#include "tests/tools/ToolTestSupport.h"
#include "tools/imagegen/field/DistanceField.h"
#include "tools/imagegen/geometry/TestShapes.h"
#include "tools/imagegen/io/TgaEncoder.h"

namespace {

const char* const kOutputs[] = {"image.tga", "image_outline.svg", "image_coverage_16x.png"};

// The bytes depend on the inputs only: two runs on different thread counts write the same
// files. Without --reference-files only the image is written.
TEST(ImageGenerator, SameInputsGiveTheSameBytesWhateverTheThreadCount) {
    const std::vector<std::vector<std::string>> runs = {
        {"--font", DF_TEST_FONT_BOLD},
        {"--shape", "circle"},
    };
    for (const auto& shapeArgs : runs) {
        ScratchDir first;
        ScratchDir second;
        ScratchDir plain;
        const std::pair<const ScratchDir*, std::vector<std::string>> settings[] = {
            {&first, {"--threads", "1", "--reference-files"}},
            {&second, {"--threads", "3", "--reference-files"}},
            {&plain, {}},
        };
        for (const auto& [dir, extra] : settings) {
            std::vector<std::string> args = shapeArgs;
            args.insert(args.end(), extra.begin(), extra.end());
            args.insert(args.end(), {"--out-dir", dir->Path()});
            const RunResult run = RunTool(DF_TEST_IMAGEGEN, args);
            ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
        }
        for (const char* name : kOutputs) {
            const std::vector<uint8_t> a = ReadBytes(first.File(name));
            EXPECT_FALSE(a.empty()) << name;
            EXPECT_EQ(a, ReadBytes(second.File(name))) << name << " for " << shapeArgs[1];
        }
        EXPECT_EQ(ReadBytes(plain.File("image.tga")), ReadBytes(first.File("image.tga")));
        EXPECT_FALSE(FileExists(plain.File("image_outline.svg")));
        EXPECT_FALSE(FileExists(plain.File("image_coverage_16x.png")));
    }
}

// The square test shape decoded from the written file: coverage in red, and with the
// single-channel field its exact distances in green, blue and alpha.
TEST(ImageGenerator, SquareShapeFileHoldsItsExactCoverageAndDistances) {
    ScratchDir dir;
    const RunResult run =
        RunTool(DF_TEST_IMAGEGEN, {"--shape", "square", "--field", "sdf", "--out-dir", dir.Path()});
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    const std::vector<uint8_t> file = ReadBytes(dir.File("image.tga"));
    ASSERT_EQ(file.size(), static_cast<size_t>(kTgaHeaderSize + 256 * 64 * 4));
    // Texel (x, y) counted from the top; the file stores the bottom row first.
    auto texel = [&](int x, int y) { return &file[kTgaHeaderSize + ((63 - y) * 256 + x) * 4]; };
    struct Case {
        int x, y;
        int grey;
        double distance;
    };
    const Case cases[] = {
        {31, 31, 255, 15.0}, {20, 31, 255, 4.0},
        {17, 31, 255, 1.0},  {16, 31, 128, 0.0},
        {15, 31, 0, -1.0},   {10, 31, 0, -6.0},
        {16, 16, 64, 0.0},   {47, 47, 64, 0.0},
        {30, 47, 128, 0.0},  {48, 48, 0, -std::sqrt(2.0)},
    };
    for (const Case& c : cases) {
        const uint8_t* p = texel(c.x, c.y);  // blue, green, red, alpha
        EXPECT_EQ(p[2], c.grey) << c.x << "," << c.y;
        for (int channel : {0, 1, 3}) {
            EXPECT_EQ(p[channel], EncodeDistance(c.distance, kDistanceFieldSpread))
                << c.x << "," << c.y;
        }
    }
}

// A symmetric cubic arch whose viewBox fit leaves rounding noise where its extremum's
// equation has a zero term: the field must still be positive inside, in every fully covered
// texel, and negative in every empty one.
TEST(ImageGenerator, ArchPlacedByItsViewBoxHasTheFieldOnTheInsideSide) {
    ScratchDir dir;
    {
        std::ofstream svg(dir.File("arch.svg"));
        svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"1 7 100 40\">"
               "<path d=\"M10 45 C10 5 90 5 90 45 Z\"/></svg>\n";
    }
    const RunResult run =
        RunTool(DF_TEST_IMAGEGEN, {"--svg", dir.File("arch.svg"), "--out-dir", dir.Path()});
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    const std::vector<uint8_t> file = ReadBytes(dir.File("image.tga"));
    ASSERT_EQ(file.size(), static_cast<size_t>(kTgaHeaderSize + 256 * 64 * 4));
    int inside = 0;
    int wrong = 0;
    for (size_t k = kTgaHeaderSize; k < file.size(); k += 4) {
        const uint8_t* p = &file[k];  // blue, green, red, alpha
        const int median = std::max(std::min(p[0], p[1]), std::min(std::max(p[0], p[1]), p[3]));
        if (p[2] == 255) {
            ++inside;
            wrong += median <= 127;
        } else if (p[2] == 0) {
            wrong += median >= 128;
        }
    }
    EXPECT_GT(inside, 2000);
    EXPECT_EQ(wrong, 0);
}

TEST(ImageGenerator, BadInputIsRefusedWithAMessageAndWritesNothing) {
    ScratchDir dir;
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{"--font", dir.File("missing.ttf"), "--out-dir", dir.Path()}, "cannot open font"},
        {{"--font", DF_TEST_FONT_BOLD}, "no output folder"},
        {{"--font", DF_TEST_FONT_BOLD, "--out-dir", dir.File("absent")}, "does not exist"},
        {{"--shape", "triangle", "--out-dir", dir.Path()}, "unknown shape"},
        {{"--shape", "square", "--field", "mcsdf", "--out-dir", dir.Path()},
         "--field needs msdf or sdf"},
        {{"--out-dir", dir.Path()}, "no font given"},
        {{"--font", DF_TEST_FONT_BOLD, "--text", "\xE4\xB8\x80", "--out-dir", dir.Path()},
         "no glyph for U+4E00"},
        {{"--font", DF_TEST_FONT_BOLD, "--text", "\xC3", "--out-dir", dir.Path()}, "UTF-8"},
        {{"--font", DF_TEST_FONT_BOLD, "--ink-height", "tall", "--out-dir", dir.Path()},
         "needs a number"},
        {{"--font", DF_TEST_FONT_BOLD, "--ink-height", "0", "--out-dir", dir.Path()},
         "must be positive"},
        {{"--font", DF_TEST_FONT_BOLD, "--ink-height", "1e9", "--out-dir", dir.Path()},
         "at most 256"},
        {{"--font", DF_TEST_FONT_BOLD, "--ink-left", "-5000", "--out-dir", dir.Path()},
         "within 1024"},
        {{"--out-dir"}, "needs a value"},
        {{"--shape", "square", "--threads", "0", "--out-dir", dir.Path()}, "from 1 to 64"},
        {{"--shape", "square", "--threads", "2x", "--out-dir", dir.Path()}, "not '2x'"},
        {{"--shape", "square", "--threads"}, "from 1 to 64"},
        {{"--frobnicate"}, "unknown argument"},
    };
    for (const Case& c : cases) {
        const RunResult run = RunTool(DF_TEST_IMAGEGEN, c.args);
        EXPECT_NE(run.exitCode, 0) << c.message;
        EXPECT_NE(run.errorOutput.find(c.message), std::string::npos)
            << "expected '" << c.message << "' in: " << run.errorOutput;
    }
    for (const char* name : kOutputs) EXPECT_FALSE(FileExists(dir.File(name))) << name;
}

TEST(TgaEncoder, WritesTheHeaderAndBottomRowFirstInBlueGreenRedAlpha) {
    const std::vector<Rgba8> pixels = {
        {1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}};
    const std::vector<uint8_t> file = EncodeTga32(pixels, 2, 2);
    const std::vector<uint8_t> expected = {
        0,  0,  2, 0,  0,  0,  0,  0,  0, 0, 0, 0, 2, 0, 2, 0, 32, 8,  // header
        11, 10, 9, 12, 15, 14, 13, 16,                                 // bottom row
        3,  2,  1, 4,  7,  6,  5,  8,                                  // top row
    };
    EXPECT_EQ(file, expected);
    EXPECT_TRUE(EncodeTga32(pixels, 0, 4).empty());
    EXPECT_TRUE(EncodeTga32(pixels, 3, 2).empty());  // too few pixels for the size
}

}  // namespace
