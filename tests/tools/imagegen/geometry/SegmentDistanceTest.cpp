/*
 * Checks ClosestPointOnSegment against a slow reference that samples the segment densely and then
 * refines with a golden-section search. The cases cover lines, quadratics and cubics, including
 * near-straight curves, collinear controls, loops, cusps and controls lying on the ends. A second
 * test checks SolveCubic, including a zero leading coefficient that reduces it to a quadratic.
 */
#include "tools/imagegen/geometry/SegmentDistance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tools/imagegen/geometry/Polynomial.h"

namespace {

// Closest distance by dense sampling and a golden-section refinement around the best sample.
double BruteForceDistance(const Segment& s, Vec2 p) {
    // 20000 steps give 20001 samples, from t = 0 to t = 1 inclusive.
    constexpr int kSamples = 20000;
    int best = 0;
    double bestDistance = 1e300;
    for (int k = 0; k <= kSamples; ++k) {
        const double d = Length(s.PointAt(static_cast<double>(k) / kSamples) - p);
        if (d < bestDistance) {
            bestDistance = d;
            best = k;
        }
    }
    // The search interval is bracketed by the best sample's two neighbours and clamped to [0, 1].
    // This assumes the true minimum lies within one sample step of the best sample.
    double lo = std::max(0.0, (best - 1.0) / kSamples);
    double hi = std::min(1.0, (best + 1.0) / kSamples);
    // 0.618… is the golden-ratio conjugate. Each step keeps the side holding the nearer probe, so
    // 100 steps shrink the interval by about 0.618^100 ≈ 1e-21, below double resolution.
    const double ratio = 0.5 * (std::sqrt(5.0) - 1.0);
    for (int k = 0; k < 100; ++k) {
        const double a = hi - ratio * (hi - lo);
        const double b = lo + ratio * (hi - lo);
        if (Length(s.PointAt(a) - p) < Length(s.PointAt(b) - p)) {
            hi = b;
        } else {
            lo = a;
        }
    }
    // Taking the minimum with the best sample means the refinement can never report a larger
    // distance than plain sampling.
    return std::min(bestDistance, Length(s.PointAt(0.5 * (lo + hi)) - p));
}

struct DistanceCase {
    const char* what;
    Segment segment;
    Vec2 point;
};

// The apex is at t = 0.5: 0.5·(5, 10) + 0.25·(10, 0) = (5, 5). The "on the curve" point (2.5,
// 3.75) is PointAt(0.25) = 0.375·(5, 10) + 0.0625·(10, 0).
const Segment kArch = Segment::Quadratic({0, 0}, {5, 10}, {10, 0});

const DistanceCase kCases[] = {
    {"below the apex, three closest-point candidates", kArch, {5, 2.5}},
    {"above the apex", kArch, {5, 20}},
    {"beyond the start", kArch, {-3, -1}},
    {"beyond the end", kArch, {12, 1}},
    {"on the curve", kArch, {2.5, 3.75}},
    {"inside the bend", kArch, {7, 3}},
    {"almost straight curve", Segment::Quadratic({0, 0}, {5, 1e-9}, {10, 0}), {4, 3}},
    {"collinear control off the middle", Segment::Quadratic({0, 0}, {8, 0}, {10, 0}), {9, 3}},
    {"sharp cusp-like curve", Segment::Quadratic({0, 0}, {10, 0.5}, {0, 1}), {6, 0.5}},
    {"line, interior", Segment::Line({0, 0}, {4, 0}), {1, 2}},
    {"line, past an end", Segment::Line({0, 0}, {4, 0}), {7, 4}},
    {"cubic S-bend, between its two bends",
     Segment::Cubic({0, 0}, {4, 8}, {6, -8}, {10, 0}),
     {5, 0.5}},
    {"cubic S-bend, far out", Segment::Cubic({0, 0}, {4, 8}, {6, -8}, {10, 0}), {-4, 9}},
    {"cubic loop, inside the loop", Segment::Cubic({0, 0}, {10, 10}, {0, 10}, {10, 0}), {5, 6}},
    {"cubic loop, near the crossing", Segment::Cubic({0, 0}, {10, 10}, {0, 10}, {10, 0}), {5, 3.5}},
    {"cubic with a cusp", Segment::Cubic({0, 0}, {10, 5}, {0, 5}, {10, 0}), {5, 4}},
    {"cubic, controls on the ends", Segment::Cubic({0, 0}, {0, 0}, {6, 6}, {6, 6}), {0, 6}},
    {"cubic arch, beyond the end", Segment::Cubic({0, 0}, {0, 5}, {10, 5}, {10, 0}), {12, -3}},
};

TEST(SegmentDistance, MatchesDenseSamplingOnEveryKindOfSegment) {
    for (const DistanceCase& c : kCases) {
        const ClosestPoint found = ClosestPointOnSegment(c.segment, c.point);
        // Agreement must hold to 1e-9, so every candidate closest point, including the ends, must
        // be found.
        EXPECT_NEAR(found.distance, BruteForceDistance(c.segment, c.point), 1e-9) << c.what;
        // The reported parameter gives the reported distance.
        EXPECT_NEAR(Length(c.segment.PointAt(found.t) - c.point), found.distance, 1e-12) << c.what;
    }
}

TEST(SegmentDistance, CubicRootsIncludingDegenerateLeadingCoefficient) {
    struct Case {
        double a, b, c, d;
        std::vector<double> roots;
    };
    // (t−1)(t−2)(t−3) gives three roots. t³ − 1 has one real root. With a = 0 the equation is t² −
    // 1. The last case is (t−0.1)(t−0.2)(t−0.3) with closely spaced roots.
    const Case cases[] = {
        {1, -6, 11, -6, {1, 2, 3}},
        {1, 0, 0, -1, {1}},
        {0, 1, 0, -1, {-1, 1}},
        {1, -0.6, 0.11, -0.006, {0.1, 0.2, 0.3}},
    };
    for (const Case& c : cases) {
        double roots[3];
        const int n = SolveCubic(c.a, c.b, c.c, c.d, roots);
        // The roots are sorted before comparison, so the order SolveCubic returns does not matter;
        // the count must still match exactly.
        std::vector<double> found(roots, roots + n);
        std::sort(found.begin(), found.end());
        ASSERT_EQ(found.size(), c.roots.size());
        for (size_t k = 0; k < found.size(); ++k) EXPECT_NEAR(found[k], c.roots[k], 1e-6);
    }
}

}  // namespace
