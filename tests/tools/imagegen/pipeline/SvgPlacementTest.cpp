// SVG art placed in the image: the framing rule, --focus, what is refused, and dfimagegen
// --svg as a user runs it (the placement it prints, the notes it prints also on failure).
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "tests/tools/ToolTestSupport.h"
#include "tools/imagegen/io/TgaEncoder.h"
#include "tools/imagegen/pipeline/ShapeSource.h"
#include "tools/imagegen/reference/PreviewRenderer.h"
#include "tools/imagegen/reference/ViewFeatures.h"

namespace {

// Each name is a file that the tool writes under --reference-files. The drawing test expects every
// one of them to be non-empty, and the refusal test expects none of them to exist.
const char* const kOutputs[] = {"image.tga", "image_outline.svg", "image_coverage_16x.png"};

// The stream is a temporary, so it is flushed and closed at the end of the statement, and the file
// is complete before it is read. Binary mode keeps the bytes exactly as given, which the line and
// column numbers in the tool's messages depend on.
void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Art narrower than 4:1 lies against the left edge, so that texel (32, 32) falls on it; wider
// art is centred; --focus puts a chosen point at (32, 32) at the same scale.
TEST(SvgPlacement, FramesTheArtWhereTheDemoLooks) {
    ScratchDir dir;
    // Here scale and offset are the placement that the reader reports, and expected is the
    // outline's bounds clamped to the 256 x 64 image. Each case's cutOff is true only when one
    // cut-off note is expected.
    struct Case {
        const char* svgAttributes;
        const char* data;
        const char* focus;
        double scale;
        Vec2 offset;
        Bounds expected;
        bool cutOff;
    };
    // For example, viewBox '10 0 10 20' is 20 units tall, so the scale is 64 / 20 = 3.2 and the
    // art is 32 wide; an offset of -32 brings x = 10 to the left edge. For '-50 10 512 64', the
    // scale is 256 / 512 = 0.5, giving a height of 32, and the offset is centred: y = 16 - 10 *
    // 0.5 = 11, and x = 0 - (-50) * 0.5 = 25.
    const Case cases[] = {
        {"viewBox='0 0 100 100'",
         "M0 0 H100 V100 H0 Z",
         nullptr,
         0.64,
         {0, 0},
         {{0, 0}, {64, 64}, true},
         false},
        {"viewBox='10 0 10 20'",
         "M10 0 h10 v20 h-10 z",
         nullptr,
         3.2,
         {-32, 0},
         {{0, 0}, {32, 64}, true},
         false},
        {"viewBox='0 0 200 100'",
         "M0 0 h200 v100 h-200 z",
         nullptr,
         0.64,
         {0, 0},
         {{0, 0}, {128, 64}, true},
         false},
        // 4:1 and wider: centred as before.
        {"width='128' height='32'",
         "M0 0 H128 V32 H0 Z",
         nullptr,
         2,
         {0, 0},
         {{0, 0}, {256, 64}, true},
         false},
        {"viewBox='-50 10 512 64'",
         "M-50 10 h512 v64 h-512 z",
         nullptr,
         0.5,
         {25, 11},
         {{0, 16}, {256, 48}, true},
         false},
        // Outside the viewBox but inside the image.
        {"viewBox='0 0 64 64'",
         "M80 0 h16 v16 h-16 z",
         nullptr,
         1,
         {0, 0},
         {{80, 0}, {96, 16}, true},
         false},
        // A focus keeps the scale and moves the point to (32, 32); the rest is cut off.
        {"viewBox='0 0 100 100'",
         "M0 0 H100 V100 H0 Z",
         "25,75",
         0.64,
         {16, -16},
         {{16, 0}, {80, 48}, true},
         true},
        {"viewBox='0 0 100 100'",
         "M0 0 H100 V100 H0 Z",
         "50,50",
         0.64,
         {0, 0},
         {{0, 0}, {64, 64}, true},
         false},
    };
    // Every case rewrites the same fit.svg before reading it.
    for (const Case& c : cases) {
        ShapeOptions options;
        options.kind = ShapeKind::kSvg;
        options.svgPath = dir.File("fit.svg");
        // A focus is given as "X,Y", and both numbers must parse for the case to run.
        if (c.focus != nullptr) {
            options.hasFocus = true;
            ASSERT_EQ(std::sscanf(c.focus, "%lf,%lf", &options.focus.x, &options.focus.y), 2);
        }
        WriteText(options.svgPath,
                  std::string("<svg ") + c.svgAttributes + "><path d='" + c.data + "'/></svg>");
        Outline outline;
        std::string error;
        std::vector<std::string> notes;
        ShapePlacement placement;
        // The notes and placement arguments are optional outputs; this call asks for both.
        ASSERT_TRUE(BuildShapeOutline(options, &outline, &error, &notes, &placement))
            << c.svgAttributes << error;
        EXPECT_TRUE(placement.known);
        EXPECT_NEAR(placement.scale, c.scale, 1e-12) << c.svgAttributes;
        EXPECT_NEAR(placement.offset.x, c.offset.x, 1e-12) << c.svgAttributes;
        EXPECT_NEAR(placement.offset.y, c.offset.y, 1e-12) << c.svgAttributes;
        // The outline is the art at that placement, cut off at the image's edge where it
        // leaves it (what lies beyond draws nothing and the field there is not kept).
        const Bounds b = OutlineBounds(outline);
        // Clamping to the image lets the cut-off cases be compared with only the part that shows.
        // With focus 25,75, the square at scale 0.64 spans y = -16 to 48 and so shows from 0.
        const double left = std::max(b.min.x, 0.0), top = std::max(b.min.y, 0.0);
        const double right = std::min(b.max.x, 256.0), bottom = std::min(b.max.y, 64.0);
        EXPECT_NEAR(left, c.expected.min.x, 1e-9) << c.svgAttributes;
        EXPECT_NEAR(top, c.expected.min.y, 1e-9) << c.svgAttributes;
        EXPECT_NEAR(right, c.expected.max.x, 1e-9) << c.svgAttributes;
        EXPECT_NEAR(bottom, c.expected.max.y, 1e-9) << c.svgAttributes;
        // A note is expected only when the art leaves the image, and then exactly one.
        EXPECT_EQ(notes.size(), c.cutOff ? 1u : 0u) << c.svgAttributes;
        if (c.cutOff && !notes.empty()) {
            EXPECT_NE(notes[0].find("reaches beyond the 256 x 64 image at this placement; what "
                                    "lies outside is cut off"),
                      std::string::npos)
                << notes[0];
        }
    }
}

TEST(SvgPlacement, RefusesShapesThatShowNothingOrReachFarOutside) {
    ScratchDir dir;
    struct Case {
        const char* data;
        const char* message;
    };
    // The first square lies below the image, since y = 200 at scale 0.64 is 128. The second
    // repeats one square wound both ways, so the two windings cancel. The last two add a sliver or
    // a curve that reaches out around 1e6 units.
    const Case cases[] = {
        {"M0 200 h50 v50 h-50 z", "the shapes cover nothing of the image"},
        {"M0 0 h50 v50 h-50 z M0 0 v50 h50 v-50 z", "the shapes cover nothing of the image"},
        {"M0 0 h1 v1 h-1 z M1e6 0 h1 v1 z M0 0 L1e6 0 L1e6 1 Z",
         "more than 1024 texels beyond the image"},
        {"M0 0 h1 v1 h-1 z M0 0 Q1e9 1 2 2 z", "more than 1024 texels beyond the image"},
    };
    // The same refused.svg is overwritten by each case.
    for (const Case& c : cases) {
        ShapeOptions options;
        options.kind = ShapeKind::kSvg;
        options.svgPath = dir.File("refused.svg");
        WriteText(options.svgPath,
                  "<svg viewBox='0 0 100 100'><path d='" + std::string(c.data) + "'/></svg>");
        Outline outline;
        std::string error;
        EXPECT_FALSE(BuildShapeOutline(options, &outline, &error)) << c.data;
        // Each refusal starts with the file's path and a colon, so the user sees which file it
        // concerns.
        EXPECT_EQ(error.find(options.svgPath + ": "), 0u) << error;
        EXPECT_NE(error.find(c.message), std::string::npos)
            << "expected '" << c.message << "' in: " << error;
    }
}

// The example art reads without notes and shows the heart's notch, a sharp corner, at the
// largest magnification, as tools/README.md says.
TEST(SvgPlacement, ExampleArtShowsACornerWhereTheDemoMagnifiesMost) {
    ShapeOptions options;
    options.kind = ShapeKind::kSvg;
    options.svgPath = DF_TEST_SVG_EXAMPLE;
    Outline outline;
    std::string error;
    std::vector<std::string> notes;
    ASSERT_TRUE(BuildShapeOutline(options, &outline, &error, &notes)) << error;
    // The streamed notes[0] is evaluated only when the assertion fails, that is, only when notes
    // has an entry.
    EXPECT_TRUE(notes.empty()) << notes[0];
    const PreviewView view;  // a panel at 49x
    // The window is the texel region that the default preview panel shows; at least one corner of
    // the outline must fall within it.
    const ViewWindow window =
        PanelWindow(view.width, view.height, view.scale, view.fixedTexel, view.fixedScreen);
    const ViewFeatures features = FeaturesInWindow(outline, window);
    EXPECT_GE(features.corners, 1);
}

TEST(ImageGenerator, DrawsAnSvgFileAndPrintsItsPlacement) {
    ScratchDir dir;
    const std::string good = dir.File("good.svg");
    WriteText(good,
              "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 256 64'>\n"
              "  <text>title</text>\n"
              "  <path d='M16 16 H48 V48 H16 Z'/>\n"
              "</svg>\n");
    ScratchDir out;
    // The viewBox matches the 256 x 64 image exactly, so the printed placement is scale 1 and
    // offset 0 0, and nothing else appears on standard output.
    const RunResult run =
        RunTool(DF_TEST_IMAGEGEN, {"--svg", good, "--reference-files", "--out-dir", out.Path()});
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    EXPECT_EQ(run.output, "placement: scale 1 offset 0 0\n");
    // The text element is left out with a note on the error stream, yet the run still succeeds.
    EXPECT_NE(run.errorOutput.find("good.svg: 1 text element left out: text is not read"),
              std::string::npos)
        << run.errorOutput;
    for (const char* name : kOutputs) EXPECT_FALSE(ReadBytes(out.File(name)).empty()) << name;
    const std::vector<uint8_t> tga = ReadBytes(out.File("image.tga"));
    // The file holds the header plus four bytes for each of the 256 x 64 texels.
    ASSERT_EQ(tga.size(), static_cast<size_t>(kTgaHeaderSize + 256 * 64 * 4));
    // Coverage is in red, the third byte of each texel.
    auto grey = [&](int x, int y) { return tga[kTgaHeaderSize + ((63 - y) * 256 + x) * 4 + 2]; };
    // The square spans 16 to 48. Texel (16, 16) lies wholly inside it, so it is full; (15, 32)
    // lies just left of it and (100, 32) far away, so both are empty.
    EXPECT_EQ(grey(32, 32), 255);
    EXPECT_EQ(grey(16, 16), 255);
    EXPECT_EQ(grey(15, 32), 0);
    EXPECT_EQ(grey(100, 32), 0);
}

// A refusal names the file and what it found, after the notes on what was left out, and
// writes nothing.
TEST(ImageGenerator, RefusesABadSvgFileWithItsNotesWritingNothing) {
    ScratchDir dir;
    const std::string unfilled = dir.File("unfilled.svg");
    std::string polygons;
    for (int k = 0; k < 26; ++k) polygons += "<polygon points='0,0 9,0 9,9' fill='none'/>\n";
    WriteText(unfilled,
              "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 256 64'>\n"
              "<g stroke='black'>\n" +
                  polygons + "</g><text>x</text></svg>\n");
    const std::string bad = dir.File("bad.svg");
    WriteText(bad,
              "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 256 64'>\n"
              "  <path d='M16 16 H48 V48 H16 Z'/><path d='M1 2 L3'/>\n"
              "</svg>\n");
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> messages;
    };
    // One output directory serves every failing case, so the check after the loop covers all of
    // them.
    ScratchDir empty;
    const Case cases[] = {
        {{"--svg", unfilled},
         {"unfilled.svg: 26 strokes not drawn: strokes are outlines, only fills are read "
          "(<polygon> line 3, <polygon> line 4, <polygon> line 5, <polygon> line 6, ...)\n",
          "unfilled.svg: 1 text element left out",
          "unfilled.svg: no filled shape: 26 <polygon> elements, all with fill none; 1 <text> "
          "element, text\n"}},
        {{"--svg", bad},
         {"bad.svg: path data: 'L' takes 2 numbers per segment, found 1 before the end of "
          "the data (line 2, column 51)"}},
        {{"--svg", dir.File("missing.svg")}, {"missing.svg: cannot open"}},
        {{"--svg", bad, "--focus", "1;2"}, {"--focus needs a point X,Y"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--out-dir", empty.Path()});
        const RunResult run = RunTool(DF_TEST_IMAGEGEN, args);
        // In every case args[1] is the value after the first option, which names what was given.
        EXPECT_NE(run.exitCode, 0) << c.args[1];
        // A refused run prints nothing on standard output, not even a placement.
        EXPECT_EQ(run.output, "");
        for (const std::string& message : c.messages) {
            EXPECT_NE(run.errorOutput.find(message), std::string::npos)
                << "expected '" << message << "' in: " << run.errorOutput;
        }
    }
    for (const char* name : kOutputs) EXPECT_FALSE(FileExists(empty.File(name))) << name;
}

}  // namespace
