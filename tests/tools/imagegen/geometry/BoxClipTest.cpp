// Outlines cut to a box: the winding number inside the box is kept, nothing is left outside
// it, and curves stay curves.
#include "tools/imagegen/geometry/BoxClip.h"

#include <gtest/gtest.h>

#include "tests/tools/imagegen/OutlineFixtures.h"
#include "tools/imagegen/geometry/TestShapes.h"
#include "tools/imagegen/geometry/Winding.h"

namespace {

TEST(BoxClip, KeepsTheWindingInsideTheBoxAndNothingOutside) {
    struct Case {
        const char* name;
        Outline outline;
        Bounds box;
    };
    // A square with a square hole drawn the same way round (winding 2 inside both), a
    // bow tie crossing itself, and the test circle of quadratic curves.
    const Case cases[] = {
        {"nested squares",
         Polygons({{{0, 0}, {40, 0}, {40, 40}, {0, 40}}, {{10, 10}, {30, 10}, {30, 30}, {10, 30}}}),
         {{20, -5}, {50, 25}, true}},
        {"bow tie", Polygons({{{0, 0}, {40, 40}, {40, 0}, {0, 40}}}), {{5, 5}, {35, 15}, true}},
        {"circle", TestCircle(), {{0, 0}, {32, 100}, true}},
        {"box inside", TestCircle(), {{25, 25}, {30, 30}, true}},
        {"box outside", TestCircle(), {{100, 0}, {110, 10}, true}},
    };
    for (const Case& c : cases) {
        const Outline clipped = ClipOutlineToBox(c.outline, c.box);
        const WindingIndex original(c.outline), cut(clipped);
        for (double y = -10.17; y < 60; y += 0.5) {
            for (double x = -10.3; x < 60; x += 0.5) {
                const bool inside =
                    x > c.box.min.x && x < c.box.max.x && y > c.box.min.y && y < c.box.max.y;
                const int want = inside ? original.At({x, y}) : 0;
                ASSERT_EQ(cut.At({x, y}), want) << c.name << " at " << x << "," << y;
            }
        }
        for (const Contour& contour : clipped.contours) {
            for (size_t k = 0; k < contour.size(); ++k) {
                EXPECT_EQ(contour[k].to, contour[(k + 1) % contour.size()].from) << c.name;
                for (int p = 0; p < contour[k].PointCount(); ++p) {
                    const Vec2 q = contour[k].Point(p);
                    EXPECT_TRUE(q.x >= c.box.min.x - 1e-9 && q.x <= c.box.max.x + 1e-9 &&
                                q.y >= c.box.min.y - 1e-9 && q.y <= c.box.max.y + 1e-9)
                        << c.name;
                }
            }
        }
    }
    // The half circle is still made of curves, but for the cut.
    const Outline half = ClipOutlineToBox(TestCircle(), {{0, 0}, {32, 100}, true});
    ASSERT_EQ(half.contours.size(), 1u);
    int lines = 0;
    for (const Segment& s : half.contours[0]) lines += s.IsLine() ? 1 : 0;
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(ClipOutlineToBox(TestCircle(), {{100, 0}, {110, 10}, true}).Empty());
}

}  // namespace
