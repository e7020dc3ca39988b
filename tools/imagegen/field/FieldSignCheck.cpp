#include "tools/imagegen/field/FieldSignCheck.h"

#include <algorithm>
#include <cmath>

#include "tools/imagegen/field/DistanceField.h"
#include "tools/imagegen/field/ParallelRows.h"
#include "tools/imagegen/geometry/Winding.h"

namespace {

// +1 where every channel of every texel within one texel of (i, j) (clamped to the grid) is
// positive, -1 where every one is negative, 0 otherwise. Every point of texel square (i, j)
// blends texels of that neighbourhood only, so where it is +1 or -1 the interpolated median
// there has that sign throughout.
std::vector<int> NeighbourhoodSigns(const FieldTexels& field) {
    const int w = field.width;
    const int h = field.height;
    std::vector<int> signs(static_cast<size_t>(w) * h, 0);
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            bool positive = true;
            bool negative = true;
            for (int y = std::max(0, j - 1); y <= std::min(h - 1, j + 1); ++y) {
                for (int x = std::max(0, i - 1); x <= std::min(w - 1, i + 1); ++x) {
                    const size_t k = static_cast<size_t>(y) * w + x;
                    for (const std::vector<double>& channel : field.distance) {
                        positive = positive && channel[k] > 0.0;
                        negative = negative && channel[k] < 0.0;
                    }
                }
            }
            signs[static_cast<size_t>(j) * w + i] = positive ? 1 : negative ? -1 : 0;
        }
    }
    return signs;
}

// The median of the three channels interpolated where the footprints along x and y meet, as
// the pass does it (the arithmetic of SampleBilinear); the four texels blended go to texels[].
double MedianAt(const FieldTexels& field, const AxisFootprint& x, const AxisFootprint& y,
                int texels[4]) {
    texels[0] = y.first * field.width + x.first;
    texels[1] = y.first * field.width + x.second;
    texels[2] = y.second * field.width + x.first;
    texels[3] = y.second * field.width + x.second;
    double value[3];
    for (int c = 0; c < 3; ++c) {
        const std::vector<double>& d = field.distance[c];
        const double c0 = d[static_cast<size_t>(texels[0])];
        const double c1 = d[static_cast<size_t>(texels[1])];
        const double c2 = d[static_cast<size_t>(texels[2])];
        const double c3 = d[static_cast<size_t>(texels[3])];
        const double top = c0 + (c1 - c0) * x.fraction;
        const double bottom = c2 + (c3 - c2) * x.fraction;
        value[c] = top + (bottom - top) * y.fraction;
    }
    return MedianOfThree(value[0], value[1], value[2]);
}

}  // namespace

SignCheck CheckFieldSigns(const FieldTexels& field, const Outline& outline,
                          const std::vector<double>& trueDistance, int subdivisions,
                          double tolerance, int threads) {
    const int n = std::max(1, subdivisions);
    const CurveDistance curves(outline);
    const WindingIndex& winding = curves.Winding();
    const std::vector<int> signs = NeighbourhoodSigns(field);
    // Every point of a texel square lies within √2 / 2 of the texel's centre.
    constexpr double kHalfDiagonal = 0.70710678118654752;
    std::vector<SignCheck> rows(static_cast<size_t>(std::max(0, field.height)));
    ForEachRow(field.height, threads, [&](int j) {
        SignCheck& check = rows[static_cast<size_t>(j)];
        const size_t rowStart = static_cast<size_t>(j) * field.width;
        // Squares wholly on one side whose neighbourhood shows that side throughout agree at
        // every point; only the others are sampled.
        std::vector<int> sampled;
        bool needsWinding = false;
        for (int i = 0; i < field.width; ++i) {
            const double centre = trueDistance[rowStart + i];
            const bool decided = std::fabs(centre) > kHalfDiagonal;
            if (decided && signs[rowStart + i] == (centre > 0.0 ? 1 : -1)) continue;
            sampled.push_back(i);
            needsWinding = needsWinding || !decided;
        }
        check.samples += static_cast<long>(field.width - sampled.size()) * n * n;
        if (sampled.empty()) return;
        // The footprints along x of the sampled columns, the same on every sample row.
        std::vector<AxisFootprint> columns(sampled.size() * n);
        for (size_t s = 0; s < sampled.size(); ++s) {
            for (int a = 0; a < n; ++a) {
                columns[s * n + a] = AxisFootprintAt(field.width, sampled[s] + (a + 0.5) / n);
            }
        }
        for (int b = 0; b < n; ++b) {
            const double y = j + (b + 0.5) / n;
            const AxisFootprint row = AxisFootprintAt(field.height, y);
            const ScanlineCrossings line = needsWinding ? winding.Scanline(y) : ScanlineCrossings();
            for (size_t s = 0; s < sampled.size(); ++s) {
                const int i = sampled[s];
                const double centre = trueDistance[rowStart + i];
                const bool decided = std::fabs(centre) > kHalfDiagonal;
                for (int a = 0; a < n; ++a) {
                    const Vec2 p{i + (a + 0.5) / n, y};
                    int texels[4];
                    const bool shownInside =
                        MedianAt(field, columns[s * n + a], row, texels) >= 0.0;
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
                        std::copy(texels, texels + 4, e.texels);
                        check.beyond.push_back(e);
                    }
                }
            }
        }
    });
    // Rows joined in order, so that the result is that of one scan from the top.
    SignCheck check;
    for (SignCheck& row : rows) {
        check.samples += row.samples;
        check.disagreements += row.disagreements;
        if (row.farthest > check.farthest) {
            check.farthest = row.farthest;
            check.farthestAt = row.farthestAt;
        }
        check.beyond.insert(check.beyond.end(), row.beyond.begin(), row.beyond.end());
    }
    return check;
}
