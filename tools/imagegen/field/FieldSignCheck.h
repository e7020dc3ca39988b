// Whether the median of a decoded field, interpolated as the distance-field pass does it,
// puts points on the right side of the outline: the field held against the exact shape.
#pragma once

#include <vector>

#include "tools/imagegen/field/FieldTexels.h"
#include "tools/imagegen/geometry/Outline.h"

// A point where the field's median and the exact winding number disagree.
struct SignError {
    Vec2 point;          // texel coordinates
    int texels[4] = {};  // indices of the four texels blended there
};

struct SignCheck {
    long samples = 0;        // points looked at
    long disagreements = 0;  // of them, on the wrong side of the outline
    long atImageEdge = 0;    // wrong-side points within half a texel of the image's edge, not
                             // counted above: the field repeats its outermost texels there, so
                             // no codes can move an edge that crosses that band
    double farthest = 0.0;   // largest distance of such a point from the outline, texels
    Vec2 farthestAt;         // where that point lies
    std::vector<SignError> beyond;  // the disagreements farther than the tolerance
};

// Samples every texel square of the field at subdivisions × subdivisions points and compares
// the sign of the interpolated median with the exact winding number of the outline there;
// points within `tolerance` texels of the outline are counted but not listed, and those in the
// half texel along the image's edge are counted apart. Squares whose
// texel lies farther than one texel from the outline are decided by the field's Lipschitz
// bound instead of a winding number for every point. Where the channels' values at the corners
// of the square between four texel centres bound the interpolated median away from zero, its
// sign is known there without interpolating; squares wholly on one side whose four such
// squares all show that side are counted unsampled. Rows are shared among `threads` threads;
// the result does not depend on how many.
SignCheck CheckFieldSigns(const FieldTexels& field, const Outline& outline,
                          const std::vector<double>& trueDistance, int subdivisions,
                          double tolerance, int threads = 1);
