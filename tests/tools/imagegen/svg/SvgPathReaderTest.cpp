// SVG path data as the image generator reads it: every command, the smooth curves' reflected
// control points, the number syntax, and what malformed data is told.
#include "tools/imagegen/svg/SvgPathReader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// The outline as text: one segment per item ("L x,y x,y", "Q ...", "C ..."), contours
// separated by " | ".
std::string Describe(const Outline& outline) {
    std::string text;
    for (const Contour& contour : outline.contours) {
        if (!text.empty()) text += " | ";
        for (size_t s = 0; s < contour.size(); ++s) {
            const Segment& segment = contour[s];
            if (s > 0) text += "; ";
            text += segment.kind == SegmentKind::kLine        ? "L"
                    : segment.kind == SegmentKind::kQuadratic ? "Q"
                                                              : "C";
            for (int k = 0; k < segment.PointCount(); ++k) {
                char point[64];
                std::snprintf(point, sizeof point, " %g,%g", segment.Point(k).x,
                              segment.Point(k).y);
                text += point;
            }
        }
    }
    return text;
}

TEST(SvgPathReader, CommandsGiveTheirSegments) {
    struct Case {
        const char* data;
        const char* segments;
    };
    const Case cases[] = {
        // Lines, absolute and relative, with repeated pairs; every subpath is closed.
        {"M1 2 L3 4 5 6", "L 1,2 3,4; L 3,4 5,6; L 5,6 1,2"},
        {"m1 2 l3 4 5 6", "L 1,2 4,6; L 4,6 9,12; L 9,12 1,2"},
        // A move's further pairs are lines, relative after a relative move.
        {"M1 2 3 4 5 6", "L 1,2 3,4; L 3,4 5,6; L 5,6 1,2"},
        {"m1 2 3 4 5 6", "L 1,2 4,6; L 4,6 9,12; L 9,12 1,2"},
        {"M0 0 H10 V5 H0 Z", "L 0,0 10,0; L 10,0 10,5; L 10,5 0,5; L 0,5 0,0"},
        {"M1 1 h10 v5 -2 h-8 z", "L 1,1 11,1; L 11,1 11,6; L 11,6 11,4; L 11,4 3,4; L 3,4 1,1"},
        {"M0 0 Q5 5 10 0 Z", "Q 0,0 5,5 10,0; L 10,0 0,0"},
        {"m1 1 q5 5 10 0 5 -5 10 0z", "Q 1,1 6,6 11,1; Q 11,1 16,-4 21,1; L 21,1 1,1"},
        {"M0 0 C1 2 3 4 5 0", "C 0,0 1,2 3,4 5,0; L 5,0 0,0"},
        {"m1 1 c1 2 3 4 5 0 1 1 2 2 3 0", "C 1,1 2,3 4,5 6,1; C 6,1 7,2 8,3 9,1; L 9,1 1,1"},
        // T reflects the previous quadratic control point through the current point, in a
        // chain; after any other command its control point is the current point (a line).
        {"M0 0 Q2 4 4 0 T8 0 T12 0", "Q 0,0 2,4 4,0; Q 4,0 6,-4 8,0; Q 8,0 10,4 12,0; L 12,0 0,0"},
        {"M0 0 q2 4 4 0 t4 0 4 0", "Q 0,0 2,4 4,0; Q 4,0 6,-4 8,0; Q 8,0 10,4 12,0; L 12,0 0,0"},
        {"M0 0 L4 0 T8 4", "L 0,0 4,0; L 4,0 8,4; L 8,4 0,0"},
        {"M0 0 C0 2 4 2 4 0 T8 4", "C 0,0 0,2 4,2 4,0; L 4,0 8,4; L 8,4 0,0"},
        // S reflects the previous cubic's second control point; after anything else its first
        // control point is the current point.
        {"M0 0 C0 2 4 2 4 0 S8 -2 8 0", "C 0,0 0,2 4,2 4,0; C 4,0 4,-2 8,-2 8,0; L 8,0 0,0"},
        {"M0 0 c0 2 4 2 4 0 s4 -2 4 0 4 2 4 0",
         "C 0,0 0,2 4,2 4,0; C 4,0 4,-2 8,-2 8,0; C 8,0 8,2 12,2 12,0; L 12,0 0,0"},
        {"M0 0 Q2 4 4 0 S8 2 8 0", "Q 0,0 2,4 4,0; C 4,0 4,0 8,2 8,0; L 8,0 0,0"},
        // Z returns the pen to the subpath's start: a relative move counts from there, and a
        // drawing command without a move starts the next subpath there.
        {"M10 10 l5 0 0 5 z m1 1 l2 0 0 2 z",
         "L 10,10 15,10; L 15,10 15,15; L 15,15 10,10 | L 11,11 13,11; L 13,11 13,13; "
         "L 13,13 11,11"},
        {"M0 0 L4 0 L4 4 Z l-4 4 l4 0",
         "L 0,0 4,0; L 4,0 4,4; L 4,4 0,0 | L 0,0 -4,4; L -4,4 0,4; L 0,4 0,0"},
        // A new move closes the subpath before it.
        {"M0 0 L4 0 L4 4 M9 9 L9 10 L8 8",
         "L 0,0 4,0; L 4,0 4,4; L 4,4 0,0 | L 9,9 9,10; L 9,10 8,8; L 8,8 9,9"},
        // Number syntax: signs and dots separate, exponents, optional commas and spaces.
        {"M1-2L.5.5l1e1-1E-1", "L 1,-2 0.5,0.5; L 0.5,0.5 10.5,0.4; L 10.5,0.4 1,-2"},
        {"M1.5.5L+3.,4E0", "L 1.5,0.5 3,4; L 3,4 1.5,0.5"},
        {"M 1 , 2\n\tL3 ,4,5\r\n6", "L 1,2 3,4; L 3,4 5,6; L 5,6 1,2"},
        {"M0,0L10,0,10,10z", "L 0,0 10,0; L 10,0 10,10; L 10,10 0,0"},
        // An arc with a zero radius is a line; one whose ends meet draws nothing.
        {"M0 0 A0 5 0 0 1 10 0", "L 0,0 10,0; L 10,0 0,0"},
        {"M0 0 L10 0 a5 5 0 1 1 0 0", "L 0,0 10,0; L 10,0 0,0"},
        // Nothing to draw is no error.
        {"", ""},
        {" \n ", ""},
        {"M5 5", ""},
    };
    for (const Case& c : cases) {
        OutlineBuilder builder;
        SvgSegmentBudget budget;
        SvgPathError error;
        ASSERT_TRUE(ReadSvgPathData(c.data, &builder, &budget, &error))
            << c.data << ": " << error.message;
        EXPECT_EQ(Describe(builder.Finish()), c.segments) << c.data;
    }
}

