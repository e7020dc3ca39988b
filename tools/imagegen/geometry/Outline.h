// A filled shape described by closed contours of straight, quadratic and cubic Bézier segments.
#pragma once

#include <vector>

#include "tools/imagegen/geometry/Vec2.h"

enum class SegmentKind { kLine, kQuadratic, kCubic };

// One piece of a contour from `from` to `to`: a straight line, the quadratic Bézier curve with
// control point c1, or the cubic Bézier curve with control points c1 and c2. Control points a
// segment does not use are unused.
struct Segment {
    SegmentKind kind = SegmentKind::kLine;
    Vec2 from;
    Vec2 c1;
    Vec2 c2;
    Vec2 to;

    static Segment Line(Vec2 a, Vec2 b) { return {SegmentKind::kLine, a, a, b, b}; }
    static Segment Quadratic(Vec2 a, Vec2 c, Vec2 b) {
        return {SegmentKind::kQuadratic, a, c, c, b};
    }
    static Segment Cubic(Vec2 a, Vec2 c1, Vec2 c2, Vec2 b) {
        return {SegmentKind::kCubic, a, c1, c2, b};
    }

    bool IsLine() const { return kind == SegmentKind::kLine; }
    Vec2 PointAt(double t) const;
    // First derivative with respect to t.
    Vec2 TangentAt(double t) const;
    // Second derivative with respect to t.
    Vec2 SecondDerivativeAt(double t) const;
    // The direction in which the segment leaves `from` and arrives at `to` (not normalised),
    // taken from the next distinct control point where the derivative vanishes at an end.
    Vec2 StartDirection() const;
    Vec2 EndDirection() const;
    // The segment's defining points in order: 2 for a line, 3 or 4 for curves.
    int PointCount() const;
    Vec2 Point(int k) const;
};

// A closed loop: each segment starts where the one before it ends, and the last ends where the
// first starts.
using Contour = std::vector<Segment>;

// The shape is the set of points whose winding number over all contours is nonzero.
struct Outline {
    std::vector<Contour> contours;

    bool Empty() const;
};

// Which points a set of contours fills: those of nonzero winding number, or those of odd.
enum class FillRule { kNonZero, kEvenOdd };

// One painted region: contours filled by their own rule.
struct FilledOutline {
    Outline outline;
    FillRule rule = FillRule::kNonZero;
};

struct Bounds {
    Vec2 min;
    Vec2 max;
    bool valid = false;

    double Width() const { return max.x - min.x; }
    double Height() const { return max.y - min.y; }
};

// Builds contours from pen moves; every contour is closed with a straight line if its last
// point differs from its first. Degenerate segments (zero length) are dropped.
class OutlineBuilder {
public:
    void MoveTo(Vec2 p);
    void LineTo(Vec2 p);
    void QuadTo(Vec2 control, Vec2 p);
    void CubicTo(Vec2 c1, Vec2 c2, Vec2 p);
    void Close();
    // Closes any open contour and hands over the outline built so far.
    Outline Finish();

private:
    Outline m_outline;
    Contour m_current;
    Vec2 m_start;
    Vec2 m_pen;
    bool m_open = false;
};

// Parameters inside (0, 1) at which coordinate `axis` (&Vec2::x or &Vec2::y) of the segment
// has an extremum, in no particular order; returns how many (at most 2).
int CoordinateExtrema(const Segment& s, double Vec2::*axis, double t[2]);

// The two pieces of the segment before and after parameter t, of the same kind (de Casteljau).
void SplitSegment(const Segment& s, double t, Segment* first, Segment* second);

// The box of the segment's defining points, which encloses the curve.
Bounds HullBounds(const Segment& s);

// The distance from p to the nearest point of the box (0 inside it): no point of a segment
// inside the box is nearer.
double DistanceToBox(const Bounds& box, Vec2 p);

// The exact extent of the curves (not of their control points).
Bounds OutlineBounds(const Outline& outline);

// Each point p becomes (scale.x * p.x + offset.x, scale.y * p.y + offset.y). A negative scale
// mirrors the shape; the fill is unchanged since the nonzero rule ignores orientation.
Outline TransformOutline(const Outline& outline, Vec2 scale, Vec2 offset);
