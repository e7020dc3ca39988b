// SVG documents as the image generator reads them: which elements give the shape, where the
// viewBox puts it in the image, what is refused, and dfimagegen --svg as a user runs it.
#include "tools/imagegen/svg/SvgDocumentReader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/tools/ToolTestSupport.h"
#include "tools/imagegen/geometry/TestShapes.h"
#include "tools/imagegen/io/TgaEncoder.h"
#include "tools/imagegen/pipeline/ShapeSource.h"
#include "tools/imagegen/reference/PreviewRenderer.h"
#include "tools/imagegen/reference/ViewFeatures.h"
#include "tools/imagegen/svg/SvgWriter.h"

namespace {

const char* const kOutputs[] = {"image.tga", "image_outline.svg", "image_coverage_16x.png"};

std::string Doc(const std::string& body) {
    return "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 10 10'>" + body + "</svg>";
}

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// What the generator writes as its outline file reads back as the same outline.
TEST(SvgDocumentReader, ReadsBackTheGeneratorsOutlineFile) {
    Outline outline = TestCircle();
    OutlineBuilder b;
    b.MoveTo({100.25, 10.0});
    b.CubicTo({140.0, 0.0}, {160.0, 60.0}, {120.5, 50.0});
    b.QuadTo({110.0, 60.0}, {100.0, 40.0});
    b.MoveTo({200.0, 8.0});
    b.LineTo({240.0, 8.0});
    b.LineTo({240.0, 56.0});
    b.CubicTo({230.0, 40.0}, {210.0, 40.0}, {200.0, 8.0});
    for (Contour& c : b.Finish().contours) outline.contours.push_back(std::move(c));

    SvgDrawing drawing;
    std::string error;
    ASSERT_TRUE(ReadSvgDocument(SvgDocument(outline, 256, 64), &drawing, &error)) << error;
    EXPECT_EQ(drawing.viewBox.x, 0.0);
    EXPECT_EQ(drawing.viewBox.y, 0.0);
    EXPECT_EQ(drawing.viewBox.width, 256.0);
    EXPECT_EQ(drawing.viewBox.height, 64.0);
    // The black background is a <rect>, which is passed over with a note.
    ASSERT_EQ(drawing.notes.size(), 1u);
    EXPECT_NE(drawing.notes[0].find("<rect>"), std::string::npos);
    const Outline& read = drawing.outline;
    ASSERT_EQ(read.contours.size(), outline.contours.size());
    for (size_t c = 0; c < outline.contours.size(); ++c) {
        ASSERT_EQ(read.contours[c].size(), outline.contours[c].size()) << "contour " << c;
        for (size_t s = 0; s < outline.contours[c].size(); ++s) {
            const Segment& got = read.contours[c][s];
            const Segment& want = outline.contours[c][s];
            ASSERT_EQ(got.kind, want.kind) << "contour " << c << " segment " << s;
            for (int k = 0; k < want.PointCount(); ++k) {
                EXPECT_LT(Length(got.Point(k) - want.Point(k)), 1e-6);
            }
        }
    }
}

TEST(SvgDocumentReader, ReadsTheDrawnPathsAndPassesOverTheRest) {
    const std::string text =
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
        "<!-- drawn by hand -->\n"
        "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \"svg11.dtd\" [\n"
        "  <!ENTITY note \"a > b\">\n"
        "]>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"25.4mm\" height='12.7mm'>\n"
        "  <sodipodi:namedview id=\"base\"><path d=\"M0 0 H5 V5 Z\"/></sodipodi:namedview>\n"
        "  <defs><path d=\"M0 0 L50 0 L50 50 Z\"/><clipPath><path d=\"M0 0 H9 V9 Z\"/>"
        "</clipPath></defs>\n"
        "  <title>Squares &amp; a triangle</title>\n"
        "  <style><![CDATA[ g > path { fill: red } ]]></style>\n"
        "  <g id=\"layer1\">\n"
        "    <path d=\"M10 10 H20 V20 H10 Z\"/>\n"
        "    <a href=\"#\"><path fill-rule=\"evenodd\" d='M30,10&#10;h10 v10 h-10 z' /></a>\n"
        "    <rect x=\"1\" y=\"1\" width=\"2\" height=\"2\"/>\n"
        "    <circle r=\"2\"/><circle r=\"3\"><title>round</title></circle>\n"
        "    <path/>\n"
        "  </g>\n"
        "  <path d=\"M50 10 L60 20 L50 20 Z\" transform=\" \"/>\n"
        "</svg>\n"
        "<!-- end -->\n";
    SvgDrawing drawing;
    std::string error;
    ASSERT_TRUE(ReadSvgDocument(text, &drawing, &error)) << error;
    // Without a viewBox, the width and height in CSS pixels (96 per inch).
    EXPECT_EQ(drawing.viewBox.x, 0.0);
    EXPECT_EQ(drawing.viewBox.y, 0.0);
    EXPECT_DOUBLE_EQ(drawing.viewBox.width, 96.0);
    EXPECT_DOUBLE_EQ(drawing.viewBox.height, 48.0);
    ASSERT_EQ(drawing.outline.contours.size(), 3u);
    EXPECT_EQ(drawing.outline.contours[0].front().from, (Vec2{10.0, 10.0}));
    EXPECT_EQ(drawing.outline.contours[1].front().from, (Vec2{30.0, 10.0}));
    EXPECT_EQ(drawing.outline.contours[2].front().from, (Vec2{50.0, 10.0}));
    ASSERT_EQ(drawing.notes.size(), 2u);
    EXPECT_EQ(drawing.notes[0], "1 <rect> element is not read (only <path> elements are)");
    EXPECT_EQ(drawing.notes[1], "2 <circle> elements are not read (only <path> elements are)");
}

TEST(SvgDocumentReader, RefusesWhatItCannotReadSayingWhatAndWhere) {
    const std::string square = "<path d='M0 0 H1 V1 Z'/>";
    std::string manySegments = "<path d='M0 0";
    for (size_t k = 0; k < kMaxSvgSegments; ++k) manySegments += " L1 1";
    manySegments += "'/>";
    struct Case {
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"", "no <svg> element"},
        {"<html/>", "the root element is <html>, not <svg>"},
        {Doc(""), "no <path> element with path data"},
        {Doc("<path d=''/><path d='M1 1'/>"), "the paths draw nothing"},
        {"<svg viewBox='0 0 10'>" + square + "</svg>", "viewBox needs four numbers"},
        {"<svg viewBox='0 0 10 10 10'>" + square + "</svg>",
         "four numbers (min-x min-y width "
         "height), found more"},
        {"<svg viewBox='0,0,0,10'>" + square + "</svg>",
         "viewBox width and height must be "
         "positive"},
        {"<svg>" + square + "</svg>", "the <svg> element has no viewBox, nor a width and height"},
        {"<svg width='100%' height='50'>" + square + "</svg>",
         "width \"100%\" is not an absolute length"},
        {"<svg viewBox='0 0 10 10' preserveAspectRatio='none'>" + square + "</svg>",
         "preserveAspectRatio \"none\" is not read"},
        {Doc("<g transform='translate(1 2)'>" + square + "</g>"), "<g> has a transform"},
        {Doc("<path transform='scale(2)' d='M0 0 H1 V1 Z'/>"), "<path> has a transform"},
        {"<svg viewBox='0 0 10 10' transform='rotate(9)'>" + square + "</svg>",
         "<svg> has a transform"},
        {Doc("<svg viewBox='0 0 1 1'/>"), "nested <svg> elements are not read"},
        {Doc("\n  <path d='M0 0 L1 x'/>\n"),
         "path data: 'L' takes 2 numbers per segment, found 1 before 'x' (line 2, column 20)"},
        // A position after a character reference still points into the file.
        {Doc("\n<path d='M0&#32;0 L1&#x20;x'/>"), "found 1 before 'x' (line 2, column 27)"},
        {Doc("<path d='M0 0 &bogus; L1 1'/>"), "unknown character reference '&bogus;'"},
        {Doc("<path d='M0 0 H1 V1 Z' d='M0 0'/>"), "the attribute d appears twice in <path>"},
        {"<svg viewBox='0 0 10 10'>" + square, "the file ends before </svg>"},
        {Doc("<g>"), "end tag </svg> where </g> was expected"},
        {Doc(square) + square, "element <path> after the end of <svg>"},
        {"<!-- never closed <svg/>", "comment not closed"},
        {"<svg viewBox=0>", "expected a quoted value for the attribute viewBox of <svg>"},
        {"<svg viewBox='0 0 10 10'><path d='M0 0 H1 V1 Z'", "the <path> tag is not closed"},
        {Doc(manySegments), "path data: more than 5000 segments"},
    };
    for (const Case& c : cases) {
        SvgDrawing drawing;
        std::string error;
        EXPECT_FALSE(ReadSvgDocument(c.text, &drawing, &error)) << c.message;
        EXPECT_NE(error.find(c.message), std::string::npos)
            << "expected '" << c.message << "' in: " << error;
        EXPECT_TRUE(drawing.outline.Empty());
    }
}

