/*
 * Measures how much an 8-bit encoding with a given spread distorts the distance at points on the
 * exact outline. Each texel distance is encoded and decoded, and a clamp flag is kept where the
 * byte hit either end. Both fields are then interpolated bilinearly at each sample. Since the true
 * distance there is zero, the interpolated decoded value is itself the error.
 */
#include "tools/imagegen/reference/SpreadMeasurement.h"

#include <algorithm>
#include <cmath>

#include "tools/imagegen/field/DistanceField.h"
#include "tools/imagegen/field/TexelSampler.h"
#include "tools/imagegen/geometry/Flatten.h"

SpreadError MeasureSpread(const std::vector<Vec2>& samples, const std::vector<double>& distance,
                          int width, int height, double spread) {
    std::vector<double> decoded(distance.size());
    std::vector<double> clamped(distance.size());
    for (size_t k = 0; k < distance.size(); ++k) {
        // A spread of zero or less bypasses encoding and measures the exact distances.
        if (spread > 0.0) {
            const uint8_t byte = EncodeDistance(distance[k], spread);
            decoded[k] = DecodeDistance(byte, spread);
            // Byte 0 or 255 means the distance was cut off at the spread.
            clamped[k] = byte == 0 || byte == 255 ? 1.0 : 0.0;
        } else {
            decoded[k] = distance[k];
            clamped[k] = 0.0;
        }
    }
    SpreadError result;
    result.spread = spread;
    double sumSquares = 0.0;
    double sumAddedSquares = 0.0;
    int clampedSamples = 0;
    for (Vec2 p : samples) {
        const BilinearSample s = SampleBilinear(decoded, width, height, p);
        const double added = std::fabs(s.value - SampleBilinear(distance, width, height, p).value);
        result.maxAdded = std::max(result.maxAdded, added);
        sumAddedSquares += added * added;
        const BilinearSample c = SampleBilinear(clamped, width, height, p);
        const double error = std::fabs(s.value);
        result.maxError = std::max(result.maxError, error);
        sumSquares += error * error;
        // A sample counts once if any of its four blended texels carries the clamp flag.
        if (c.corners[0] + c.corners[1] + c.corners[2] + c.corners[3] > 0.0) ++clampedSamples;
    }
    result.samples = static_cast<int>(samples.size());
    // With no samples, the RMS values and the share stay 0 instead of dividing by zero.
    if (!samples.empty()) {
        result.rmsError = std::sqrt(sumSquares / samples.size());
        result.rmsAdded = std::sqrt(sumAddedSquares / samples.size());
        result.clampedShare = static_cast<double>(clampedSamples) / samples.size();
    }
    return result;
}
