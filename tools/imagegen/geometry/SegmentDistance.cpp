#include "tools/imagegen/geometry/SegmentDistance.h"

#include <algorithm>
#include <cmath>

#include "tools/imagegen/geometry/Polynomial.h"

namespace {

ClosestPoint ClosestOnLine(Vec2 a, Vec2 b, Vec2 p) {
    const Vec2 d = b - a;
    const double lengthSquared = Dot(d, d);
    double t = lengthSquared > 0.0 ? Dot(p - a, d) / lengthSquared : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return {Length(Lerp(a, b, t) - p), t};
}

// The squared distance along a cubic is a polynomial of degree 6 with at most three minima;
// Newton's method on its derivative, started from evenly spaced parameters and kept inside
// [0, 1], finds each of them, and the ends are compared as well.
ClosestPoint ClosestOnCubic(const Segment& s, Vec2 p) {
    constexpr int kStarts = 12;
    constexpr int kSteps = 24;
    ClosestPoint best{Length(s.from - p), 0.0};
    const double atEnd = Length(s.to - p);
    if (atEnd < best.distance) best = {atEnd, 1.0};
    for (int k = 0; k <= kStarts; ++k) {
        double t = static_cast<double>(k) / kStarts;
        for (int step = 0; step < kSteps; ++step) {
            const Vec2 offset = s.PointAt(t) - p;
            const Vec2 d1 = s.TangentAt(t);
            const double f = Dot(offset, d1);
            const double df = Dot(d1, d1) + Dot(offset, s.SecondDerivativeAt(t));
            if (df <= 0.0) break;  // not heading for a minimum from here
            const double next = std::clamp(t - f / df, 0.0, 1.0);
            if (next == t) break;
            t = next;
        }
        const double distance = Length(s.PointAt(t) - p);
        if (distance < best.distance) best = {distance, t};
    }
    return best;
}

}  // namespace

ClosestPoint ClosestPointOnSegment(const Segment& segment, Vec2 p) {
    if (segment.kind == SegmentKind::kLine) return ClosestOnLine(segment.from, segment.to, p);
    if (segment.kind == SegmentKind::kCubic) return ClosestOnCubic(segment, p);

    // B(t) - p = m + 2 t u + t² v, with B'(t) / 2 = u + t v.
    const Vec2 m = segment.from - p;
    const Vec2 u = segment.c1 - segment.from;
    const Vec2 v = segment.from - segment.c1 * 2.0 + segment.to;
    const double a = Dot(v, v);
    const double b = 3.0 * Dot(u, v);
    const double c = 2.0 * Dot(u, u) + Dot(m, v);
    const double d = Dot(m, u);

    auto distanceAt = [&](double t) { return Length(segment.PointAt(t) - p); };
    ClosestPoint best{distanceAt(0.0), 0.0};
    const double atEnd = distanceAt(1.0);
    if (atEnd < best.distance) best = {atEnd, 1.0};

    double roots[3];
    const int count = SolveCubic(a, b, c, d, roots);
    for (int k = 0; k < count; ++k) {
        // Newton steps on the cubic sharpen roots that the closed form gives only roughly
        // (near double roots, or with a small leading coefficient); both the raw and the
        // polished root are tried, so a step that wanders off cannot lose the minimum.
        double t = roots[k];
        for (int step = 0; step <= 3; ++step) {
            if (t > 0.0 && t < 1.0) {
                const double dist = distanceAt(t);
                if (dist < best.distance) best = {dist, t};
            }
            if (step == 3) break;
            const double f = ((a * t + b) * t + c) * t + d;
            const double df = (3.0 * a * t + 2.0 * b) * t + c;
            if (df == 0.0) break;
            t -= f / df;
        }
    }
    return best;
}

double ChordBulge(const Segment& segment) {
    double bulge = 0.0;
    for (int k = 1; k + 1 < segment.PointCount(); ++k) {
        bulge = std::max(bulge, ClosestOnLine(segment.from, segment.to, segment.Point(k)).distance);
    }
    return bulge;
}

double DistanceLowerBound(const Segment& segment, double bulge, Vec2 p) {
    const double chord = ClosestOnLine(segment.from, segment.to, p).distance;
    return chord - bulge - 1e-9 * (1.0 + chord + bulge);
}
