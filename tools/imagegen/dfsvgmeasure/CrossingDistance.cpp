/*
 * Locates the 0.5 crossings of a coverage image, first along every row and then along every
 * column. Each crossing then stamps its distance onto the pixels near it, and each pixel keeps the
 * smallest distance it receives.
 */
#include "tools/imagegen/dfsvgmeasure/CrossingDistance.h"

#include <algorithm>
#include <cmath>

namespace {

// Where the coverage passes 0.5 between neighbours a (at 0) and b (at 1), or -1 when it does
// not.
double CrossingBetween(double a, double b) {
    // Both neighbours on the same side means no crossing. This also keeps the division below from
    // seeing b equal to a. For example, a = 0.2 and b = 0.8 give 0.5, halfway between the two
    // centres.
    if ((a < 0.5) == (b < 0.5)) return -1.0;
    return (0.5 - a) / (b - a);
}

}  // namespace

std::vector<Vec2> CoverageCrossings(const std::vector<double>& coverage, int width, int height) {
    std::vector<Vec2> crossings;
    auto at = [&](int x, int y) { return coverage[static_cast<size_t>(y) * width + x]; };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x + 1 < width; ++x) {
            const double t = CrossingBetween(at(x, y), at(x + 1, y));
            // Pixel x has its centre at x + 0.5, so the crossing lies t beyond it toward x + 1.
            if (t >= 0.0) crossings.push_back({x + 0.5 + t, y + 0.5});
        }
    }
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y + 1 < height; ++y) {
            const double t = CrossingBetween(at(x, y), at(x, y + 1));
            if (t >= 0.0) crossings.push_back({x + 0.5, y + 0.5 + t});
        }
    }
    return crossings;
}

std::vector<double> CrossingDistance(const std::vector<double>& coverage, int width, int height,
                                     double limit) {
    // limit + 1 marks the pixels that no crossing reaches.
    std::vector<double> distance(static_cast<size_t>(width) * height, limit + 1.0);
    // Each crossing stamps the pixels whose centres lie within `limit` of it.
    for (const Vec2& c : CoverageCrossings(coverage, width, height)) {
        // Pixel i has its centre at i + 0.5, so the box covers c.x − 0.5 ± limit. For c.x = 10.3
        // and limit 3, the columns run from 6 to 13.
        const int x0 = std::max(0, static_cast<int>(std::floor(c.x - 0.5 - limit)));
        const int x1 = std::min(width - 1, static_cast<int>(std::ceil(c.x - 0.5 + limit)));
        const int y0 = std::max(0, static_cast<int>(std::floor(c.y - 0.5 - limit)));
        const int y1 = std::min(height - 1, static_cast<int>(std::ceil(c.y - 0.5 + limit)));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const double d = Length(Vec2{x + 0.5, y + 0.5} - c);
                double& slot = distance[static_cast<size_t>(y) * width + x];
                // The box is square, so its corners can lie farther than limit and are skipped.
                if (d <= limit && d < slot) slot = d;
            }
        }
    }
    return distance;
}
