// Approximation of an outline by straight directed edges.
#pragma once

#include <vector>

#include "tools/imagegen/geometry/Outline.h"

// Curves are flattened to within this many cells of the grid being filled; the area this
// can miss in a cell stays far below one 8-bit step (1/255).
constexpr double kFlattenTolerance = 1e-4;

struct Edge {
    Vec2 a;
    Vec2 b;
};

// Replaces every curve by a polyline whose points lie on the curve and which departs from
// the curve by at most `tolerance` (in the outline's units); lines are kept as they are. The
// edges keep the contours' direction, so winding numbers are preserved.
std::vector<Edge> FlattenOutline(const Outline& outline, double tolerance);

// How many equal parameter steps keep a curve within `tolerance` of its chords.
int CurveSubdivisions(const Segment& curve, double tolerance);

// Points every `step` texels (or closer) along every segment of the outline.
std::vector<Vec2> OutlineSamples(const Outline& outline, double step);
