#include "tools/imagegen/pipeline/CorrectionSummary.h"

#include <cstdio>

CorrectionSummary SummarizeCorrection(const CorrectionReport& report) {
    CorrectionSummary summary;
    const SignCheck& check = report.final;
    if (check.disagreements == 0) return summary;
    char text[512];
    if (check.beyond.empty()) {
        std::snprintf(text, sizeof text,
                      "%ld of %ld sampled points lie on the wrong side of the outline, all within "
                      "%g texels of it (the farthest %.3g texels)",
                      check.disagreements, check.samples, report.tolerance, check.farthest);
    } else {
        summary.failed = true;
        std::snprintf(text, sizeof text,
                      "the field puts %ld of %ld sampled points on the wrong side of the outline, "
                      "%zu of them farther than %g texels from it (the farthest %.3g texels, at "
                      "texel point %.3f, %.3f), after %d correction passes that gave %d texels "
                      "their true distance: the shape has detail finer than the texels can hold",
                      check.disagreements, check.samples, check.beyond.size(), report.tolerance,
                      check.farthest, check.farthestAt.x, check.farthestAt.y, report.passes,
                      report.texelsReplaced);
    }
    summary.message = text;
    return summary;
}
