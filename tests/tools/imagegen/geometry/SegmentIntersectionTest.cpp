#include "tools/imagegen/geometry/SegmentIntersection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

std::vector<SegmentHit> Meetings(const Segment& a, const Segment& b) {
    std::vector<SegmentHit> hits;
    IntersectMonotoneSegments(a, b, 1e-9, &hits);
    return hits;
}

// The points where the two segments meet, as points of a, in order along a.
std::vector<Vec2> MeetingPoints(const Segment& a, const Segment& b) {
    std::vector<Vec2> points;
    for (const SegmentHit& h : Meetings(a, b)) {
        // Both parameters name the same point.
        EXPECT_LT(Length(a.PointAt(h.s) - b.PointAt(h.t)), 1e-9);
        points.push_back(a.PointAt(h.s));
    }
    return points;
}

// A quarter of the unit circle scaled by r around c, as one cubic, from angle a0 to a0 + 90°.
Segment QuarterArc(Vec2 c, double r, double a0) {
    const double k = 4.0 / 3.0 * std::tan(3.14159265358979323846 / 8.0) * r;
    const Vec2 u{std::cos(a0), std::sin(a0)};
    const Vec2 v{-u.y, u.x};
    return Segment::Cubic(c + u * r, c + u * r + v * k, c + v * r + u * k, c + v * r);
}

TEST(SegmentIntersection, MeetingPointsOfLinesAndCurvesLieWhereTheyAreKnownToBe) {
    struct Case {
        const char* name;
        Segment a;
        Segment b;
        std::vector<Vec2> expected;
    };
    // y = x² on [0, 2].
    const Segment parabola = Segment::Quadratic({0, 0}, {1, 0}, {2, 4});
    const double r3 = std::sqrt(3.0);
    // A quarter circle and its mirror image about x = 3, which it crosses on that line.
    const Segment arc = QuarterArc({0, 0}, 5, 0);
    const Segment mirrored = QuarterArc({6, 0}, 5, 1.5707963267948966);
    double lo = 0.0, hi = 1.0;
    for (int k = 0; k < 200; ++k) {
        const double mid = 0.5 * (lo + hi);
        (arc.PointAt(mid).x > 3.0 ? lo : hi) = mid;
    }
    const Vec2 arcAtThree = arc.PointAt(0.5 * (lo + hi));
    const Case cases[] = {
        {"crossing lines", Segment::Line({0, 0}, {4, 4}), Segment::Line({0, 4}, {4, 0}), {{2, 2}}},
        {"lines meeting at an end",
         Segment::Line({0, 0}, {2, 2}),
         Segment::Line({2, 2}, {4, 0}),
         {{2, 2}}},
        {"line ending on a line",
         Segment::Line({0, 0}, {4, 0}),
         Segment::Line({1, 3}, {1, 0}),
         {{1, 0}}},
        {"parallel lines", Segment::Line({0, 0}, {4, 0}), Segment::Line({0, 1}, {4, 1}), {}},
        {"collinear overlap",
         Segment::Line({0, 0}, {4, 0}),
         Segment::Line({6, 0}, {1, 0}),
         {{1, 0}, {4, 0}}},
        {"line across a parabola", Segment::Line({0, 3}, {2, 3}), parabola, {{r3, 3}}},
        {"line tangent to a parabola", Segment::Line({0, -1}, {2, 3}), parabola, {{1, 1}}},
        {"line missing a parabola", Segment::Line({0, -1.01}, {2, 2.99}), parabola, {}},
        {"arcs of two circles", arc, mirrored, {arcAtThree}},
        {"same arc", QuarterArc({0, 0}, 5, 0), QuarterArc({0, 0}, 5, 0), {{5, 0}, {0, 5}}},
    };
    for (const Case& k : cases) {
        const std::vector<Vec2> got = MeetingPoints(k.a, k.b);
        ASSERT_EQ(got.size(), k.expected.size()) << k.name;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_LT(Length(got[i] - k.expected[i]), 1e-9) << k.name << " point " << i;
        }
        // The same meetings, the other way round.
        EXPECT_EQ(Meetings(k.b, k.a).size(), k.expected.size()) << k.name << " swapped";
    }
}

