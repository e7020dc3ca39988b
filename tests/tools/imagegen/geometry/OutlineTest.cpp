#include "tools/imagegen/geometry/Outline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

struct Placement {
    double scale;
    Vec2 offset;
};

// The fit of viewBox "1 7 100 40" into the 256 × 64 image, computed as the SVG fit does it:
// it once turned a symmetric arch's cancelling term into rounding noise and lost the arch's
// top.
constexpr double kFitScale = 64.0 / 40.0;
const Placement kViewBoxFit = {kFitScale,
                               {0.5 * (256.0 - kFitScale * 100.0) - kFitScale * 1.0,
                                0.5 * (64.0 - kFitScale * 40.0) - kFitScale * 7.0}};

// Scales and offsets under which a segment's extrema keep their parameters: the one above,
// and others far from the origin and the unit.
const Placement kPlacements[] = {
    {1.0, {0.0, 0.0}},    kViewBoxFit,         {-1.6, {300.0, 80.0}},
    {2.56, {7.77, -3.3}}, {1e-3, {1e3, -1e3}}, {1e4, {-5e5, 2.5e5}},
    {0.1, {0.3, 0.7}},    {37.0, {0.1, 0.2}},  {0.3, {-0.1, 11.7}},
};

Segment Place(const Segment& s, const Placement& p) {
    Outline one;
    one.contours.push_back({s});
    return TransformOutline(one, {p.scale, p.scale}, p.offset).contours[0][0];
}

// The extrema's parameters, ascending. A stationary point at an end (the arch's x at both
// ends) may be reported a rounding error inside the segment, where it is the end point
// itself; those are left out.
std::vector<double> Extrema(const Segment& s, double Vec2::*axis) {
    double t[2];
    const int n = CoordinateExtrema(s, axis, t);
    std::vector<double> found;
    for (int k = 0; k < n; ++k) {
        if (t[k] > 1e-12 && t[k] < 1.0 - 1e-12) found.push_back(t[k]);
    }
    std::sort(found.begin(), found.end());
    return found;
}

TEST(Outline, CoordinateExtremaKeepTheirParametersUnderEveryPlacement) {
    struct Case {
        const char* name;
        Segment segment;
        std::vector<double> alongX;
        std::vector<double> alongY;
    };
    const Case cases[] = {
        // y has a stationary point at t = 1/2 whose quadratic term cancels exactly.
        {"symmetric arch", Segment::Cubic({10, 45}, {10, 5}, {90, 5}, {90, 45}), {}, {0.5}},
        {"raised quadratic", Segment::Quadratic({0, 0}, {2, -8}, {10, -2}), {}, {4.0 / 7.0}},
        // y: -60 t² + 60 t - 10 = 0.
        {"S-curve",
         Segment::Cubic({0, 0}, {10, -10}, {20, 10}, {30, 0}),
         {},
         {0.5 - 0.28867513459481287, 0.5 + 0.28867513459481287}},
        // y is linear in t: both higher terms are rounding noise once placed.
        {"monotone curve", Segment::Cubic({0, 0}, {3, 1}, {5, 2}, {9, 3}), {}, {}},
    };
    for (const Case& c : cases) {
        for (const Placement& p : kPlacements) {
            const Segment placed = Place(c.segment, p);
            for (const auto& [axis, expected] :
                 {std::make_pair(&Vec2::x, c.alongX), std::make_pair(&Vec2::y, c.alongY)}) {
                const std::vector<double> found = Extrema(placed, axis);
                ASSERT_EQ(found.size(), expected.size())
                    << c.name << " at scale " << p.scale << (axis == &Vec2::x ? " in x" : " in y");
                for (size_t k = 0; k < found.size(); ++k) {
                    EXPECT_NEAR(found[k], expected[k], 1e-9) << c.name << " at scale " << p.scale;
                }
            }
        }
    }
}

// The bounds reach the arch's top, whatever the placement: the winding bands and the fit of
// the image are taken from them.
TEST(Outline, BoundsOfAPlacedArchReachItsTop) {
    OutlineBuilder b;
    b.MoveTo({10, 45});
    b.CubicTo({10, 5}, {90, 5}, {90, 45});
    const Outline arch = b.Finish();
    for (const Placement& p : kPlacements) {
        const Bounds bounds = OutlineBounds(TransformOutline(arch, {p.scale, p.scale}, p.offset));
        ASSERT_TRUE(bounds.valid);
        // From y = 15 at the top to y = 45 along the base, 10 to 90 across.
        EXPECT_NEAR(bounds.Height(), 30.0 * std::fabs(p.scale), 1e-9 * std::fabs(p.scale));
        EXPECT_NEAR(bounds.Width(), 80.0 * std::fabs(p.scale), 1e-9 * std::fabs(p.scale));
    }
}

}  // namespace
