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
