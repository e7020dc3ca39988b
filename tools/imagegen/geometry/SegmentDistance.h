// Exact distance from a point to a line segment or a quadratic or cubic Bézier segment.
#pragma once

#include "tools/imagegen/geometry/Outline.h"

struct ClosestPoint {
    double distance = 0.0;
    double t = 0.0;  // parameter of the closest point on the segment
};

// The closest point of the segment to p. For a quadratic this solves the cubic
// (B(t) - p) · B'(t) = 0 in closed form, polishes its roots with Newton steps and compares
// them with both end points. For a cubic, Newton's method on (B(t) - p) · B'(t) runs from
// evenly spaced starting parameters.
ClosestPoint ClosestPointOnSegment(const Segment& segment, Vec2 p);

// How far the segment can stray from its chord (from `from` to `to`): the largest distance of a
// control point from the chord, since the curve lies within the control points' hull.
double ChordBulge(const Segment& segment);

// A lower bound of the distance from p to the segment, much cheaper than the distance itself
// for curves: the distance to the chord less the bulge (ChordBulge of the segment), less a
// margin far above the rounding of either.
double DistanceLowerBound(const Segment& segment, double bulge, Vec2 p);