// The viewBox is fitted whole into the 256 × 64 image, aspect kept, centred.
TEST(SvgShape, FitsTheViewBoxIntoTheImage) {
    ScratchDir dir;
    struct Case {
        const char* svgAttributes;
        const char* data;
        Bounds expected;
    };
    const Case cases[] = {
        {"viewBox='0 0 100 100'", "M0 0 H100 V100 H0 Z", {{96.0, 0.0}, {160.0, 64.0}, true}},
        {"viewBox='-50 10 512 64'", "M-50 10 h512 v64 h-512 z", {{0.0, 16.0}, {256.0, 48.0}, true}},
        {"width='128' height='32'", "M0 0 H128 V32 H0 Z", {{0.0, 0.0}, {256.0, 64.0}, true}},
        // Outside the viewBox but inside the image, beside a narrow viewBox.
        {"viewBox='0 0 64 64'", "M80 0 h16 v16 h-16 z", {{176.0, 0.0}, {192.0, 16.0}, true}},
    };
    for (const Case& c : cases) {
        ShapeOptions options;
        options.kind = ShapeKind::kSvg;
        options.svgPath = dir.File("fit.svg");
        WriteText(options.svgPath,
                  std::string("<svg ") + c.svgAttributes + "><path d='" + c.data + "'/></svg>");
        Outline outline;
        std::string error;
        ASSERT_TRUE(BuildShapeOutline(options, &outline, &error)) << c.svgAttributes << error;
        const Bounds b = OutlineBounds(outline);
        EXPECT_NEAR(b.min.x, c.expected.min.x, 1e-9) << c.svgAttributes;
        EXPECT_NEAR(b.min.y, c.expected.min.y, 1e-9) << c.svgAttributes;
        EXPECT_NEAR(b.max.x, c.expected.max.x, 1e-9) << c.svgAttributes;
        EXPECT_NEAR(b.max.y, c.expected.max.y, 1e-9) << c.svgAttributes;
    }
}

