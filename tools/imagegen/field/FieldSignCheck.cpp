#include "tools/imagegen/field/FieldSignCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "tools/imagegen/field/DistanceField.h"
#include "tools/imagegen/field/ParallelRows.h"
#include "tools/imagegen/geometry/Winding.h"

namespace {

// The squares between texel centres that bilinear interpolation blends over, (width + 1) ×
// (height + 1) of them counting the half squares along the edges (where an edge texel is
// repeated): cell (x, y) blends texel columns x - 1 and x and rows y - 1 and y, clamped.
int CellOf(const AxisFootprint& f, int size) {
    if (f.first != f.second) return f.first + 1;
    return f.first == 0 ? 0 : size;
}

// Per cell, +1 where the median that the cell shows is positive throughout, -1 where it is
// negative throughout, 0 where it may be either. Each channel interpolated within a cell lies
// between its values at the cell's corners, and the median grows with each channel, so the
// median of the channels' corner minima bounds it from below and that of their maxima from
// above. The codes never decode to within spread / 255 of zero, far more than the rounding of
// the interpolation.
std::vector<int> CellSigns(const FieldTexels& field) {
    const int w = field.width;
    const int h = field.height;
    std::vector<int> signs(static_cast<size_t>(w + 1) * (h + 1), 0);
    for (int y = 0; y <= h; ++y) {
        for (int x = 0; x <= w; ++x) {
            const int columns[2] = {std::max(0, x - 1), std::min(w - 1, x)};
            const int rows[2] = {std::max(0, y - 1), std::min(h - 1, y)};
            double low[3];
            double high[3];
            for (int c = 0; c < 3; ++c) {
                low[c] = std::numeric_limits<double>::infinity();
                high[c] = -low[c];
                for (int row : rows) {
                    for (int column : columns) {
                        const double v = field.distance[c][static_cast<size_t>(row) * w + column];
                        low[c] = std::min(low[c], v);
                        high[c] = std::max(high[c], v);
                    }
                }
            }
            int sign = 0;
            if (MedianOfThree(low[0], low[1], low[2]) > 0.0) sign = 1;
            if (MedianOfThree(high[0], high[1], high[2]) < 0.0) sign = -1;
            signs[static_cast<size_t>(y) * (w + 1) + x] = sign;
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

// A wrong-side point of a row whose distance is measured once the whole check is known not to
// stop early: sample a of sampled column s on sample row b, and what is known of it already.
struct PendingPoint {
    int column = 0;
    uint16_t a = 0;
    uint16_t b = 0;
    int8_t known = -1;  // -1: not measured; 1: within the tolerance; 0: beyond it
};

// One row's share of a check made under a limit: its counts, the points to measure if the
// check goes on, and the lasting points found beyond the tolerance with the farthest of them.
struct LimitedRow {
    std::vector<PendingPoint> pending;
    std::vector<SignError> lasting;
    double farthest = 0.0;
    Vec2 farthestAt;
};

}  // namespace

SignCheck CheckFieldSigns(const FieldTexels& field, const Outline& outline,
                          const std::vector<double>& trueDistance, int subdivisions,
                          double tolerance, int threads, const SignCheckLimit* limit) {
    const int n = std::max(1, std::min(subdivisions, 65535));
    const CurveDistance curves(outline);
    const WindingIndex& winding = curves.Winding();
    const std::vector<int> cells = CellSigns(field);
    const size_t cellRow = static_cast<size_t>(field.width) + 1;
    // Every point of a texel square lies within √2 / 2 of the texel's centre.
    constexpr double kHalfDiagonal = 0.70710678118654752;
    const size_t height = static_cast<size_t>(std::max(0, field.height));
    std::vector<SignCheck> rows(height);
    std::vector<LimitedRow> limited(limit != nullptr ? height : 0);

    // The columns of row j whose squares are sampled: those not wholly on one side with all
    // four cells showing that side throughout, which agree at every point.
    auto sampledColumns = [&](int j, bool* needsWinding) {
        std::vector<int> sampled;
        const size_t rowStart = static_cast<size_t>(j) * field.width;
        for (int i = 0; i < field.width; ++i) {
            const double centre = trueDistance[rowStart + i];
            const bool decided = std::fabs(centre) > kHalfDiagonal;
            const int side = centre > 0.0 ? 1 : -1;
            const size_t cell = static_cast<size_t>(j) * cellRow + i;
            if (decided && cells[cell] == side && cells[cell + 1] == side &&
                cells[cell + cellRow] == side && cells[cell + cellRow + 1] == side) {
                continue;
            }
            sampled.push_back(i);
            *needsWinding = *needsWinding || !decided;
        }
        return sampled;
    };
    // The footprints along x of the sampled columns, the same on every sample row.
    auto columnFootprints = [&](const std::vector<int>& sampled) {
        std::vector<AxisFootprint> columns(sampled.size() * n);
        for (size_t s = 0; s < sampled.size(); ++s) {
            for (int a = 0; a < n; ++a) {
                columns[s * n + a] = AxisFootprintAt(field.width, sampled[s] + (a + 0.5) / n);
            }
        }
        return columns;
    };
    // Measures wrong-side point p, whose blended texels are texels[]: the exact distance only
    // for a point that is the farthest so far; otherwise it is enough to know on which side of
    // the tolerance and of that farthest distance it lies. `known` is what is known already of
    // the side of the tolerance (as for PendingPoint), which the searches would only repeat.
    auto measure = [&](SignCheck& check, Vec2 p, const int texels[4], int known, int* hint) {
        const double farthest = check.farthest;
        bool beyond = false;
        if (tolerance < farthest) {
            if (known >= 0 ? known == 1 : curves.Within(p, tolerance, hint)) return;
            beyond = true;
            if (!curves.Within(p, farthest, hint)) {
                check.farthest = curves.At(p);
                check.farthestAt = p;
            }
        } else {
            // Beyond the tolerance, p is beyond `farthest`, which is no more.
            if (known != 0 && curves.Within(p, farthest, hint)) return;
            check.farthest = curves.At(p);
            check.farthestAt = p;
            beyond = check.farthest > tolerance;
        }
        if (beyond) {
            SignError e;
            e.point = p;
            std::copy(texels, texels + 4, e.texels);
            check.beyond.push_back(e);
        }
    };

    enum class Scan { kMeasure, kDefer, kCount };
    // Row j: its wrong-side points measured at once (kMeasure); or only those that stay on the
    // wrong side in the corrected field, the others kept for later (kDefer); or only counted.
    auto scanRow = [&](int j, Scan scan) {
        SignCheck& check = rows[static_cast<size_t>(j)];
        const size_t rowStart = static_cast<size_t>(j) * field.width;
        bool needsWinding = false;
        const std::vector<int> sampled = sampledColumns(j, &needsWinding);
        check.samples += static_cast<long>(field.width - sampled.size()) * n * n;
        if (sampled.empty()) return;
        const std::vector<AxisFootprint> columns = columnFootprints(sampled);
        // The segment last found near a point of this row, tried first for the next.
        int hint = -1;
        for (int b = 0; b < n; ++b) {
            const double y = j + (b + 0.5) / n;
            const AxisFootprint row = AxisFootprintAt(field.height, y);
            const size_t rowCells = static_cast<size_t>(CellOf(row, field.height)) * cellRow;
            const ScanlineCrossings line = needsWinding ? winding.Scanline(y) : ScanlineCrossings();
            size_t crossing = 0;  // the points of a row go from left to right
            for (size_t s = 0; s < sampled.size(); ++s) {
                const int i = sampled[s];
                const double centre = trueDistance[rowStart + i];
                const bool decided = std::fabs(centre) > kHalfDiagonal;
                for (int a = 0; a < n; ++a) {
                    const Vec2 p{i + (a + 0.5) / n, y};
                    const AxisFootprint& column = columns[s * n + a];
                    const int certain = cells[rowCells + CellOf(column, field.width)];
                    int texels[4];
                    const bool shownInside =
                        certain != 0 ? certain > 0 : MedianAt(field, column, row, texels) >= 0.0;
                    const bool inside = decided ? centre > 0.0 : line.At(p.x, &crossing) != 0;
                    ++check.samples;
                    if (shownInside == inside) continue;
                    if (p.x < 0.5 || p.y < 0.5 || p.x > field.width - 0.5 ||
                        p.y > field.height - 0.5) {
                        ++check.atImageEdge;
                        continue;
                    }
                    ++check.disagreements;
                    if (scan == Scan::kCount) continue;
                    if (scan == Scan::kMeasure) {
                        if (certain != 0) MedianAt(field, column, row, texels);
                        measure(check, p, texels, -1, &hint);
                        continue;
                    }
                    LimitedRow& state = limited[static_cast<size_t>(j)];
                    PendingPoint pending;
                    pending.column = static_cast<int>(s);
                    pending.a = static_cast<uint16_t>(a);
                    pending.b = static_cast<uint16_t>(b);
                    if ((MedianAt(*limit->corrected, column, row, texels) >= 0.0) != inside) {
                        pending.known = curves.Within(p, tolerance, &hint) ? 1 : 0;
                    }
                    state.pending.push_back(pending);
                    if (pending.known != 0) continue;
                    ++check.lasting;
                    SignError e;
                    e.point = p;
                    std::copy(texels, texels + 4, e.texels);
                    state.lasting.push_back(e);
                    if (!curves.Within(p, state.farthest, &hint)) {
                        state.farthest = curves.At(p);
                        state.farthestAt = p;
                    }
                }
            }
        }
    };
    // Measures the points that row j kept for later, in the order of the scan, so that the
    // row comes out as a scan that measured them at once would give it.
    auto measurePending = [&](int j) {
        SignCheck& check = rows[static_cast<size_t>(j)];
        LimitedRow& state = limited[static_cast<size_t>(j)];
        if (state.pending.empty()) return;
        bool needsWinding = false;
        const std::vector<int> sampled = sampledColumns(j, &needsWinding);
        const std::vector<AxisFootprint> columns = columnFootprints(sampled);
        int hint = -1;
        for (const PendingPoint& pending : state.pending) {
            const int a = pending.a;
            const int b = pending.b;
            const double y = j + (b + 0.5) / n;
            const Vec2 p{sampled[static_cast<size_t>(pending.column)] + (a + 0.5) / n, y};
            int texels[4];
            MedianAt(field, columns[static_cast<size_t>(pending.column) * n + a],
                     AxisFootprintAt(field.height, y), texels);
            measure(check, p, texels, pending.known, &hint);
        }
        state.pending = std::vector<PendingPoint>();
    };

    long lasting = 0;
    bool cutShort = false;
    if (limit == nullptr) {
        ForEachRow(field.height, threads, [&](int j) { scanRow(j, Scan::kMeasure); });
    } else {
        // Rows go in fixed blocks from the top, which do not depend on the threads, so neither
        // does where the measuring stops.
        constexpr int kRowsPerBlock = 4;
        for (int first = 0; first < field.height; first += kRowsPerBlock) {
            const int count = std::min(kRowsPerBlock, field.height - first);
            const Scan scan = cutShort ? Scan::kCount : Scan::kDefer;
            ForEachRow(count, threads, [&](int k) { scanRow(first + k, scan); });
            if (cutShort) continue;
            for (int j = first; j < first + count; ++j) {
                lasting += rows[static_cast<size_t>(j)].lasting;
            }
            cutShort = lasting > limit->allowed;
        }
        if (cutShort) {
            // Only the lasting points are known to lie beyond the tolerance.
            for (size_t j = 0; j < height; ++j) {
                rows[j].beyond = std::move(limited[j].lasting);
                rows[j].farthest = limited[j].farthest;
                rows[j].farthestAt = limited[j].farthestAt;
            }
        } else {
            ForEachRow(field.height, threads, measurePending);
        }
    }
    // Rows joined in order, so that the result is that of one scan from the top.
    SignCheck check;
    for (SignCheck& row : rows) {
        check.samples += row.samples;
        check.disagreements += row.disagreements;
        check.atImageEdge += row.atImageEdge;
        if (row.farthest > check.farthest) {
            check.farthest = row.farthest;
            check.farthestAt = row.farthestAt;
        }
        check.beyond.insert(check.beyond.end(), row.beyond.begin(), row.beyond.end());
        check.lasting += row.lasting;
    }
    check.cutShort = cutShort;
    return check;
}
