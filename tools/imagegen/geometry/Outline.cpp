/*
 * Evaluates line, quadratic and cubic Bézier segments and their first two derivatives, builds
 * closed contours from pen commands, splits segments by de Casteljau, and measures boxes.
 * OutlineBuilder shares state across calls: m_pen is the current point, m_start the contour's
 * first point, m_current the segments being collected, and m_open whether a contour is under way.
 * A drawing call without MoveTo starts a contour at the pen, and Close or the next MoveTo moves
 * the finished contour into m_outline. OutlineBounds takes each segment's ends and the parameters
 * from CoordinateExtrema to get the exact extent of the curves.
 */
#include "tools/imagegen/geometry/Outline.h"

#include <algorithm>
#include <cmath>

#include "tools/imagegen/geometry/Polynomial.h"
#include "tools/imagegen/geometry/Transform.h"

// Bernstein form with u = 1 - t; a quadratic at t = 0.5 gives from/4 + c1/2 + to/4.
Vec2 Segment::PointAt(double t) const {
    const double u = 1.0 - t;
    switch (kind) {
        case SegmentKind::kLine:
            return Lerp(from, to, t);
        case SegmentKind::kQuadratic:
            return from * (u * u) + c1 * (2.0 * u * t) + to * (t * t);
        case SegmentKind::kCubic:
            return from * (u * u * u) + c1 * (3.0 * u * u * t) + c2 * (3.0 * u * t * t) +
                   to * (t * t * t);
    }
    return from;
}

// The derivative weights the differences of consecutive defining points, so a cubic at t = 0 gives
// 3 (c1 - from); a line's tangent is the same for every t.
Vec2 Segment::TangentAt(double t) const {
    const double u = 1.0 - t;
    switch (kind) {
        case SegmentKind::kLine:
            return to - from;
        case SegmentKind::kQuadratic:
            return (c1 - from) * (2.0 * u) + (to - c1) * (2.0 * t);
        case SegmentKind::kCubic:
            return (c1 - from) * (3.0 * u * u) + (c2 - c1) * (6.0 * u * t) +
                   (to - c2) * (3.0 * t * t);
    }
    return to - from;
}

Vec2 Segment::SecondDerivativeAt(double t) const {
    switch (kind) {
        case SegmentKind::kLine:
            return {};
        case SegmentKind::kQuadratic:
            return (from - c1 * 2.0 + to) * 2.0;
        case SegmentKind::kCubic:
            // Runs linearly from 6 (from - 2 c1 + c2) at t = 0 to 6 (c1 - 2 c2 + to) at t = 1, so
            // its largest length is at one end, which CurveSubdivisions relies on.
            return (from - c1 * 2.0 + c2) * (6.0 * (1.0 - t)) + (c1 - c2 * 2.0 + to) * (6.0 * t);
    }
    return {};
}

// For a cubic with c1 == from this returns c2 - from; if every defining point equals from, to -
// from is the zero vector.
Vec2 Segment::StartDirection() const {
    for (int k = 1; k < PointCount(); ++k) {
        if (Point(k) != from) return Point(k) - from;
    }
    return to - from;
}

Vec2 Segment::EndDirection() const {
    for (int k = PointCount() - 2; k >= 0; --k) {
        if (Point(k) != to) return to - Point(k);
    }
    return to - from;
}

int Segment::PointCount() const {
    switch (kind) {
        case SegmentKind::kLine:
            return 2;
        case SegmentKind::kQuadratic:
            return 3;
        case SegmentKind::kCubic:
            return 4;
    }
    return 2;
}

// The last index always maps to `to`, so for a quadratic k = 2 is `to` and only k = 1 reads c1.
Vec2 Segment::Point(int k) const {
    if (k == 0) return from;
    if (k == PointCount() - 1) return to;
    return k == 1 ? c1 : c2;
}

bool Outline::Empty() const {
    for (const Contour& c : contours) {
        if (!c.empty()) return false;
    }
    return true;
}

