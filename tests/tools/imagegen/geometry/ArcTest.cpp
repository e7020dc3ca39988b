// Elliptical arcs from SVG's end-point form: the centre and angles the flags choose, radii
// that grow to span the chord, degenerate radii, and how close the cubic curves stay.
#include "tools/imagegen/geometry/Arc.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// The largest distance from the curves to the arc's ellipse, bounded from above through the
// map that takes the unit circle onto it: a point q of the circle's plane lies within
// max(rx, ry) · | |q| − 1 | of the ellipse.
double DistanceToEllipseBound(const CentreArc& arc, const std::vector<Segment>& curves) {
    const double c = std::cos(arc.rotation);
    const double s = std::sin(arc.rotation);
    double most = 0.0;
    for (const Segment& curve : curves) {
        for (int k = 0; k <= 200; ++k) {
            const Vec2 d = curve.PointAt(k / 200.0) - arc.centre;
            const Vec2 q{(c * d.x + s * d.y) / arc.rx, (-s * d.x + c * d.y) / arc.ry};
            most = std::max(most, std::max(arc.rx, arc.ry) * std::fabs(Length(q) - 1.0));
        }
    }
    return most;
}

TEST(Arc, FlagsPickTheCentreAndTheSweep) {
    // A circle of radius 5 through (0, 0) and (5, 5): its centre is (5, 0) or (0, 5).
    struct Case {
        bool large, sweep;
        Vec2 centre;
        double sweepDegrees;
    };
    const Case cases[] = {
        {false, true, {0.0, 5.0}, 90.0},
        {false, false, {5.0, 0.0}, -90.0},
        {true, true, {5.0, 0.0}, 270.0},
        {true, false, {0.0, 5.0}, -270.0},
    };
    for (const Case& c : cases) {
        CentreArc arc;
        ASSERT_EQ(ArcFromEndpoints({0, 0}, 5, 5, 0, c.large, c.sweep, {5, 5}, &arc),
                  ArcShape::kArc);
        EXPECT_NEAR(arc.centre.x, c.centre.x, 1e-12) << c.large << c.sweep;
        EXPECT_NEAR(arc.centre.y, c.centre.y, 1e-12) << c.large << c.sweep;
        EXPECT_NEAR(arc.sweep * 180.0 / kPi, c.sweepDegrees, 1e-9) << c.large << c.sweep;
        EXPECT_LT(Length(arc.PointAt(arc.start) - Vec2{0, 0}), 1e-12);
        EXPECT_LT(Length(arc.PointAt(arc.start + arc.sweep) - Vec2{5, 5}), 1e-12);
    }
}

TEST(Arc, RadiiGrowToSpanTheChordAndDegenerateRadiiDrawALine) {
    struct Case {
        Vec2 from, to;
        double rx, ry, rotation;
        ArcShape shape;
        double rx2, ry2;  // the radii used
    };
    const Case cases[] = {
        // Too small: grown uniformly until the chord is a diameter (a half ellipse).
        {{0, 0}, {10, 0}, 1, 1, 0, ArcShape::kArc, 5, 5},
        {{0, 0}, {10, 0}, 1, 2, 0, ArcShape::kArc, 5, 10},
        {{0, 0}, {0, 10}, 2, 1, 90, ArcShape::kArc, 5, 2.5},
        // Negative radii count by their size; large enough ones stay.
        {{0, 0}, {10, 0}, -20, 30, 0, ArcShape::kArc, 20, 30},
        {{0, 0}, {10, 0}, 0, 5, 0, ArcShape::kLine, 0, 0},
        {{0, 0}, {10, 0}, 5, 0, 0, ArcShape::kLine, 0, 0},
        {{3, 4}, {3, 4}, 5, 5, 0, ArcShape::kNothing, 0, 0},
    };
    for (const Case& c : cases) {
        CentreArc arc;
        ASSERT_EQ(ArcFromEndpoints(c.from, c.rx, c.ry, c.rotation, false, true, c.to, &arc),
                  c.shape)
            << c.rx << " " << c.ry;
        if (c.shape != ArcShape::kArc) continue;
        EXPECT_NEAR(arc.rx, c.rx2, 1e-9);
        EXPECT_NEAR(arc.ry, c.ry2, 1e-9);
        EXPECT_LT(Length(arc.PointAt(arc.start) - c.from), 1e-9);
        EXPECT_LT(Length(arc.PointAt(arc.start + arc.sweep) - c.to), 1e-9);
    }
}

// The curves stay within the tolerance however large the arc is against it, end where the arc
// ends, and join without a kink.
TEST(Arc, CubicsStayWithinTheTolerance) {
    struct Case {
        double rx, ry, rotation, tolerance;
        bool large;
    };
    const Case cases[] = {
        {5, 5, 0, 1e-3, false},      {5, 5, 0, 1e-3, true},     {1000, 1000, 0, 1e-3, true},
        {40, 3, 30, 1e-3, true},     {3, 40, -60, 1e-5, false}, {2e5, 1e5, 10, 1e-3, false},
        {0.01, 0.01, 0, 1e-3, true},
    };
    for (const Case& c : cases) {
        CentreArc arc;
        const Vec2 from{0.0, 0.0};
        const Vec2 to{c.rx * 0.7, c.ry * 0.3};
        ASSERT_EQ(ArcFromEndpoints(from, c.rx, c.ry, c.rotation, c.large, true, to, &arc),
                  ArcShape::kArc);
        std::vector<Segment> curves;
        AppendArcCubics(arc, c.tolerance, &curves);
        ASSERT_FALSE(curves.empty());
        EXPECT_LE(DistanceToEllipseBound(arc, curves), c.tolerance) << c.rx << " " << c.ry;
        EXPECT_LT(Length(curves.front().from - from), 1e-9 * std::max(1.0, c.rx));
        EXPECT_LT(Length(curves.back().to - to), 1e-9 * std::max(1.0, c.rx));
        for (size_t k = 1; k < curves.size(); ++k) {
            EXPECT_EQ(curves[k].from, curves[k - 1].to);
            const Vec2 in = Normalized(curves[k - 1].EndDirection());
            const Vec2 out = Normalized(curves[k].StartDirection());
            EXPECT_LT(std::fabs(Cross(in, out)), 1e-9);
        }
    }
    // The error estimate bounds the true error of a quarter circle (2.7e-4 of the radius).
    EXPECT_GT(UnitArcCubicError(0.5 * kPi), 2.7e-4);
    EXPECT_LT(UnitArcCubicError(0.5 * kPi), 3.0e-4);
}

}  // namespace
