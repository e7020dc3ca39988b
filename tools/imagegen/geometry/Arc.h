// Elliptical arcs given as SVG gives them (by their end points), in centre form, and as cubic
// Bézier curves that stay within a chosen distance of them.
#pragma once

#include <vector>

#include "tools/imagegen/geometry/Outline.h"
#include "tools/imagegen/geometry/Vec2.h"

// The points centre + R(rotation) (rx cos θ, ry sin θ) for θ from `start` to `start + sweep`
// (radians; a positive sweep runs from +x towards +y).
struct CentreArc {
    Vec2 centre;
    double rx = 0.0;
    double ry = 0.0;
    double rotation = 0.0;
    double start = 0.0;
    double sweep = 0.0;

    Vec2 PointAt(double theta) const;
};

// What an arc command draws: nothing (its ends coincide), a straight line (a radius is zero)
// or an arc.
enum class ArcShape { kNothing, kLine, kArc };

// SVG's conversion from end points to centre form: the radii taken as absolute values and
// scaled up uniformly when no ellipse of the given size reaches from `from` to `to`; of the
// two candidate ellipses and their two arcs, `largeArc` picks the arc of more than 180
// degrees and `sweep` the one that runs in the positive-angle direction.
ArcShape ArcFromEndpoints(Vec2 from, double rx, double ry, double rotationDegrees, bool largeArc,
                          bool sweep, Vec2 to, CentreArc* arc);

// The largest distance between the unit circle and the cubic Bézier curve that SVG renderers
// and font tools use for an arc of `angle` radians (handles of length 4/3 tan(angle / 4)),
// with a small margin over the sampled maximum.
double UnitArcCubicError(double angle);

// The arc as cubic curves, appended to *out in order, each within `tolerance` of the true arc
// (in the arc's own units). The pieces span equal angles of at most 90 degrees.
void AppendArcCubics(const CentreArc& arc, double tolerance, std::vector<Segment>* out);
