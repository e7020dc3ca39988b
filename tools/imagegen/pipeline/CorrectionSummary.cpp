#include "tools/imagegen/pipeline/CorrectionSummary.h"

#include <cstdio>

CorrectionSummary SummarizeCorrection(const CorrectionReport& report) {
    CorrectionSummary summary;
    const SignCheck& check = report.final;
    if (check.disagreements == 0 && check.atImageEdge == 0) return summary;
    char text[768];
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
    if (check.atImageEdge > 0) {
        // The field repeats its outermost texels over the half texel along the image's edge,
        // so an edge of the art inside that band shows up to half a texel out, whatever the
        // codes: said, but not a failure.
        std::snprintf(text, sizeof text,
                      "%s%ld sampled points within half a texel of the image's edge lie on the "
                      "wrong side: the art has an edge there, which the field, repeating its "
                      "outermost texels, shows up to half a texel out",
                      check.disagreements > 0 ? "; " : "", check.atImageEdge);
        if (check.disagreements == 0) summary.message.clear();
        summary.message += text;
    }
    return summary;
}
