/*
 * Compares two coverage images pixel by pixel, and averages a magnified coverage image down to
 * texel size. The caller reduces the 16× reference with ReduceCoverage before passing it to
 * CompareCoverage.
 */
#include "tools/imagegen/dfsvgmeasure/CoverageComparison.h"

#include <cmath>

CoverageError CompareCoverage(const std::vector<double>& shown,
                              const std::vector<double>& reference,
                              const std::vector<uint8_t>& measured) {
    CoverageError e;
    if (shown.size() != reference.size()) return e;
    // When the sizes disagree, the zeroed result is returned, so pixels stays 0.
    if (!measured.empty() && measured.size() != shown.size()) return e;
    double sum = 0.0;
    long off = 0;
    for (size_t k = 0; k < shown.size(); ++k) {
        if (!measured.empty() && !measured[k]) continue;
        const double d = std::fabs(shown[k] - reference[k]);
        sum += d;
        // The bool adds 1 only when d is strictly above 0.25, so a difference of exactly 0.25 does
        // not count.
        off += d > kCoverageOffBy;
        ++e.pixels;
    }
    // If no pixel was measured, both figures stay 0 and nothing is divided by zero.
    if (e.pixels > 0) {
        e.meanAbsolute = sum / e.pixels;
        e.offShare = static_cast<double>(off) / e.pixels;
    }
    return e;
}

std::vector<double> ReduceCoverage(const std::vector<double>& magnified, int width, int height,
                                   int factor) {
    std::vector<double> texels(static_cast<size_t>(width) * height, 0.0);
    const size_t magnifiedWidth = static_cast<size_t>(width) * factor;
    for (size_t y = 0; y < static_cast<size_t>(height) * factor; ++y) {
        for (size_t x = 0; x < magnifiedWidth; ++x) {
            // Integer division picks the texel. At factor 16, magnified pixel (35, 20) adds into
            // texel (2, 1).
            texels[(y / factor) * width + x / factor] += magnified[y * magnifiedWidth + x];
        }
    }
    // Each texel has received factor² pixels, which is 256 at factor 16. Dividing by that turns
    // the sum into their mean.
    for (double& t : texels) t /= static_cast<double>(factor) * factor;
    return texels;
}
