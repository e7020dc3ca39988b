// Runs dfimagegen as a user would and checks what it writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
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
// files. Without --reference-files only the image is written (checked on the quicker shape).
TEST(ImageGenerator, SameInputsGiveTheSameBytesWhateverTheThreadCount) {
    struct Case {
        std::vector<std::string> shape;
        bool plainRun;
    };
    const Case cases[] = {
        {{"--font", DF_TEST_FONT_BOLD}, false},
        {{"--shape", "circle"}, true},
    };
    for (const Case& c : cases) {
        ScratchDir first;
        ScratchDir second;
        ScratchDir plain;
        std::vector<std::pair<const ScratchDir*, std::vector<std::string>>> settings = {
            {&first, {"--threads", "1", "--reference-files"}},
            {&second, {"--threads", "3", "--reference-files"}},
        };
        if (c.plainRun) settings.push_back({&plain, {}});
        for (const auto& [dir, extra] : settings) {
            std::vector<std::string> args = c.shape;
            args.insert(args.end(), extra.begin(), extra.end());
            args.insert(args.end(), {"--out-dir", dir->Path()});
            const RunResult run = RunTool(DF_TEST_IMAGEGEN, args);
            ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
        }
        for (const char* name : kOutputs) {
            const std::vector<uint8_t> a = ReadBytes(first.File(name));
            EXPECT_FALSE(a.empty()) << name;
            EXPECT_EQ(a, ReadBytes(second.File(name))) << name << " for " << c.shape[1];
        }
        if (!c.plainRun) continue;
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

// Two squares 0.2 texels apart, the gap running along the boundary between two texel
// columns: no field sampled at the texel centres shows it, so the correction leaves the gap's
// middle on the wrong side, 0.1 texels from the outline, beyond the tolerance. The tool says
// how many points and how far, and writes nothing, since the gap's wrong points are more than
// 1 % of those near the outline. Squares far apart pass, with at most a note
// about points within the tolerance, and so does a square whose top edge lies in the half texel
// along the image's edge, where no codes can place it: that is said, but is no failure.
TEST(ImageGenerator, CorrectionThatLeavesPointsBeyondTheToleranceFailsSayingHowManyAndHowFar) {
    ScratchDir dir;
    auto write = [&](const char* name, double gap) {
        std::ofstream svg(dir.File(name));
        svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 256 64\">"
               "<path d=\"M20 20 H"
            << 40.0 - gap / 2 << " V44 H20 Z M" << 40.0 + gap / 2 << " 20 H60 V44 H"
            << 40.0 + gap / 2 << " Z\"/></svg>\n";
    };
    write("narrow.svg", 0.2);
    write("wide.svg", 6.0);
    RunResult run =
        RunTool(DF_TEST_IMAGEGEN, {"--svg", dir.File("narrow.svg"), "--out-dir", dir.Path()});
    EXPECT_EQ(run.exitCode, 1);
    for (const char* part : {"on the wrong side of the outline", "farther than 0.05 texels",
                             "the farthest", "nothing written"}) {
        EXPECT_NE(run.errorOutput.find(part), std::string::npos)
            << "expected '" << part << "' in: " << run.errorOutput;
    }
    // The samples nearest the gap's middle lie 1/32 texel to either side of it.
    const size_t farthest = run.errorOutput.find("the farthest ");
    ASSERT_NE(farthest, std::string::npos);
    const double distance = std::atof(run.errorOutput.c_str() + farthest + 13);
    EXPECT_GT(distance, 0.05);
    EXPECT_LE(distance, 0.1);
    EXPECT_FALSE(FileExists(dir.File("image.tga")));

    run = RunTool(DF_TEST_IMAGEGEN, {"--svg", dir.File("wide.svg"), "--out-dir", dir.Path()});
    EXPECT_EQ(run.exitCode, 0) << run.errorOutput;
    EXPECT_EQ(run.errorOutput.find("farther than"), std::string::npos) << run.errorOutput;
    EXPECT_TRUE(FileExists(dir.File("image.tga")));

    {
        std::ofstream svg(dir.File("edge.svg"));
        svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 256 64\">"
               "<path d=\"M20 0.3 H60 V44 H20 Z\"/></svg>\n";
    }
    // A slit as narrow, but only three texels deep into a large square: few points near the
    // outline are wrong, so the image is written with a note of the notch.
    {
        std::ofstream svg(dir.File("slit.svg"));
        svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 256 64\">"
               "<path d=\"M20 10 H69.9 V13 H70.1 V10 H120 V54 H20 Z\"/></svg>\n";
    }
    ScratchDir slitOut;
    run = RunTool(DF_TEST_IMAGEGEN, {"--svg", dir.File("slit.svg"), "--out-dir", slitOut.Path()});
    EXPECT_EQ(run.exitCode, 0) << run.errorOutput;
    EXPECT_NE(run.errorOutput.find("small notches"), std::string::npos) << run.errorOutput;
    EXPECT_TRUE(FileExists(slitOut.File("image.tga")));

    ScratchDir edgeOut;
    run = RunTool(DF_TEST_IMAGEGEN, {"--svg", dir.File("edge.svg"), "--out-dir", edgeOut.Path()});
    EXPECT_EQ(run.exitCode, 0) << run.errorOutput;
    EXPECT_NE(run.errorOutput.find("within half a texel of the image's edge"), std::string::npos)
        << run.errorOutput;
    EXPECT_TRUE(FileExists(edgeOut.File("image.tga")));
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
