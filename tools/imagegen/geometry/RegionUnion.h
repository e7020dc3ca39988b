// The boundary of the union of painted regions: one clean outline for the field.
#pragma once

#include <string>
#include <vector>

#include "tools/imagegen/geometry/Outline.h"

// The outline of the union of the regions that `fills` paint, each under its own fill rule.
// Every segment of the result separates the union from its outside, with the union on the side
// where Cross(direction, p - curve point) > 0; edges inside or outside the region (overlaps,
// shared edges of touching pieces, contours that opposite windings of different fills would
// cancel) are gone. Curves stay lines, quadratics and cubics, split where they meet other
// curves; a contour that nothing cuts comes back as it was, from the same start (reversed if it
// ran the other way round), and contours keep the order of the input. Meeting points are found
// to rounding; points within 1e-7 of the drawing's size of each other become one (up to 1e-5
// where slivers between nearly tangent curves would otherwise keep the contours from closing).
// Returns false with the reason in *error when the pieces still cannot be joined into closed
// contours; a single fill whose contours meet nowhere is then returned unchanged instead.
bool UnionOfFills(const std::vector<FilledOutline>& fills, Outline* result, std::string* error);

// The same, for callers that treat a failure as an empty shape: the outline of the union, or an
// empty outline where the union cannot be built.
Outline UnionOfFills(const std::vector<FilledOutline>& fills);