void OutlineBuilder::MoveTo(Vec2 p) {
    // Closing first means two MoveTo calls in a row store nothing, because Close drops a contour
    // with no segments.
    Close();
    m_start = p;
    m_pen = p;
    m_open = true;
}

void OutlineBuilder::LineTo(Vec2 p) {
    if (!m_open) MoveTo(m_pen);
    // A zero-length line is dropped but the pen still moves, so the contour stays connected.
    if (p != m_pen) m_current.push_back(Segment::Line(m_pen, p));
    m_pen = p;
}

void OutlineBuilder::QuadTo(Vec2 control, Vec2 p) {
    if (!m_open) MoveTo(m_pen);
    if (p == m_pen && control == m_pen) return;
    if (control == m_pen || control == p) {
        // A control point on an end point gives a straight line, traced non-uniformly.
        LineTo(p);
        return;
    }
    m_current.push_back(Segment::Quadratic(m_pen, control, p));
    m_pen = p;
}

void OutlineBuilder::CubicTo(Vec2 c1, Vec2 c2, Vec2 p) {
    if (!m_open) MoveTo(m_pen);
    if (p == m_pen && c1 == m_pen && c2 == m_pen) return;
    // Control points on the chord, in order, trace the chord itself.
    const Vec2 chord = p - m_pen;
    // Collinearity must be exact; with pen (0,0), p (4,0), c1 (1,0) and c2 (3,0), t1 = 0.25 and t2
    // = 0.75 give a line, while c1 and c2 swapped give t1 > t2 and the cubic is kept.
    auto onChord = [&](Vec2 c, double* t) {
        const double lengthSquared = Dot(chord, chord);
        if (lengthSquared == 0.0 || Cross(chord, c - m_pen) != 0.0) return false;
        *t = Dot(c - m_pen, chord) / lengthSquared;
        return *t >= 0.0 && *t <= 1.0;
    };
    double t1 = 0.0, t2 = 0.0;
    if (onChord(c1, &t1) && onChord(c2, &t2) && t1 <= t2) {
        LineTo(p);
        return;
    }
    m_current.push_back(Segment::Cubic(m_pen, c1, c2, p));
    m_pen = p;
}

void OutlineBuilder::Close() {
    if (!m_open) return;
    // The closing line is added only when the pen is away from the start, so an already closed
    // path gets no zero-length segment.
    if (m_pen != m_start) m_current.push_back(Segment::Line(m_pen, m_start));
    if (!m_current.empty()) m_outline.contours.push_back(std::move(m_current));
    m_current.clear();
    m_pen = m_start;
    m_open = false;
}

Outline OutlineBuilder::Finish() {
    Close();
    // m_outline is reset so later calls begin a new outline.
    Outline result = std::move(m_outline);
    m_outline = Outline();
    return result;
}

namespace {

void Include(Bounds& b, Vec2 p) {
    // The first point sets both corners; `valid` tells an empty box from one holding only the
    // origin.
    if (!b.valid) {
        b.min = p;
        b.max = p;
        b.valid = true;
        return;
    }
    b.min.x = std::min(b.min.x, p.x);
    b.min.y = std::min(b.min.y, p.y);
    b.max.x = std::max(b.max.x, p.x);
    b.max.y = std::max(b.max.y, p.y);
}

}  // namespace