TEST(SvgPathReader, MalformedDataNamesWhatIsWrongAndWhere) {
    struct Case {
        const char* data;
        size_t offset;
        const char* message;
    };
    const Case cases[] = {
        {"M1 2 L3 x", 8, "'L' takes 2 numbers per segment, found 1 before 'x'"},
        {"M1 2 L", 6, "'L' takes 2 numbers per segment, found 0 before the end of the data"},
        {"M1 2 C1 2 3 4 5", 15, "'C' takes 6 numbers per segment, found 5"},
        {"M1 2 l3 4 5", 11, "'l' takes 2 numbers per segment, found 1"},
        {"M1 2 L3 -", 8, "malformed number '-'"},
        {"M1e 2", 1, "malformed number '1e'"},
        {"M1e+ 2", 1, "malformed number '1e+'"},
        {"M. 2", 1, "malformed number '.'"},
        {"M1 2 L1e999 0", 6, "number '1e999' is out of range"},
        {"M1e308 0 l1e308 0", 10, "coordinates out of range"},
        {"M1 2 X3 4", 5, "unknown path command 'X'"},
        {"M1 2 A1 1 0 2 1 3 4", 12, "'A' needs a flag (0 or 1) as its fourth number, found '2'"},
        {"M1 2 a1 1 0 0 -1 3 4", 14, "'a' needs a flag (0 or 1) as its fifth number, found '-'"},
        {"L1 2", 0, "must start with a move ('M' or 'm'), not 'L'"},
        {"  1 2", 2, "must start with a move ('M' or 'm'), not '1'"},
        {"M1 2 Z 3 4", 7, "'Z' takes no numbers"},
        {"M1,2,L3 4", 5, "expected a number after ',', found 'L'"},
        {"M,1 2", 1, "'M' takes 2 numbers per segment, found 0 before ','"},
        {"M1 2 L3 4 #", 10, "expected a command letter, found '#'"},
    };
    for (const Case& c : cases) {
        OutlineBuilder builder;
        SvgSegmentBudget budget;
        SvgPathError error;
        EXPECT_FALSE(ReadSvgPathData(c.data, &builder, &budget, &error)) << c.data;
        EXPECT_NE(error.message.find(c.message), std::string::npos)
            << c.data << ": expected '" << c.message << "' in: " << error.message;
        EXPECT_EQ(error.offset, c.offset) << c.data;
    }
}

