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
    long lasting = 0;  // of `beyond`, points that the corrected field (SignCheckLimit) shows on
                       // the same wrong side: no correction of texels takes them back
    bool cutShort = false;  // `lasting` passed the limit: the rows after that block were only
                            // counted, and `beyond` and `farthest` hold the lasting points of
                            // the rows measured, the other points being left unmeasured
};

// Lets a check stop measuring distances once the field is known to keep too many points on the
// wrong side. A point beyond the tolerance has its four texels given their true distance by the
// correction; if the field that holds the true distance in every texel still shows it on the
// wrong side, it stays there through every later pass.
struct SignCheckLimit {
    const FieldTexels* corrected = nullptr;  // every texel's true distance, as the codes hold it
    long allowed = 0;  // lasting points beyond which the check stops measuring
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
// the result does not depend on how many. With a limit, rows are scanned in fixed blocks from
// the top, measuring at first only the points that stay on the wrong side in the corrected
// field; after the block in which those beyond the tolerance exceed limit->allowed the
// remaining rows are only counted (cutShort). A check that never gets there measures the other
// points afterwards and gives the same result as one without a limit.
SignCheck CheckFieldSigns(const FieldTexels& field, const Outline& outline,
                          const std::vector<double>& trueDistance, int subdivisions,
                          double tolerance, int threads = 1, const SignCheckLimit* limit = nullptr);