int CoordinateExtrema(const Segment& s, double Vec2::*axis, double t[2]) {
    const double a = s.from.*axis;
    const double b = s.c1.*axis;
    const double c = s.c2.*axis;
    const double d = s.to.*axis;
    double roots[2];
    int count = 0;
    // A line leaves count at 0; roots at 0 or 1 are dropped because the segment's ends are handled
    // by callers.
    if (s.kind == SegmentKind::kQuadratic) {
        // The derivative divided by 2: (a - 2b + d) t + (b - a).
        count = SolveQuadratic(0.0, a - 2.0 * b + d, b - a, roots);
    } else if (s.kind == SegmentKind::kCubic) {
        // The derivative divided by 3: A t² + B t + C. Where the curve is symmetric, A is
        // rounding noise after any placement, which the solver takes for zero.
        const double A = -a + 3.0 * b - 3.0 * c + d;
        const double B = 2.0 * (a - 2.0 * b + c);
        const double C = b - a;
        count = SolveQuadratic(A, B, C, roots);
    }
    int inside = 0;
    for (int k = 0; k < count; ++k) {
        if (roots[k] > 0.0 && roots[k] < 1.0) t[inside++] = roots[k];
    }
    return inside;
}

void SplitSegment(const Segment& s, double t, Segment* first, Segment* second) {
    const Vec2 middle = s.PointAt(t);
    switch (s.kind) {
        case SegmentKind::kLine:
            *first = Segment::Line(s.from, middle);
            *second = Segment::Line(middle, s.to);
            return;
        case SegmentKind::kQuadratic:
            *first = Segment::Quadratic(s.from, Lerp(s.from, s.c1, t), middle);
            *second = Segment::Quadratic(middle, Lerp(s.c1, s.to, t), s.to);
            return;
        case SegmentKind::kCubic: {
            // The three lerps of the control points, lerped again, meet at the point at t, which
            // both halves share as an end.
            const Vec2 a = Lerp(s.from, s.c1, t);
            const Vec2 b = Lerp(s.c1, s.c2, t);
            const Vec2 c = Lerp(s.c2, s.to, t);
            *first = Segment::Cubic(s.from, a, Lerp(a, b, t), middle);
            *second = Segment::Cubic(middle, Lerp(b, c, t), c, s.to);
            return;
        }
    }
}

Bounds HullBounds(const Segment& s) {
    // Written out rather than looped over Point(k): the union's meeting search takes it for
    // every pair of pieces it halves.
    Bounds b;
    b.min = {std::min(s.from.x, s.to.x), std::min(s.from.y, s.to.y)};
    b.max = {std::max(s.from.x, s.to.x), std::max(s.from.y, s.to.y)};
    if (s.kind != SegmentKind::kLine) {
        // A quadratic uses c1 in place of c2.
        const Vec2 c2 = s.kind == SegmentKind::kCubic ? s.c2 : s.c1;
        b.min = {std::min({b.min.x, s.c1.x, c2.x}), std::min({b.min.y, s.c1.y, c2.y})};
        b.max = {std::max({b.max.x, s.c1.x, c2.x}), std::max({b.max.y, s.c1.y, c2.y})};
    }
    b.valid = true;
    return b;
}

double DistanceToBox(const Bounds& box, Vec2 p) {
    // Each term is zero when p lies within the box on that axis; for box [0,2]×[0,2] and p (5,6),
    // dx = 3, dy = 4, distance 5.
    const double dx = std::max({box.min.x - p.x, 0.0, p.x - box.max.x});
    const double dy = std::max({box.min.y - p.y, 0.0, p.y - box.max.y});
    return std::sqrt(dx * dx + dy * dy);
}

Bounds OutlineBounds(const Outline& outline) {
    // Stays invalid when the outline has no segments.
    Bounds b;
    for (const Contour& contour : outline.contours) {
        for (const Segment& s : contour) {
            Include(b, s.from);
            Include(b, s.to);
            double t[2];
            for (double Vec2::*axis : {&Vec2::x, &Vec2::y}) {
                const int n = CoordinateExtrema(s, axis, t);
                for (int k = 0; k < n; ++k) Include(b, s.PointAt(t[k]));
            }
        }
    }
    return b;
}

Outline TransformOutline(const Outline& outline, Vec2 scale, Vec2 offset) {
    // The scale becomes the affine's diagonal with no shear.
    return TransformOutline(outline, Affine2{scale.x, 0.0, 0.0, scale.y, offset.x, offset.y});
}
