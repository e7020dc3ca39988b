// The transform attribute: every form, lists, and what malformed lists are told.
#include "tools/imagegen/svg/SvgTransformReader.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Each case reads one transform list into a map and applies it to one point. The empty list is
// accepted and maps (1, 2) to itself. rotate(90 10 10) turns about (10, 10): (10, 0) lies (0, -10)
// from the centre, and a quarter turn takes that offset to (10, 0), which gives (20, 10).
TEST(SvgTransformReader, EachFormAndLists) {
    // skewX(30) and skewY(30) shear by the tangent of 30 degrees, so (0, 1) goes to (t30, 1).
    const double t30 = std::tan(30.0 * 3.14159265358979323846 / 180.0);
    struct Case {
        const char* text;
        Vec2 in, out;
    };
    // Worked cases: in "translate(10) scale(2)", scaling (1, 1) gives (2, 2) and translating gives
    // (12, 2). Swapping the order gives (11, 1), then (22, 2). The last case also checks
    // exponents, a leading '.', and items with no separator: rotate(-90) takes (1, 0) to (0, -1),
    // then translating by (10, -5) gives (10, -6).
    const Case cases[] = {
        {"", {1, 2}, {1, 2}},
        {"matrix(1 2 3 4 5 6)", {1, 1}, {9, 12}},
        {"matrix(1,2,3,4,5,6)", {1, 1}, {9, 12}},
        {"translate(3)", {1, 1}, {4, 1}},
        {"translate(3 -4)", {1, 1}, {4, -3}},
        {"scale(2)", {1, 3}, {2, 6}},
        {"scale(2,-1)", {1, 3}, {2, -3}},
        {"rotate(90)", {1, 0}, {0, 1}},
        {"rotate(90 10 10)", {10, 0}, {20, 10}},
        {"skewX(30)", {0, 1}, {t30, 1}},
        {"skewY(30)", {1, 0}, {1, t30}},
        // The last item applies first.
        {"translate(10) scale(2)", {1, 1}, {12, 2}},
        {" scale( 2 ) ,translate(10)\n", {1, 1}, {22, 2}},
        {"translate(1e1,-.5e1)rotate(-90)", {1, 0}, {10, -6}},
    };
    for (const Case& c : cases) {
        Affine2 map;
        size_t at = 0;
        std::string error;
        // ASSERT ends the test at the first list that is not read, printing the reader's message.
        ASSERT_TRUE(ReadSvgTransform(c.text, &map, &at, &error)) << c.text << ": " << error;
        const Vec2 got = map.Apply(c.in);
        // The tolerance allows for the inexact trigonometry in the rotate and skew cases.
        EXPECT_NEAR(got.x, c.out.x, 1e-12) << c.text;
        EXPECT_NEAR(got.y, c.out.y, 1e-12) << c.text;
    }
}

// Each case names the text and the offset the reader reports in `at`. Unknown names and arity
// errors point at 0, the start of the item. Syntax errors point at the character found: 10 is the
// '3' where '(' was expected in "translate 3", or the third number of scale. 7 is the end of
// "scale(2", and 9 is the ';'.
TEST(SvgTransformReader, MalformedListsSayWhatAndWhere) {
    struct Case {
        const char* text;
        size_t offset;
        const char* message;
    };
    const Case cases[] = {
        {"skew(3)", 0, "unknown transform 'skew'"},
        {"translate 3", 10, "expected '(' after translate"},
        {"scale(1 2 3)", 10, "scale() takes at most 2 numbers"},
        {"matrix(1 2 3 4 5)", 0, "matrix() takes 6 numbers, found 5"},
        {"rotate(1 2)", 0, "rotate() takes 1 or 3 numbers, found 2"},
        {"translate()", 0, "translate() takes 1 or 2 numbers, found 0"},
        {"scale(2", 7, "expected a number or ')' in scale(), found the end"},
        {"scale(2) ;", 9, "expected a transform, found ';'"},
    };
    for (const Case& c : cases) {
        Affine2 map;
        size_t at = 0;
        std::string error;
        EXPECT_FALSE(ReadSvgTransform(c.text, &map, &at, &error)) << c.text;
        // Only a substring is matched, so the reader may add text around the message.
        EXPECT_NE(error.find(c.message), std::string::npos)
            << c.text << ": expected '" << c.message << "' in: " << error;
        EXPECT_EQ(at, c.offset) << c.text;
    }
}

}  // namespace
