// The capture tool's command line: PNG frames and the animation, and what each refuses.
#include <gtest/gtest.h>

#include "tools/capture/CaptureOptions.h"

namespace {

// What the options say, in one line: the frames (an even run of more than eight as
// "first..last step s"), the PNG folder and sheet, the animation with its step and encoding.
std::string Describe(const CaptureOptions& o) {
    // Frames count as an even run only when there are more than eight and every gap equals the
    // first one, f[1] - f[0]; shorter lists, such as the six frames 99990..100000, are spelled out
    // one by one.
    const std::vector<std::uint32_t>& f = o.frames;
    bool even = f.size() > 8;
    // The loop stops at the first gap that differs; with the default 1..627 every 2, all 313 gaps
    // are 2, so the text reads 1..627 step 2.
    for (size_t i = 2; even && i < f.size(); ++i) even = f[i] - f[i - 1] == f[1] - f[0];
    std::string frames;
    if (even) {
        frames = std::to_string(f.front()) + ".." + std::to_string(f.back()) + " step " +
                 std::to_string(f[1] - f[0]);
    } else {
        // Otherwise each frame is joined with commas, with none before the first.
        for (std::uint32_t n : f) frames += (frames.empty() ? "" : ",") + std::to_string(n);
    }
    std::string text = "frames " + frames;
    if (!o.outDir.empty()) text += " out " + o.outDir;
    if (!o.sheetPath.empty()) text += " sheet " + o.sheetPath;
    // The animation part appears only when animationPath is set; the encoding shows either
    // lossless or its quality number, so quality 0 prints as quality 0.
    if (!o.animationPath.empty())
        text +=
            " animation " + o.animationPath + " every " + std::to_string(o.every) +
            (o.encoding.lossless ? " lossless" : " quality " + std::to_string(o.encoding.quality));
    return text;
}

TEST(CaptureOptions, AcceptedCommandLines) {
    struct Case {
        std::vector<std::string> args;
        const char* expected;
    };
    // A range with --every starts at FIRST and steps by the interval, dropping LAST when it is not
    // on a step: 10-20 every 3 yields 10,13,16,19, and 1-4 every 10 yields only 1; frame lists
    // come out sorted with duplicates dropped.
    const Case cases[] = {
        {{"--frames", "471,1,157", "--out", "d"}, "frames 1,157,471 out d"},
        {{"--out", "d", "--frames", "5,5,2", "--sheet", "s.png"}, "frames 2,5 out d sheet s.png"},
        // Lists given twice add up; other options take their last value.
        {{"--frames", "9", "--out", "a", "--frames", "3", "--out", "b"}, "frames 3,9 out b"},
        {{"--frames", "100000", "--out", "d"}, "frames 100000 out d"},
        // One whole pulse, every second frame, lossless.
        {{"--animation", "p.webp"}, "frames 1..627 step 2 animation p.webp every 2 lossless"},
        {{"--animation", "p.webp", "--frames", "10-20", "--every", "3"},
         "frames 10,13,16,19 animation p.webp every 3 lossless"},
        {{"--every", "1", "--animation", "p.webp", "--frames", "7-7", "--quality", "90"},
         "frames 7 animation p.webp every 1 quality 90"},
        {{"--animation", "p.webp", "--frames", "1-4", "--every", "10", "--quality", "0"},
         "frames 1 animation p.webp every 10 quality 0"},
        {{"--animation", "p.webp", "--frames", "99990-100000", "--quality", "lossless"},
         "frames 99990,99992,99994,99996,99998,100000 animation p.webp every 2 lossless"},
    };
    // Each case parses into fresh options, so nothing carries over from the case before.
    for (const Case& c : cases) {
        CaptureOptions options;
        std::string error;
        // On failure, the expected text and the parser's error are printed together, so the
        // failing case can be named.
        EXPECT_TRUE(ParseCaptureOptions(c.args, &options, &error)) << c.expected << ": " << error;
        EXPECT_EQ(Describe(options), c.expected);
    }
}

TEST(CaptureOptions, RefusedCommandLinesSayWhy) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // The refusals show the rules: a plain frame list needs --out, values run from 1 to 100000,
    // --every and --quality need --animation, --out and --sheet exclude it, and an animation takes
    // a single FIRST-LAST range given once.
    const Case cases[] = {
        {{}, "--frames is required"},
        {{"--frames", "1"}, "--out is required"},
        {{"--out", "d"}, "--frames is required"},
        {{"--frames", "0", "--out", "d"}, "not '0'"},
        {{"--frames", "100001", "--out", "d"}, "not '100001'"},
        {{"--frames", "-3", "--out", "d"}, "not '-3'"},
        {{"--frames", "1,,2", "--out", "d"}, "not ''"},
        {{"--frames", "1,x", "--out", "d"}, "not 'x'"},
        {{"--frames", "1-5", "--out", "d"}, "not '1-5'"},
        {{"--frames", "99999999999999999999", "--out", "d"}, "not '99999999999999999999'"},
        {{"--frames", "1", "--out"}, "--out needs a value"},
        {{"--frames", "", "--out", "d"}, "--frames needs a value"},
        {{"--fps", "30"}, "unknown argument '--fps'"},
        {{"--frames", "1", "--out", "d", "--every", "2"}, "go with --animation"},
        {{"--frames", "1", "--out", "d", "--quality", "50"}, "go with --animation"},
        {{"--animation", "p.webp", "--out", "d"}, "do not go with --animation"},
        {{"--animation", "p.webp", "--sheet", "s.png"}, "do not go with --animation"},
        {{"--animation", "p.webp", "--frames", "1,157"}, "range FIRST-LAST"},
        {{"--animation", "p.webp", "--frames", "20-10"}, "not '20-10'"},
        {{"--animation", "p.webp", "--frames", "0-10"}, "not '0-10'"},
        {{"--animation", "p.webp", "--frames", "1-100001"}, "not '1-100001'"},
        {{"--animation", "p.webp", "--frames", "1-"}, "not '1-'"},
        {{"--animation", "p.webp", "--frames", "1--5"}, "not '1--5'"},
        {{"--animation", "p.webp", "--frames", "1-5", "--frames", "7-9"}, "range FIRST-LAST"},
        {{"--animation", "p.webp", "--every", "0"}, "--every wants"},
        {{"--animation", "p.webp", "--every", "2x"}, "not '2x'"},
        {{"--animation", "p.webp", "--quality", "101"}, "--quality wants"},
        {{"--animation", "p.webp", "--quality", "high"}, "not 'high'"},
        {{"--animation"}, "--animation needs a value"},
    };
    for (const Case& c : cases) {
        CaptureOptions options;
        std::string error;
        EXPECT_FALSE(ParseCaptureOptions(c.args, &options, &error)) << c.message;
        // Only a fragment of the message must appear, found with find, so the wording around it
        // may change without breaking the test.
        EXPECT_NE(error.find(c.message), std::string::npos)
            << "expected '" << c.message << "' in: " << error;
    }
}

}  // namespace