TEST(SvgShape, RefusesPathsThatShowNothingOrReachFarOutside) {
    ScratchDir dir;
    struct Case {
        const char* data;
        const char* message;
    };
    const Case cases[] = {
        {"M0 200 h50 v50 h-50 z", "the paths cover nothing of the image"},
        {"M0 0 L50 50", "the paths cover nothing of the image"},
        {"M0 0 h50 v50 h-50 z M0 0 v50 h50 v-50 z", "the paths cover nothing of the image"},
        {"M0 0 h1 v1 h-1 z M1e6 0 h1 v1 z", "more than 1024 texels beyond the image"},
        {"M0 0 h1 v1 h-1 z M0 0 Q1e9 1 2 2 z", "more than 1024 texels beyond the image"},
    };
    for (const Case& c : cases) {
        ShapeOptions options;
        options.kind = ShapeKind::kSvg;
        options.svgPath = dir.File("refused.svg");
        WriteText(options.svgPath,
                  "<svg viewBox='0 0 100 100'><path d='" + std::string(c.data) + "'/></svg>");
        Outline outline;
        std::string error;
        EXPECT_FALSE(BuildShapeOutline(options, &outline, &error)) << c.data;
        EXPECT_EQ(error.find(options.svgPath + ": "), 0u) << error;
        EXPECT_NE(error.find(c.message), std::string::npos)
            << "expected '" << c.message << "' in: " << error;
    }
}

