// What the field's correction left on the wrong side of the outline, told to the user.
#pragma once

#include <string>

#include "tools/imagegen/field/FieldCorrection.h"

struct CorrectionSummary {
    bool failed = false;  // points remain on the wrong side farther than the tolerance
    std::string message;  // empty when no sampled point is on the wrong side
};

// Says how many sampled points the corrected field still puts on the wrong side of the outline
// and how far from it they lie. Those within the tolerance are the edge's own small
// displacement and only noted; any beyond it is an artefact the correction could not mend
// (such as a gap or a strip narrower than the texels can hold), and the summary fails.
CorrectionSummary SummarizeCorrection(const CorrectionReport& report);
