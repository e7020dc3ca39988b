// Error correction of a stored multi-channel field: texels whose channels put points on the
// wrong side of the outline, once interpolated, fall back to the true signed distance in all
// three channels.
#pragma once

#include <vector>

#include "tools/imagegen/field/FieldEncoding.h"
#include "tools/imagegen/field/FieldSignCheck.h"

struct CorrectionSettings {
    int subdivisions = 16;    // sample points per texel square in each direction
    double tolerance = 0.05;  // texels from the outline within which a disagreement is the
                              // edge's own small displacement, not an artefact
    int maxPasses = 16;
    int threads = 1;          // for the sign checks
    long allowedBeyond = -1;  // when not negative, the most points beyond the tolerance that
                              // the corrected field may keep: once more are known to stay
                              // whatever is corrected, checking and correcting stop
};

struct CorrectionReport {
    double tolerance = 0.0;  // the settings' tolerance
    int passes = 0;          // checks run
    int texelsReplaced = 0;  // texels given the true distance
    SignCheck final;         // the check of the field as corrected
};

// Checks the stored field against the exact shape and gives the four texels around every
// point found on the wrong side farther than the tolerance from the outline the code of the
// true distance (trueDistance, at the texel centres) in all three channels, until a check
// finds none or the passes run out, or (with settings.allowedBeyond) until a check finds more
// than that many that no pass can take back (report.final.cutShort).
CorrectionReport CorrectField(EncodedField* field, const Outline& outline,
                              const std::vector<double>& trueDistance,
                              const CorrectionSettings& settings);
