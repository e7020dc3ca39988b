#include "tools/imagegen/geometry/Flatten.h"

#include <algorithm>
#include <cmath>

int CurveSubdivisions(const Segment& curve, double tolerance) {
    // A chord over a parameter step h departs from the curve by at most h² M / 8, M being the
    // largest length of the second derivative. That is the constant 2 (from - 2 c1 + to) for a
    // quadratic; for a cubic it runs linearly between 6 (from - 2 c1 + c2) and
    // 6 (c1 - 2 c2 + to).
    double largest = 0.0;
    if (curve.kind == SegmentKind::kQuadratic) {
        largest = 2.0 * Length(curve.from - curve.c1 * 2.0 + curve.to);
    } else if (curve.kind == SegmentKind::kCubic) {
        largest = 6.0 * std::max(Length(curve.from - curve.c1 * 2.0 + curve.c2),
                                 Length(curve.c1 - curve.c2 * 2.0 + curve.to));
    }
    const double steps = std::ceil(std::sqrt(largest / (8.0 * tolerance)));
    return static_cast<int>(std::clamp(steps, 1.0, 1.0e6));
}

std::vector<Edge> FlattenOutline(const Outline& outline, double tolerance) {
    std::vector<Edge> edges;
    for (const Contour& contour : outline.contours) {
        for (const Segment& s : contour) {
            if (s.IsLine()) {
                edges.push_back({s.from, s.to});
                continue;
            }
            const int n = CurveSubdivisions(s, tolerance);
            Vec2 previous = s.from;
            for (int k = 1; k <= n; ++k) {
                // The last point is the end point itself, so consecutive segments join exactly.
                const Vec2 p = k == n ? s.to : s.PointAt(static_cast<double>(k) / n);
                edges.push_back({previous, p});
                previous = p;
            }
        }
    }
    return edges;
}

std::vector<Vec2> OutlineSamples(const Outline& outline, double step) {
    std::vector<Vec2> samples;
    for (const Contour& contour : outline.contours) {
        for (const Segment& s : contour) {
            // The control polygon is at least as long as the curve.
            double length = 0.0;
            for (int k = 1; k < s.PointCount(); ++k) length += Length(s.Point(k) - s.Point(k - 1));
            const int n = std::max(1, static_cast<int>(std::ceil(length / step)));
            for (int k = 0; k < n; ++k) samples.push_back(s.PointAt(static_cast<double>(k) / n));
        }
    }
    return samples;
}