// The example art reads without notes, fills the image's height, and shows the heart's notch,
// a sharp corner, at the largest magnification, as tools/README.md says.
TEST(SvgShape, ExampleArtShowsACornerWhereTheDemoMagnifiesMost) {
    ShapeOptions options;
    options.kind = ShapeKind::kSvg;
    options.svgPath = DF_TEST_SVG_EXAMPLE;
    Outline outline;
    std::string error;
    std::vector<std::string> notes;
    ASSERT_TRUE(BuildShapeOutline(options, &outline, &error, &notes)) << error;
    EXPECT_TRUE(notes.empty());
    EXPECT_EQ(outline.contours.size(), 4u);  // heart, star, the star's hole, ribbon
    const PreviewView view;                  // a panel at 49x
    const ViewWindow window =
        PanelWindow(view.width, view.height, view.scale, view.fixedTexel, view.fixedScreen);
    const ViewFeatures features = FeaturesInWindow(outline, window);
    EXPECT_GE(features.corners, 1);
}

TEST(ImageGenerator, DrawsAnSvgFileAndRefusesABadOneWritingNothing) {
    ScratchDir dir;
    const std::string good = dir.File("good.svg");
    WriteText(good,
              "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 256 64'>\n"
              "  <rect width='256' height='64' fill='black'/>\n"
              "  <path d='M16 16 H48 V48 H16 Z'/>\n"
              "</svg>\n");
    ScratchDir out;
    RunResult run = RunTool(DF_TEST_IMAGEGEN, {"--svg", good, "--out-dir", out.Path()});
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    EXPECT_NE(run.errorOutput.find("good.svg: 1 <rect> element is not read"), std::string::npos)
        << run.errorOutput;
    for (const char* name : kOutputs) EXPECT_FALSE(ReadBytes(out.File(name)).empty()) << name;
    const std::vector<uint8_t> tga = ReadBytes(out.File("image.tga"));
    ASSERT_EQ(tga.size(), static_cast<size_t>(kTgaHeaderSize + 256 * 64 * 4));
    // Coverage is in red, the third byte of each texel.
    auto grey = [&](int x, int y) { return tga[kTgaHeaderSize + ((63 - y) * 256 + x) * 4 + 2]; };
    EXPECT_EQ(grey(32, 32), 255);
    EXPECT_EQ(grey(16, 16), 255);
    EXPECT_EQ(grey(15, 32), 0);
    EXPECT_EQ(grey(100, 32), 0);

    const std::string bad = dir.File("bad.svg");
    WriteText(bad,
              "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 256 64'>\n"
              "  <path d='M16 16 H48 V48 H16 Z'/><path d='M1 2 L3'/>\n"
              "</svg>\n");
    struct Case {
        std::string file;
        const char* message;
    };
    const Case cases[] = {
        {bad,
         "bad.svg: path data: 'L' takes 2 numbers per segment, found 1 before the end of "
         "the data (line 2, column 51)"},
        {dir.File("missing.svg"), "missing.svg: cannot open"},
    };
    ScratchDir empty;
    for (const Case& c : cases) {
        run = RunTool(DF_TEST_IMAGEGEN, {"--svg", c.file, "--out-dir", empty.Path()});
        EXPECT_NE(run.exitCode, 0) << c.message;
        EXPECT_NE(run.errorOutput.find(c.message), std::string::npos)
            << "expected '" << c.message << "' in: " << run.errorOutput;
    }
    for (const char* name : kOutputs) EXPECT_FALSE(FileExists(empty.File(name))) << name;
}

}  // namespace
