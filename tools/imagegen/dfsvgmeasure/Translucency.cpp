/*
 * Flags the partly covered pixels and uses a summed-area table to find the centres of 5 × 5
 * squares made up entirely of such pixels. A second table over those centres widens them by
 * kTranslucentMargin to form the mask.
 */
#include "tools/imagegen/dfsvgmeasure/Translucency.h"

#include <algorithm>
#include <cstddef>

namespace {

// Summed-area table of `flags` (width × height), one row and one column of zeros in front.
class SquareCounter {
public:
    SquareCounter(const std::vector<uint8_t>& flags, int width, int height)
        : width_(width), height_(height), sums_(static_cast<size_t>(width + 1) * (height + 1), 0) {
        for (int y = 0; y < height; ++y) {
            int64_t row = 0;
            for (int x = 0; x < width; ++x) {
                row += flags[static_cast<size_t>(y) * width + x];
                // Each entry is the total of the column above it plus this row's running sum. That
                // makes it the inclusive sum of the rectangle from the origin.
                sums_[Index(x + 1, y + 1)] = sums_[Index(x + 1, y)] + row;
            }
        }
    }

    // How many flags are set in the square of half side r around (x, y), clipped to the grid.
    int64_t Around(int x, int y, int r) const {
        const int x0 = std::max(0, x - r), x1 = std::min(width_, x + r + 1);
        const int y0 = std::max(0, y - r), y1 = std::min(height_, y + r + 1);
        // Inclusion–exclusion of the four corners, with x1 and y1 exclusive. Clipping means
        // squares at the border count fewer pixels.
        return sums_[Index(x1, y1)] - sums_[Index(x0, y1)] - sums_[Index(x1, y0)] +
               sums_[Index(x0, y0)];
    }

private:
    size_t Index(int x, int y) const { return static_cast<size_t>(y) * (width_ + 1) + x; }

    int width_;
    int height_;
    std::vector<int64_t> sums_;
};

}  // namespace

Translucency FindTranslucency(const std::vector<double>& alpha, int width, int height) {
    Translucency t;
    const size_t count = static_cast<size_t>(std::max(width, 0)) * std::max(height, 0);
    t.mask.assign(count, 0);
    // An empty image gives share 0 and an empty mask.
    if (count == 0) return t;
    std::vector<uint8_t> partial(count);
    for (size_t k = 0; k < count; ++k) {
        partial[k] = alpha[k] > kTranslucentLow && alpha[k] < kTranslucentHigh;
    }
    const SquareCounter partialCount(partial, width, height);
    const int r = kTranslucentRadius;
    // For r = 2 this is 25, so every pixel of the square must be partial.
    const int64_t full = (2 * r + 1) * (2 * r + 1);
    std::vector<uint8_t> centres(count, 0);
    long found = 0;
    // Only centres whose whole square fits inside the image are tested. For a width of 10, x runs
    // from 2 to 7.
    for (int y = r; y + r < height; ++y) {
        for (int x = r; x + r < width; ++x) {
            const bool centre = partialCount.Around(x, y, r) == full;
            centres[static_cast<size_t>(y) * width + x] = centre;
            found += centre;
        }
    }
    // The share is taken over all pixels of the image, not only over the possible centres.
    t.share = static_cast<double>(found) / static_cast<double>(count);
    // With no centres found, the all-zero mask is already correct and the second table is skipped.
    if (found == 0) return t;
    const SquareCounter centreCount(centres, width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            t.mask[static_cast<size_t>(y) * width + x] =
                centreCount.Around(x, y, kTranslucentMargin) > 0;
        }
    }
    return t;
}
