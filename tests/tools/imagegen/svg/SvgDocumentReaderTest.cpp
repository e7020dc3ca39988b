// SVG documents as the image generator reads them: which elements paint, under which fill
// rule and where (styles, transforms, <use>, viewports), what is refused, and what the notes
// and failures tell.
#include "tools/imagegen/svg/SvgDocumentReader.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>
#include <string>

#include "tests/tools/ToolTestSupport.h"
#include "tools/imagegen/geometry/TestShapes.h"
#include "tools/imagegen/svg/SvgWriter.h"

namespace {

// Wraps a test body in a root <svg> with a 100 by 100 viewBox, which is what the percentage cases
// resolve against (10% gives 10). It declares the SVG namespace as the default and binds the xlink
// prefix, so bodies can use xlink:href.
std::string Doc(const std::string& body) {
    return "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
           "viewBox='0 0 100 100'>" +
           body + "</svg>";
}

// Binary mode keeps gzip bytes unaltered by newline translation. The unnamed stream is destroyed
// at the end of the statement, which flushes and closes the file before any later read of it.
void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The box of everything painted, or an invalid box.
Bounds PaintedBounds(const SvgDrawing& drawing) {
    // Copies every fill's contours into one outline, so a single OutlineBounds call gives the box
    // around all fills together, whatever fill rule each has.
    Outline all;
    for (const FilledOutline& fill : drawing.fills) {
        all.contours.insert(all.contours.end(), fill.outline.contours.begin(),
                            fill.outline.contours.end());
    }
    return OutlineBounds(all);
}

// A newline after each note lets the notes test search for whole messages. It also makes failure
// output readable.
std::string AllNotes(const SvgDrawing& drawing) {
    std::string all;
    for (const std::string& note : drawing.notes) all += note + "\n";
    return all;
}

// What the generator writes as its outline file reads back as the same outline, alone.
TEST(SvgDocumentReader, ReadsBackTheGeneratorsOutlineFile) {
    // Adds to the circle a contour with a cubic and a quadratic, starting at a fractional x. Both
    // curve kinds and non-integer points must then survive writing and reading back.
    Outline outline = TestCircle();
    OutlineBuilder b;
    b.MoveTo({100.25, 10.0});
    b.CubicTo({140.0, 0.0}, {160.0, 60.0}, {120.5, 50.0});
    b.QuadTo({110.0, 60.0}, {100.0, 40.0});
    for (Contour& c : b.Finish().contours) outline.contours.push_back(std::move(c));

    SvgDrawing drawing;
    std::string error;
    // The 256 and 64 passed to the writer must come back as the viewBox size. The whole outline
    // must come back as one fill with no notes.
    ASSERT_TRUE(ReadSvgDocument(SvgDocument(outline, 256, 64), &drawing, &error)) << error;
    EXPECT_EQ(drawing.viewBox.width, 256.0);
    EXPECT_EQ(drawing.viewBox.height, 64.0);
    EXPECT_TRUE(drawing.notes.empty()) << AllNotes(drawing);
    ASSERT_EQ(drawing.fills.size(), 1u);
    const Outline& read = drawing.fills[0].outline;
    // ASSERTs on contour and segment counts stop the test before indexing past the shorter side.
    // Points are compared within 1e-6 because they go through written decimal text.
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

// Which elements paint, and the box of what they paint in the root's user space.
TEST(SvgDocumentReader, PaintsTheFilledShapesWhereTheirTransformsPutThem) {
    struct Case {
        const char* name;
        std::string body;
        Bounds painted;
    };
    // Worked boxes. 1in and 72pt are both 96 px. 2.54cm and 6pc are 96, 1em is 16 and 25.4mm is
    // 96, giving 96..192 by 16..112. For the symbol, the 10 by 10 viewBox fits 40 by 20 at scale
    // 2, and the 20-wide result is centred: x 10+10 gives 20..40, y 10..30. In the clip case the
    // circle spans -3..13, is cut to 5..13, then scaled by 2 to 10..26. translate(5),scale(2 3)
    // scales first, so x 0..20 moves to 5..25.
    const Case cases[] = {
        {"rect", "<rect x='10' y='20' width='30' height='40'/>", {{10, 20}, {40, 60}, true}},
        {"rect with one radius, clamped",
         "<rect x='10' y='20' width='30' height='40' ry='99'/>",
         {{10, 20}, {40, 60}, true}},
        {"circle", "<circle cx='50' cy='50' r='10'/>", {{40, 40}, {60, 60}, true}},
        {"ellipse", "<ellipse cx='50' cy='50' rx='20' ry='10'/>", {{30, 40}, {70, 60}, true}},
        {"polygon", "<polygon points='10,10 90,10 50,80'/>", {{10, 10}, {90, 80}, true}},
        {"polyline, filled closed",
         "<polyline points='10 10 90 10 50 80 7'/>",
         {{10, 10}, {90, 80}, true}},
        {"path with an arc", "<path d='M10 50 A40 40 0 0 1 90 50 Z'/>", {{10, 10}, {90, 50}, true}},
        {"units", "<rect width='1in' height='72pt'/>", {{0, 0}, {96, 96}, true}},
        {"more units",
         "<rect x='2.54cm' y='1em' width='6pc' height='25.4mm'/>",
         {{96, 16}, {192, 112}, true}},
        {"percentages of the viewport",
         "<rect x='10%' width='50%' height='25%'/>",
         {{10, 0}, {60, 25}, true}},
        // Transforms, nested, applied from the innermost out.
        {"nested groups",
         "<g transform='translate(10,20)'><g transform='scale(2)'><rect width='5' height='5'/>"
         "</g></g>",
         {{10, 20}, {20, 30}, true}},
        {"rotate about a centre",
         "<rect width='10' height='10' transform='rotate(180 10 10)'/>",
         {{10, 10}, {20, 20}, true}},
        {"a list with commas",
         "<rect width='10' height='10' transform='translate(5),scale(2 3)'/>",
         {{5, 0}, {25, 30}, true}},
        // <use> of an element in <defs>, with x and y after its own transform.
        {"use",
         "<defs><rect id='r' width='10' height='10'/></defs><use href='#r' x='5' y='6'/>",
         {{5, 6}, {15, 16}, true}},
        {"use through xlink:href, transformed",
         "<defs><rect id='r' width='10' height='10'/></defs>"
         "<use xlink:href='#r' x='1' transform='scale(2)'/>",
         {{2, 0}, {22, 20}, true}},
        {"use of a use",
         "<rect id='r' width='10' height='10'/><use id='u' href='#r' x='20'/>"
         "<use href='#u' y='30'/>",
         {{0, 0}, {30, 40}, true}},
        // A symbol's viewBox is fitted into the size the <use> gives (centred, meet).
        {"symbol",
         "<symbol id='s' viewBox='0 0 10 10'><rect width='10' height='10'/></symbol>"
         "<use href='#s' x='10' y='10' width='40' height='20'/>",
         {{20, 10}, {40, 30}, true}},
        {"symbol, aspect none",
         "<symbol id='s' viewBox='0 0 10 10' preserveAspectRatio='none'>"
         "<rect width='10' height='10'/></symbol><use href='#s' width='40' height='20'/>",
         {{0, 0}, {40, 20}, true}},
        {"nested svg",
         "<svg x='50' y='50' width='20' height='20' viewBox='0 0 2 2'><rect width='1' height='1'/>"
         "</svg>",
         {{50, 50}, {60, 60}, true}},
        // Not painted where they stand.
        {"defs, clipPath, mask, pattern, marker, symbol",
         "<defs><rect width='99' height='99'/></defs><clipPath><rect width='99' height='99'/>"
         "</clipPath><mask><rect width='99' height='99'/></mask><pattern><rect width='99' "
         "height='99'/></pattern><marker><rect width='99' height='99'/></marker><symbol>"
         "<rect width='99' height='99'/></symbol><rect width='1' height='1'/>",
         {{0, 0}, {1, 1}, true}},
        {"another namespace",
         "<x:g xmlns:x='urn:x'><rect width='99' height='99'/></x:g>"
         "<rect width='1' height='1'/>",
         {{0, 0}, {1, 1}, true}},
        // A clip path of one rectangle cuts what it clips, in the clipped element's user space.
        {"rectangle clip",
         "<clipPath id='c'><rect x='5' y='5' width='10' height='10'/></clipPath>"
         "<g clip-path='url(#c)' transform='scale(2)'><circle cx='5' cy='5' r='8'/></g>",
         {{10, 10}, {26, 26}, true}},
        {"geometry in the style attribute",
         "<rect width='10' height='10' style='width:20px'/>",
         {{0, 0}, {20, 10}, true}},
        {"switch draws its first child that applies",
         "<switch><title>t</title><foreignObject requiredExtensions='urn:x'/>"
         "<rect width='1' height='1'/>"
         "<rect width='99' height='99'/></switch>",
         {{0, 0}, {1, 1}, true}},
    };
    // Each case is read alone into a fresh drawing. The painted box is checked within 1e-9 in the
    // root's user space.
    for (const Case& c : cases) {
        SvgDrawing drawing;
        std::string error;
        // A document that fails to read stops the whole test, naming the case and the reader's
        // error.
        ASSERT_TRUE(ReadSvgDocument(Doc(c.body), &drawing, &error)) << c.name << ": " << error;
        const Bounds b = PaintedBounds(drawing);
        EXPECT_NEAR(b.min.x, c.painted.min.x, 1e-9) << c.name;
        EXPECT_NEAR(b.min.y, c.painted.min.y, 1e-9) << c.name;
        EXPECT_NEAR(b.max.x, c.painted.max.x, 1e-9) << c.name;
        EXPECT_NEAR(b.max.y, c.painted.max.y, 1e-9) << c.name;
    }
}

// Properties from attributes, style sheets and style attributes, in CSS's order, inherited
// through groups; what is unfilled, hidden or mostly see-through does not paint.
TEST(SvgDocumentReader, ResolvesStylesAsCssDoes) {
    const std::string square = "width='10' height='10'";
    struct Case {
        const char* name;
        std::string body;
        bool painted;
    };
    // Opacities multiply through groups. 0.8 times 0.6 is 0.48, under one half, so it is not
    // painted. 0.8 times 70% is 0.56, so it is painted. An rgba alpha of 0.3 is likewise below a
    // half. A url() fill counts as painted only when the gradient exists or a fallback colour
    // follows it.
    const Case cases[] = {
        {"fill none", "<rect fill='none' " + square + "/>", false},
        {"style attribute over presentation attribute",
         "<rect fill='none' style='fill:red' " + square + "/>", true},
        {"style sheet over presentation attribute",
         "<style>.c{fill:none}</style><rect class='c' fill='red' " + square + "/>", false},
        {"style attribute over style sheet",
         "<style>rect{fill:none}</style><rect style='fill:red' " + square + "/>", true},
        {"important in the sheet over the style attribute",
         "<style>rect{fill:none !important}</style><rect style='fill:red' " + square + "/>", false},
        {"#id over .class whatever the order",
         "<style>#i{fill:red} .c{fill:none}</style><rect id='i' class='c' " + square + "/>", true},
        {"later rule of equal weight",
         "<style>.a{fill:red} .b{fill:none}</style><rect class='b a' " + square + "/>", false},
        {"a selector list", "<style>ellipse, .x{fill:none}</style><rect class='x' " + square + "/>",
         false},
        {"a rule with a combinator is not read",
         "<style>g rect{fill:none}</style><g><rect " + square + "/></g>", true},
        {"inherited from a group", "<g fill='none'><rect " + square + "/></g>", false},
        {"overridden in the child", "<g style='fill:none'><rect fill='#123' " + square + "/></g>",
         true},
        {"inherit", "<g fill='none'><rect fill='inherit' " + square + "/></g>", false},
        {"display none on a group", "<g display='none'><rect " + square + "/></g>", false},
        {"visibility hidden", "<g visibility='hidden'><rect " + square + "/></g>", false},
        {"visibility made visible again",
         "<g visibility='hidden'><rect visibility='visible' " + square + "/></g>", true},
        {"opacity through groups", "<g opacity='0.8'><rect fill-opacity='0.6' " + square + "/></g>",
         false},
        {"opacity just over a half", "<g opacity='0.8'><rect opacity='70%' " + square + "/></g>",
         true},
        {"a see-through colour", "<rect fill='rgba(0,0,0,0.3)' " + square + "/>", false},
        {"transparent", "<rect fill='transparent' " + square + "/>", false},
        {"a gradient", "<linearGradient id='g'/><rect fill='url(#g)' " + square + "/>", true},
        {"a missing gradient with no fallback", "<rect fill='url(#none)' " + square + "/>", false},
        {"a missing gradient's fallback", "<rect fill='url(#none) red' " + square + "/>", true},
        {"a line has no area", "<line x2='10' y2='10' stroke='black'/>", false},
    };
    for (const Case& c : cases) {
        SvgDrawing drawing;
        std::string error;
        // A small circle that always paints is appended to every body. The document then never
        // lacks a filled shape, which would be refused. The case paints exactly when two fills
        // come back rather than one.
        const std::string text = Doc(c.body + "<circle cx='50' cy='50' r='1'/>");
        ASSERT_TRUE(ReadSvgDocument(text, &drawing, &error)) << c.name << ": " << error;
        EXPECT_EQ(drawing.fills.size(), c.painted ? 2u : 1u) << c.name;
    }
}

// Each element under its own rule, in document order.
TEST(SvgDocumentReader, KeepsEachElementsFillRule) {
    // The path's two subpaths are an outer and an inner square, kept as two contours of one fill.
    // The rect's own nonzero attribute beats the evenodd its group sets in a style attribute. The
    // circle has no rule of its own, so it takes the group's evenodd.
    SvgDrawing drawing;
    std::string error;
    ASSERT_TRUE(
        ReadSvgDocument(Doc("<path fill-rule='evenodd' d='M0 0 H9 V9 H0 Z M2 2 H7 V7 H2 Z'/>"
                            "<g style='fill-rule:evenodd'><rect fill-rule='nonzero' "
                            "width='1' height='1'/><circle r='3'/></g>"),
                        &drawing, &error))
        << error;
    ASSERT_EQ(drawing.fills.size(), 3u);
    EXPECT_EQ(drawing.fills[0].rule, FillRule::kEvenOdd);
    EXPECT_EQ(drawing.fills[0].outline.contours.size(), 2u);
    EXPECT_EQ(drawing.fills[1].rule, FillRule::kNonZero);
    EXPECT_EQ(drawing.fills[2].rule, FillRule::kEvenOdd);
}

TEST(SvgDocumentReader, NotesNameWhatIsLeftOutAndWhere) {
    SvgDrawing drawing;
    std::string error;
    ASSERT_TRUE(ReadSvgDocument(Doc("\n<rect width='9' height='9' stroke='red'/>"
                                    "\n<path d='M0 0 H5 V5 Z' opacity='0.2'/>"
                                    "\n<text>hello</text><image href='a.png'/>"
                                    "\n<g filter='url(#f)'><rect width='1' height='1'/></g>"
                                    "\n<use href='#nowhere'/>"
                                    "\n<clipPath id='c'><circle r='5'/></clipPath>"
                                    "<rect width='1' height='1' clip-path='url(#c)'/>"),
                                &drawing, &error))
        << error;
    const char* const expected[] = {
        "1 element left out: effective opacity below one half (<path> line 3)",
        "1 stroke not drawn: strokes are outlines, only fills are read (<rect> line 2)",
        "1 text element left out: text is not read (convert it to paths) (<text> line 4)",
        "1 image left out: raster images are not read (<image> line 4)",
        "1 filter not applied: the elements are drawn without them (<g> line 5)",
        "1 <use> element left out: the element referred to is not in the file (<use> line 6)",
        "1 clip path not applied: the elements are drawn unclipped (<rect> line 7)",
    };
    // Notes are matched as substrings in any order. The size check then ensures nothing beyond
    // these seven is noted.
    const std::string notes = AllNotes(drawing);
    for (const char* note : expected) {
        EXPECT_NE(notes.find(note), std::string::npos) << "expected '" << note << "' in:\n"
                                                       << notes;
    }
    EXPECT_EQ(drawing.notes.size(), std::size(expected));
}

TEST(SvgDocumentReader, RefusesWhatItCannotReadSayingWhatAndWhere) {
    const std::string square = "<path d='M0 0 H1 V1 Z'/>";
    // The move plus kMaxSvgSegments lines gives one segment over the limit; the expected message
    // names 100001. The lines alternate between two points so that no segment repeats its start.
    std::string manySegments = "<path d='M0 0";
    for (size_t k = 0; k < kMaxSvgSegments; ++k) manySegments += k % 2 ? " L0 1" : " L1 1";
    manySegments += "'/>";
    // Each level draws the one below twice: 2^30 copies unless the work is bounded.
    std::string doubling = "<rect id='l0' width='1' height='1'/>";
    // Level n holds two <use> of level n-1, so level 30 alone would draw 2^30 rects. The reader
    // has to stop at its bound on copies before expanding them.
    for (int level = 1; level <= 30; ++level) {
        const std::string below = "#l" + std::to_string(level - 1);
        doubling += "<g id='l" + std::to_string(level) + "'><use href='" + below +
                    "'/><use href='" + below + "'/></g>";
    }
    // Each <use> refers to the one before, so the last nests 70 deep, past the limit of 64. All
    // copies together are about 70*71/2, roughly 2500, far under the 200000 bound, so only the
    // depth limit can trigger here.
    std::string chain = "<rect id='u0' width='1' height='1'/>";
    for (int k = 1; k <= 70; ++k) {
        chain += "<use id='u" + std::to_string(k) + "' href='#u" + std::to_string(k - 1) + "'/>";
    }
    struct Case {
        std::string text;
        const char* message;
    };
    // Messages are searched as substrings, so some cases give only the tail with the position. In
    // the skew case, "<g transform='" takes columns 1 to 14 and "translate(1 2) " columns 15 to
    // 29, so 'skew' starts at column 30. In the character reference case, columns count the
    // references as written: '&#x20;' takes columns 21 to 26, and 'x' is at 27.
    const Case cases[] = {
        {"", "no <svg> element"},
        {"<html/>", "the root element is <html>, not <svg>"},
        {Doc(""),
         "no filled shape: the file has no <path>, <rect>, <circle>, <ellipse>, <polygon> or "
         "<polyline> element"},
        {Doc("<polygon points='0 0 1 1 0 1' fill='none'/><polygon fill='none'/>"),
         "no filled shape: 2 <polygon> elements, all with fill none"},
        {Doc("<path fill='none' d='M0 0 H1 V1 Z'/><path d=''/><path display='none'/>"
             "<text>a</text>"),
         "no filled shape: 3 <path> elements: 1 with fill none, 1 not displayed (display:none), "
         "1 empty; 1 <text> element, text"},
        {"<svg viewBox='0 0 10'>" + square + "</svg>", "viewBox needs four numbers"},
        {"<svg viewBox='0,0,0,10'>" + square + "</svg>", "the width and height positive"},
        {"<svg>" + square + "</svg>", "the <svg> element has no viewBox, nor a width and height"},
        {"<svg width='100%' height='50'>" + square + "</svg>",
         "width \"100%\" is not an absolute length"},
        {"<svg viewBox='0 0 10 10' transform='rotate(9)'>" + square + "</svg>",
         "a transform on the root <svg> is not read: move it to a group inside (line 1, column 1)"},
        {Doc("\n<g transform='translate(1 2) skew(3)'>" + square + "</g>"),
         "the transform of <g>: unknown transform 'skew' (line 2, column 30)"},
        {Doc("<rect transform='rotate(1 2)'/>"), "rotate() takes 1 or 3 numbers, found 2"},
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
        {Doc(manySegments),
         "the painted shapes have 100001 segments, more than the 100000 that are read"},
        {Doc("\n<g id='a'><use href='#a'/></g>"),
         "<use> refers to #a, which contains it: the reference makes a cycle (line 2, column 11)"},
        {Doc("<use id='a' href='#b'/><use id='b' href='#a'/>"), "the reference makes a cycle"},
        {Doc(doubling), "more than 200000 elements to draw (each copy made by <use> counted)"},
        {Doc(chain), "<use> elements nested more than 64 deep"},
    };
    // Every case must fail with its message, and a failed read must leave no fills in the drawing.
    for (const Case& c : cases) {
        SvgDrawing drawing;
        std::string error;
        EXPECT_FALSE(ReadSvgDocument(c.text, &drawing, &error)) << c.message;
        EXPECT_NE(error.find(c.message), std::string::npos)
            << "expected '" << c.message << "' in: " << error;
        EXPECT_TRUE(drawing.fills.empty());
    }
}

// XML the reader takes beyond plain elements: a prolog, entities defined in the document type,
// CDATA style sheets, and a root written with the SVG namespace's prefix.
TEST(SvgDocumentReader, ReadsPrologsEntitiesAndPrefixedRoots) {
    // The text starts with a UTF-8 byte order mark, a comment and a DOCTYPE with an internal
    // subset. fill_color expands to none both inside the CDATA sheet and in the first rect's fill.
    // ns_svg supplies the namespace that the s prefix is bound to.
    const std::string text =
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
        "<!-- drawn by hand -->\n"
        "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \"svg11.dtd\" [\n"
        "  <!ENTITY fill_color \"none\">\n"
        "  <!ENTITY ns_svg 'http://www.w3.org/2000/svg'>\n"
        "]>\n"
        "<s:svg xmlns:s=\"&ns_svg;\" width=\"25.4mm\" height='12.7mm'>\n"
        "  <s:style><![CDATA[ .hole { fill: &fill_color; } s|rect { fill: none } ]]></s:style>\n"
        "  <s:rect width='10' height='10' fill='&fill_color;'/>\n"
        "  <s:rect x='20' width='10' height='10'/>\n"
        "</s:svg>\n";
    SvgDrawing drawing;
    std::string error;
    ASSERT_TRUE(ReadSvgDocument(text, &drawing, &error)) << error;
    // Without a viewBox, the width and height in CSS pixels (96 per inch).
    EXPECT_DOUBLE_EQ(drawing.viewBox.width, 96.0);
    EXPECT_DOUBLE_EQ(drawing.viewBox.height, 48.0);
    // Only the rect at x 20 is expected to paint: the entity's none removes the first rect, and
    // the s|rect rule does not remove the second.
    ASSERT_EQ(drawing.fills.size(), 1u);
    EXPECT_EQ(OutlineBounds(drawing.fills[0].outline).min.x, 20.0);
}

// .svgz files are unpacked, within the same bound on size as plain files.
TEST(SvgDocumentReader, UnpacksSvgzWithinABound) {
    // A windowBits of 16 plus MAX_WBITS makes zlib write a gzip header and trailer instead of a
    // zlib wrapper. The buffer is sized by deflateBound, so one deflate call with Z_FINISH can end
    // the stream. The buffer is then cut to total_out. EXPECTs inside the lambda report a failure
    // without leaving it.
    auto gzip = [](const std::string& text) {
        z_stream stream{};
        EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY),
                  Z_OK);
        std::string packed(deflateBound(&stream, text.size()), '\0');
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
        stream.avail_in = static_cast<uInt>(text.size());
        stream.next_out = reinterpret_cast<Bytef*>(packed.data());
        stream.avail_out = static_cast<uInt>(packed.size());
        EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
        packed.resize(stream.total_out);
        deflateEnd(&stream);
        return packed;
    };
    ScratchDir dir;
    const std::string good = dir.File("good.svgz");
    WriteText(good, gzip(Doc("<rect width='10' height='10'/>")));
    SvgDrawing drawing;
    std::string error;
    ASSERT_TRUE(LoadSvgFile(good, &drawing, &error)) << error;
    EXPECT_EQ(drawing.fills.size(), 1u);

    // A few kilobytes that would unpack to 17 MiB of comment.
    const std::string bomb = dir.File("bomb.svgz");
    // 17u << 20 spaces make 17 MiB of comment, past the 16 MiB limit. The packed file stays under
    // 100000 bytes, so the refusal must come from the unpacked size, not the file size.
    WriteText(bomb, gzip(Doc("<!--" + std::string(17u << 20, ' ') + "-->")));
    EXPECT_LT(ReadBytes(bomb).size(), 100000u);
    EXPECT_FALSE(LoadSvgFile(bomb, &drawing, &error));
    // The error starts with the file's path, followed by the limit in MiB.
    EXPECT_EQ(error, bomb + ": unpacks to more than 16 MiB, the most an SVG file may have here");

    const std::string damaged = dir.File("damaged.svgz");
    // Only the first 30 bytes of a valid gzip are kept. The stream ends early, and the reader must
    // report it as damaged.
    WriteText(damaged, gzip(Doc("<rect width='10' height='10'/>")).substr(0, 30));
    EXPECT_FALSE(LoadSvgFile(damaged, &drawing, &error));
    EXPECT_NE(error.find("a damaged gzip (.svgz) file"), std::string::npos) << error;
}

}  // namespace