// Arcs become cubics that end exactly at the arc's end point; the flags need no separators,
// and each piece counts in the budget.
TEST(SvgPathReader, ArcsBecomeCubicsEndingAtTheirEndPoint) {
    const char* const forms[] = {"M0 0 a5 5 0 0 1 10 0 z", "M0,0A5,5,0,0,1,10,0Z",
                                 "M0 0 a5 5 0 0110 0z", "M0 0 a5 5 0 01 10 0z"};
    std::string first;
    for (const char* data : forms) {
        OutlineBuilder builder;
        SvgSegmentBudget budget;
        SvgPathError error;
        ASSERT_TRUE(ReadSvgPathData(data, &builder, &budget, &error)) << data << error.message;
        const Outline outline = builder.Finish();
        ASSERT_EQ(outline.contours.size(), 1u);
        const Contour& c = outline.contours[0];
        // A half circle of cubics above the x axis (y down: sweep 1 runs through negative y),
        // then the closing line.
        ASSERT_GE(c.size(), 3u) << data;
        for (size_t k = 0; k + 1 < c.size(); ++k) EXPECT_EQ(c[k].kind, SegmentKind::kCubic);
        EXPECT_EQ(c[c.size() - 2].to, (Vec2{10, 0}));
        const Bounds b = OutlineBounds(outline);
        EXPECT_NEAR(b.min.y, -5.0, 1e-3);
        EXPECT_NEAR(b.max.y, 0.0, 1e-12);
        EXPECT_EQ(budget.used, c.size() + 1);  // the move, the pieces, the close
        if (first.empty()) first = Describe(outline);
        EXPECT_EQ(Describe(outline), first) << data;
    }
}

// The budget is shared by every path data read with it, closes and moves included.
TEST(SvgPathReader, RefusesDataBeyondItsSegmentBudget) {
    OutlineBuilder builder;
    SvgSegmentBudget budget;
    budget.limit = 5;
    SvgPathError error;
    ASSERT_TRUE(ReadSvgPathData("M0 0 L1 0 1 1 Z", &builder, &budget, &error)) << error.message;
    EXPECT_EQ(budget.used, 4u);
    EXPECT_TRUE(ReadSvgPathData("M5 5", &builder, &budget, &error)) << error.message;
    EXPECT_FALSE(ReadSvgPathData("M5 5", &builder, &budget, &error));
    EXPECT_EQ(error.message, "more than 5 segments");
    EXPECT_EQ(error.offset, 1u);
}

}  // namespace
