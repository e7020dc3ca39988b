/*
 * Samples the distance-field pass's DistanceFieldCoverage once per magnified pixel. Each sample is
 * taken at the pixel's centre, expressed in texel coordinates.
 */
#include "tools/imagegen/dfsvgmeasure/MagnifiedField.h"

#include "tools/imagegen/reference/DistanceFieldPass.h"

std::vector<double> MagnifiedFieldCoverage(const FieldTexels& field, int factor) {
    const int width = field.width * factor;
    const int height = field.height * factor;
    const double step = 1.0 / factor;
    std::vector<double> coverage(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            coverage[static_cast<size_t>(y) * width + x] =
                DistanceFieldCoverage(field, {(x + 0.5) * step, (y + 0.5) * step}, step);
        }
    }
    return coverage;
}
