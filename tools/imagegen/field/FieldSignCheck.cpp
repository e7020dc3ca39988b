#include "tools/imagegen/field/FieldSignCheck.h"

#include <algorithm>
#include <cmath>

#include "tools/imagegen/field/DistanceField.h"
#include "tools/imagegen/geometry/Winding.h"

SignCheck CheckFieldSigns(const FieldTexels& field, const Outline& outline,
                          const std::vector<double>& trueDistance, int subdivisions,
                          double tolerance) {
    SignCheck check;
    const int n = std::max(1, subdivisions);
    const CurveDistance curves(outline);
    const WindingIndex winding(outline);
    // Every point of a texel square lies within √2 / 2 of the texel's centre.
    constexpr double kHalfDiagonal = 0.70710678118654752;
    for (int j = 0; j < field.height; ++j) {
        for (int b = 0; b < n; ++b) {
            const double y = j + (b + 0.5) / n;
            const ScanlineCrossings line = winding.Scanline(y);
            for (int i = 0; i < field.width; ++i) {
                const double centre = trueDistance[static_cast<size_t>(j) * field.width + i];
                const bool decided = std::fabs(centre) > kHalfDiagonal;
                for (int a = 0; a < n; ++a) {
                    const Vec2 p{i + (a + 0.5) / n, y};
                    const ChannelSample sample = SampleChannels(field, p);
                    const bool shownInside =
                        MedianOfThree(sample.value[0], sample.value[1], sample.value[2]) >= 0.0;
                    const bool inside = decided ? centre > 0.0 : line.At(p.x) != 0;
                    ++check.samples;
                    if (shownInside == inside) continue;
                    ++check.disagreements;
                    const double distance = curves.At(p);
                    if (distance > check.farthest) {
                        check.farthest = distance;
                        check.farthestAt = p;
                    }
                    if (distance > tolerance) {
                        SignError e;
                        e.point = p;
                        e.distance = distance;
                        std::copy(sample.texels, sample.texels + 4, e.texels);
                        check.beyond.push_back(e);
                    }
                }
            }
        }
    }
    return check;
}
