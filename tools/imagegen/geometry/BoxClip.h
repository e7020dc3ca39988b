// Cutting an outline to an axis-aligned box, curves kept as curves.
#pragma once

#include "tools/imagegen/geometry/Outline.h"

// The part of each contour inside `box`: every segment is split where it crosses the box's
// edges, the pieces outside are dropped, and the ends left open are joined along the edges.
// For every point inside the box the winding number is the same as before, so the region that
// either fill rule fills is the old one cut to the box.
Outline ClipOutlineToBox(const Outline& outline, const Bounds& box);
