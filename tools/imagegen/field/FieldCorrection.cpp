#include "tools/imagegen/field/FieldCorrection.h"

#include "tools/imagegen/field/DistanceField.h"

CorrectionReport CorrectField(EncodedField* field, const Outline& outline,
                              const std::vector<double>& trueDistance,
                              const CorrectionSettings& settings) {
    CorrectionReport report;
    report.tolerance = settings.tolerance;
    std::vector<bool> replaced(trueDistance.size(), false);
    // The field as it would be with every texel corrected, which tells the points that no pass
    // takes back.
    FieldTexels corrected;
    SignCheckLimit limit;
    if (settings.allowedBeyond >= 0) {
        EncodedField all = *field;
        for (std::vector<uint8_t>& channel : all.channel) {
            for (size_t k = 0; k < channel.size(); ++k) {
                channel[k] = EncodeDistance(trueDistance[k], field->spread);
            }
        }
        corrected = DecodeField(all);
        limit.corrected = &corrected;
        limit.allowed = settings.allowedBeyond;
    }
    for (;;) {
        report.final = CheckFieldSigns(DecodeField(*field), outline, trueDistance,
                                       settings.subdivisions, settings.tolerance, settings.threads,
                                       settings.allowedBeyond >= 0 ? &limit : nullptr);
        ++report.passes;
        if (report.final.beyond.empty() || report.final.cutShort ||
            report.passes > settings.maxPasses) {
            break;
        }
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
