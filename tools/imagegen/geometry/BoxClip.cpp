#include "tools/imagegen/geometry/BoxClip.h"

#include <algorithm>
#include <cmath>

namespace {

// The half-plane of points whose coordinate `axis` is at least `limit` (or at most, when
// `below`).
struct HalfPlane {
    double Vec2::*axis;
    double limit;
    bool below;

    double Side(Vec2 p) const { return below ? limit - p.*axis : p.*axis - limit; }
};

// Parameters in (0, 1) where the segment crosses or touches the half-plane's edge, in order.
// Between the coordinate's extrema the segment is monotone, so each piece holds at most one
// crossing, found by bisection to the last bit.
int Crossings(const Segment& s, const HalfPlane& h, double t[4]) {
    double bounds[4] = {0.0, 0.0, 0.0, 1.0};
    int count = 1 + CoordinateExtrema(s, h.axis, bounds + 1);
    bounds[count] = 1.0;
    if (count == 3 && bounds[1] > bounds[2]) std::swap(bounds[1], bounds[2]);
    int found = 0;
    for (int k = 0; k < count; ++k) {
        double lo = bounds[k];
        double hi = bounds[k + 1];
        double sideLo = h.Side(s.PointAt(lo));
        const double sideHi = h.Side(s.PointAt(hi));
        if ((sideLo < 0.0) == (sideHi < 0.0)) continue;
        for (int step = 0; step < 80 && hi - lo > 1e-16; ++step) {
            const double mid = 0.5 * (lo + hi);
            const double side = h.Side(s.PointAt(mid));
            if ((side < 0.0) == (sideLo < 0.0)) {
                lo = mid;
                sideLo = side;
            } else {
                hi = mid;
            }
        }
        const double root = 0.5 * (lo + hi);
        if (root > 1e-12 && root < 1.0 - 1e-12) t[found++] = root;
    }
    return found;
}

// Puts the point exactly on the edge.
Vec2 OnEdge(Vec2 p, const HalfPlane& h) {
    p.*(h.axis) = h.limit;
    return p;
}

Contour ClipContour(const Contour& contour, const HalfPlane& h) {
    // The pieces inside, in order around the contour.
    std::vector<Segment> inside;
    bool anyOutside = false;
    for (const Segment& s : contour) {
        double t[4];
        const int n = Crossings(s, h, t);
        Segment rest = s;
        double used = 0.0;
        for (int k = 0; k <= n; ++k) {
            Segment piece = rest;
            if (k < n) {
                Segment first;
                Segment second;
                SplitSegment(rest, (t[k] - used) / (1.0 - used), &first, &second);
                first.to = OnEdge(first.to, h);
                second.from = first.to;
                if (first.kind == SegmentKind::kLine) first.c2 = first.to;
                if (second.kind == SegmentKind::kLine) second.c1 = second.from;
                piece = first;
                rest = second;
                used = t[k];
            }
            if (h.Side(piece.PointAt(0.5)) >= 0.0) {
                inside.push_back(piece);
            } else {
                anyOutside = true;
            }
        }
    }
    if (!anyOutside) return contour;
    Contour clipped;
    for (size_t k = 0; k < inside.size(); ++k) {
        clipped.push_back(inside[k]);
        // Where the contour went outside, it comes back along the edge.
        const Vec2 end = inside[k].to;
        const Vec2 next = inside[(k + 1) % inside.size()].from;
        if (end != next) clipped.push_back(Segment::Line(end, next));
    }
    // Pieces that run along the edge both ways enclose nothing; lines of no length go.
    clipped.erase(std::remove_if(clipped.begin(), clipped.end(),
                                 [](const Segment& s) { return s.IsLine() && s.from == s.to; }),
                  clipped.end());
    return clipped;
}

}  // namespace

Outline ClipOutlineToBox(const Outline& outline, const Bounds& box) {
    const HalfPlane planes[4] = {{&Vec2::x, box.min.x, false},
                                 {&Vec2::x, box.max.x, true},
                                 {&Vec2::y, box.min.y, false},
                                 {&Vec2::y, box.max.y, true}};
    Outline result;
    for (const Contour& contour : outline.contours) {
        Contour c = contour;
        for (const HalfPlane& h : planes) {
            if (c.empty()) break;
            c = ClipContour(c, h);
        }
        if (!c.empty()) result.contours.push_back(std::move(c));
    }
    return result;
}
