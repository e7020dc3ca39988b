// How far one coverage image is from another of the same size, pixel by pixel.
#pragma once

#include <cstdint>
#include <vector>

struct CoverageError {
    int pixels = 0;             // pixels compared
    double meanAbsolute = 0.0;  // mean of |shown - reference| over them
    double offShare = 0.0;      // share of them where that exceeds kCoverageOffBy
};

// The difference beyond which a pixel's coverage counts as off: the same 0.25 as the panel
// measure's mismatch.
constexpr double kCoverageOffBy = 0.25;

// Compares two images of coverage 0..1 of the same number of pixels, over the pixels whose
// `measured` flag is set (all of them when `measured` is empty). Images of unequal sizes give
// zero pixels.
CoverageError CompareCoverage(const std::vector<double>& shown,
                              const std::vector<double>& reference,
                              const std::vector<uint8_t>& measured = {});

// Coverage per texel of an image whose rendering at `factor` times its size is `magnified`
// ((factor × width) × (factor × height), row-major): the mean over each texel's pixels.
std::vector<double> ReduceCoverage(const std::vector<double>& magnified, int width, int height,
                                   int factor);
