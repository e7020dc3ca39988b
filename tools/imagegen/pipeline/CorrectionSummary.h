// What the field's correction left on the wrong side of the outline, told to the user.
#pragma once

#include <string>

#include "tools/imagegen/field/FieldCorrection.h"
#include "tools/imagegen/geometry/Outline.h"

// The share of the sample points near the outline (within 3/16 texel, three pixels of a 16×
// rendering) that may lie on the wrong side farther than the tolerance before a run fails.
constexpr double kMaxFarWrongShare = 0.01;

struct CorrectionSummary {
    bool failed = false;  // too many points remain on the wrong side beyond the tolerance
    std::string message;  // empty when no sampled point is on the wrong side
};

// The most points beyond the tolerance that a field of `outline` may keep without failing (the
// largest count that is not more than kMaxFarWrongShare of the sample points near the outline),
// for CorrectionSettings::allowedBeyond.
long AllowedFarWrongPoints(const Outline& outline);

// Says how many sampled points the corrected field still puts on the wrong side of `outline`
// and how far from it they lie. Those within the tolerance are the edge's own small
// displacement and only noted. Those beyond it are detail finer than the texels can hold (a
// gap or a strip narrower than a texel, a cusp): a few show as small notches at high
// magnification and are noted; more than kMaxFarWrongShare of the points near the outline
// misdraw the shape, and the summary fails; so does a check cut short once more than that many
// were known to stay whatever the correction did.
CorrectionSummary SummarizeCorrection(const CorrectionReport& report, const Outline& outline);
