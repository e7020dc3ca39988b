#include "tools/imagegen/field/FieldCorrection.h"

#include "tools/imagegen/field/DistanceField.h"

CorrectionReport CorrectField(EncodedField* field, const Outline& outline,
                              const std::vector<double>& trueDistance,
                              const CorrectionSettings& settings) {
    CorrectionReport report;
    report.tolerance = settings.tolerance;
    std::vector<bool> replaced(trueDistance.size(), false);
    for (;;) {
        report.final = CheckFieldSigns(DecodeField(*field), outline, trueDistance,
                                       settings.subdivisions, settings.tolerance, settings.threads);
        ++report.passes;
        if (report.final.beyond.empty() || report.passes > settings.maxPasses) break;
        int changed = 0;
        for (const SignError& e : report.final.beyond) {
            for (int texel : e.texels) {
                if (replaced[texel]) continue;
                replaced[texel] = true;
                ++changed;
                for (std::vector<uint8_t>& channel : field->channel) {
                    channel[texel] = EncodeDistance(trueDistance[texel], field->spread);
                }
            }
        }
        report.texelsReplaced += changed;
        // Every texel around the remaining errors already holds the true distance: what is
        // left is the single-channel field's own error there.
        if (changed == 0) break;
    }
    return report;
}
