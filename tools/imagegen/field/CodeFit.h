// Fitting a multi-channel field's 8-bit codes so that the interpolated median stays on the
// outline.
#pragma once

#include "tools/imagegen/field/FieldEncoding.h"
#include "tools/imagegen/geometry/Outline.h"

struct CodeFitReport {
    int points = 0;          // points of the outline looked at
    int codesChanged = 0;    // codes moved away from the nearest one
    double rmsBefore = 0.0;  // interpolated median at the points, texels, root mean square
    double rmsAfter = 0.0;
};

// How far FitCodesToOutline may move a code from the nearest one: 8 steps of 2 × spread / 255.
constexpr int kMaxCodeSteps = 8;
// FitCodesToOutline looks at no more points than this many per texel of the field: a long
// outline (many thin shapes in a small image) is sampled more sparsely, which bounds the fit's
// time by the field's size.
constexpr int kMostFitPointsPerTexel = 4;
// FitCodesToOutline gives each thread at least this many texels to fit.
constexpr int kFitTexelsPerThread = 8192;

// The nearest codes, interpolated, put the median off the outline in two ways that do not
// cancel along an edge. Rounding moves a straight edge as a whole where the texels along it
// share one distance (as along a horizontal or vertical edge), by up to half a step. And
// between texel centres bilinear interpolation exceeds a curving distance by
// (1/2) [fx (1 - fx) ∂²f/∂x² + fy (1 - fy) ∂²f/∂y²], up to 1/(8 R) at a bend of radius R and
// always towards its inner side, so a magnified curve comes out as flat facets inside it.
// This moves the codes of the texels next to the outline by up to `maxSteps` from the nearest
// one (one channel, or all three together, since where two channels carry the same edge the
// median moves only when both do), one texel at a time while that lowers the sum of squares
// of the interpolated median at points spaced `spacing` texels along the outline (or farther
// apart, to keep within kMostFitPointsPerTexel). It visits the texels in a fixed order, row by
// row from the top, so the result is reproducible; with more than one thread, rows are
// worked on side by side, each texel waiting until every texel whose codes it reads has been
// visited as in the one-thread order, so the result does not depend on the thread count.
// Rows are shared only where each thread gets minTexelsPerThread texels to fit: waiting at
// every texel costs more than it saves for fewer.
CodeFitReport FitCodesToOutline(EncodedField* encoded, const Outline& outline, double spacing,
                                int maxSteps = kMaxCodeSteps, int threads = 1,
                                int minTexelsPerThread = kFitTexelsPerThread);
