#include "tools/imagegen/pipeline/CorrectionSummary.h"

#include <cstdio>

#include "tools/imagegen/geometry/Flatten.h"
#include "tools/imagegen/pipeline/ImageAssets.h"

namespace {

// The length of the outline inside the image, in texels, from its flattened edges (an edge
// counts when its middle lies in the image).
double LengthInImage(const Outline& outline) {
    double length = 0.0;
    for (const Edge& e : FlattenOutline(outline, 1e-2)) {
        const Vec2 middle = (e.a + e.b) * 0.5;
        if (middle.x >= 0.0 && middle.y >= 0.0 && middle.x <= kImageWidth &&
            middle.y <= kImageHeight) {
            length += Length(e.b - e.a);
        }
    }
    return length;
}

// The sample points (16 × 16 per texel) within 3/16 texel of the outline, on both sides: its
// length times the band's width times the points per square texel.
double PointsNearOutline(const Outline& outline) {
    return LengthInImage(outline) * (6.0 / 16.0) * 256.0;
}

// Whether `count` points beyond the tolerance are too many for `nearOutline` points near it.
bool TooManyFarWrong(long count, double nearOutline) {
    const double share = nearOutline > 0.0 ? count / nearOutline : 1.0;
    return share > kMaxFarWrongShare;
}

}  // namespace

long AllowedFarWrongPoints(const Outline& outline) {
    const double nearOutline = PointsNearOutline(outline);
    if (TooManyFarWrong(1, nearOutline)) return 0;
    // The share grows with the count, so the allowed count sits where the test turns; the
    // estimate is moved onto it by the test itself, so that the two cannot disagree.
    long allowed = static_cast<long>(kMaxFarWrongShare * nearOutline);
    while (allowed > 0 && TooManyFarWrong(allowed, nearOutline)) --allowed;
    while (!TooManyFarWrong(allowed + 1, nearOutline)) ++allowed;
    return allowed;
}

CorrectionSummary SummarizeCorrection(const CorrectionReport& report, const Outline& outline) {
    CorrectionSummary summary;
    const SignCheck& check = report.final;
    if (check.disagreements == 0 && check.atImageEdge == 0) return summary;
    char text[768];
    if (check.cutShort) {
        // The check stopped measuring once the points that stay were too many: what it found
        // is a lower bound, and the field fails whatever further passes would have done.
        summary.failed = true;
        std::snprintf(text, sizeof text,
                      "the field puts %ld of %ld sampled points on the wrong side of the outline, "
                      "%ld or more of them farther than %g texels from it that stay there with "
                      "every texel at its true distance (of those measured, the farthest %.3g "
                      "texels, at texel point %.3f, %.3f), found after %d correction pass%s that "
                      "gave %d texels their true distance: more than the %ld (1%% of the points "
                      "within 3/16 texel of the outline) allowed, so the shape has detail finer "
                      "than the texels can hold",
                      check.disagreements, check.samples, check.lasting, report.tolerance,
                      check.farthest, check.farthestAt.x, check.farthestAt.y, report.passes,
                      report.passes == 1 ? "" : "es", report.texelsReplaced,
                      AllowedFarWrongPoints(outline));
    } else if (check.beyond.empty()) {
        std::snprintf(text, sizeof text,
                      "%ld of %ld sampled points lie on the wrong side of the outline, all within "
                      "%g texels of it (the farthest %.3g texels)",
                      check.disagreements, check.samples, report.tolerance, check.farthest);
    } else {
        const double nearOutline = PointsNearOutline(outline);
        const double share = nearOutline > 0.0 ? check.beyond.size() / nearOutline : 1.0;
        summary.failed = TooManyFarWrong(static_cast<long>(check.beyond.size()), nearOutline);
        std::snprintf(text, sizeof text,
                      "the field puts %ld of %ld sampled points on the wrong side of the outline, "
                      "%zu of them farther than %g texels from it (the farthest %.3g texels, at "
                      "texel point %.3f, %.3f) after %d correction pass%s that gave %d texels "
                      "their true distance: %.2f%% of the points within 3/16 texel of the "
                      "outline, %s",
                      check.disagreements, check.samples, check.beyond.size(), report.tolerance,
                      check.farthest, check.farthestAt.x, check.farthestAt.y, report.passes,
                      report.passes == 1 ? "" : "es", report.texelsReplaced, 100.0 * share,
                      summary.failed ? "more than the 1% allowed: the shape has detail finer than "
                                       "the texels can hold"
                                     : "where detail finer than a texel shows as small notches "
                                       "at high magnification");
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