// A line, and the same line as a straight quadratic (which goes through the curve-curve
// subdivision), crossing the rising half of the parabola y = 4 t (1 - t), x = 10 t ever closer to
// its top, where they meet it at ever shallower angles: the crossing is still found, within
// 1e-9 of the analytic one.
TEST(SegmentIntersection, ShallowCrossingsAreFoundAccurately) {
    const Segment parabola = Segment::Quadratic({0, 0}, {5, 2}, {10, 0});
    const Segment rising = SubSegment(parabola, 0.0, 0.5);
    for (double gap : {0.5, 1e-2, 1e-4, 1e-6}) {
        const double y = 1.0 - gap;
        const Vec2 expected = parabola.PointAt(0.5 * (1.0 - std::sqrt(1.0 - y)));
        const Segment lines[] = {Segment::Line({0, y}, {10, y}),
                                 Segment::Quadratic({0, y}, {5, y}, {10, y})};
        for (const Segment& line : lines) {
            const std::vector<Vec2> got = MeetingPoints(rising, line);
            ASSERT_EQ(got.size(), 1u) << gap;
            EXPECT_LT(Length(got[0] - expected), 1e-9) << gap << (line.IsLine() ? " line" : "");
        }
    }
}

// A long cubic cutting a small cap off the top of a short quadratic: the two crossings lie a
// tenth of a texel apart, far closer than the cubic's length; both are found.
TEST(SegmentIntersection, CrossingsCloseTogetherOnALongCurveAreBothFound) {
    auto at = [](double i, double j) { return Vec2{8.0 + 40.0 * i / 9.0, 8.0 + 40.0 * j / 9.0}; };
    const Segment quadratic = Segment::Quadratic(at(6, 6), at(6, 9), at(5, 4));
    const Segment cubic = Segment::Cubic(at(9, 6), at(9, 5), at(7, 8), at(0, 8));
    double tq[4], tc[4];
    ASSERT_EQ(MonotoneSplitParameters(quadratic, tq), 1);
    ASSERT_EQ(MonotoneSplitParameters(cubic, tc), 1);
    const Segment rising = SubSegment(quadratic, 0.0, tq[0]);
    const Segment falling = SubSegment(cubic, tc[0], 1.0);
    const std::vector<Vec2> got = MeetingPoints(rising, falling);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_GT(Length(got[1] - got[0]), 0.05);
    EXPECT_LT(Length(got[1] - got[0]), 0.15);
}

TEST(SegmentIntersection, MonotoneSplitsAndSubSegments) {
    // A symmetric arch whose x-derivative's leading coefficient is rounding noise after a
    // placement: the y extremum at t = 0.5 is still found.
    const double s = 0.37;
    const Vec2 o{1.1, 7.3};
    const Segment arch = Segment::Cubic(o + Vec2{10, 45} * s, o + Vec2{10, 5} * s,
                                        o + Vec2{90, 5} * s, o + Vec2{90, 45} * s);
    double t[4];
    ASSERT_EQ(MonotoneSplitParameters(arch, t), 1);
    EXPECT_NEAR(t[0], 0.5, 1e-12);
    // An S-shaped cubic has two extrema in x.
    EXPECT_EQ(MonotoneSplitParameters(Segment::Cubic({0, 0}, {3, 1}, {-2, 2}, {1, 3}), t), 2);
    EXPECT_EQ(MonotoneSplitParameters(Segment::Line({0, 0}, {1, 1}), t), 0);

    const Segment piece = SubSegment(arch, 0.2, 0.7);
    for (double u : {0.0, 0.3, 1.0}) {
        EXPECT_LT(Length(piece.PointAt(u) - arch.PointAt(0.2 + 0.5 * u)), 1e-12) << u;
    }
    const Segment back = ReversedSegment(piece);
    EXPECT_LT(Length(back.PointAt(0.25) - piece.PointAt(0.75)), 1e-12);
}

}  // namespace

// Two curves a hair apart along their whole length, closer than subdivision can take apart
// cheaply but farther than the tolerance: the search stops once the pieces it may look at are
// spent (here only a thousand are left) and says so, instead of halving them down to the
// smallest pieces; a pair that meets plainly needs far fewer.
TEST(SegmentIntersection, CurvesAHairApartStopTheSearchOnceItsBudgetIsSpent) {
    const Segment a = Segment::Cubic({0, 0}, {1, 1}, {2, 3}, {4, 4});
    const Vec2 shift{2e-8, 0};
    const Segment b = Segment::Cubic(a.from + shift, a.c1 + shift, a.c2 + shift, a.to + shift);
    std::vector<SegmentHit> hits;
    long pieces = kMostCurvePieces - 1000;
    EXPECT_FALSE(IntersectMonotoneSegments(a, b, 1e-9, &hits, &pieces));
    EXPECT_TRUE(hits.empty());

    const Segment crossing = Segment::Cubic({0, 4}, {1, 3}, {3, 1}, {4, 0});
    pieces = kMostCurvePieces - 1000;
    EXPECT_TRUE(IntersectMonotoneSegments(a, crossing, 1e-9, &hits, &pieces));
    EXPECT_EQ(hits.size(), 1u);
}
