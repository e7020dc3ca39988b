#include "tools/imagegen/reference/PanelMetrics.h"

#include <algorithm>
#include <cmath>

namespace {

// Positions (in pixels along the run, 0 at the first pixel's centre) where the values pass
// 0.5: between two neighbours on either side of it, linearly interpolated, or in the middle of
// values exactly at 0.5 with the values before and after them on either side. Values that only
// touch 0.5, or stay at it, do not pass it.
std::vector<double> Crossings(const std::vector<double>& values) {
    std::vector<double> found;
    int lastSide = 0;  // -1 below 0.5, +1 above, 0 before the first value off 0.5
    size_t last = 0;   // where that value is
    for (size_t k = 0; k < values.size(); ++k) {
        const double v = values[k] - 0.5;
        if (v == 0.0) continue;
        const int side = v < 0.0 ? -1 : 1;
        if (lastSide != 0 && side != lastSide) {
            if (k == last + 1) {
                const double a = values[last] - 0.5;
                found.push_back(static_cast<double>(last) + a / (a - v));
            } else {
                found.push_back(0.5 * static_cast<double>(last + k));
            }
        }
        lastSide = side;
        last = k;
    }
    return found;
}

// Adds, for each exact crossing of the run, the distance to the nearest shown crossing.
// Crossings within a pixel of either end are left out: the shown crossing that matches one
// may lie just beyond the run, where it cannot be seen.
void CompareRun(const std::vector<double>& shown, const std::vector<double>& exact,
                std::vector<double>* errors) {
    const std::vector<double> want = Crossings(exact);
    const std::vector<double> got = Crossings(shown);
    const double last = static_cast<double>(exact.size()) - 1.0;
    for (double w : want) {
        if (w < 1.0 || w > last - 1.0) continue;
        double nearest = static_cast<double>(exact.size());
        for (double g : got) nearest = std::min(nearest, std::fabs(g - w));
        errors->push_back(nearest);
    }
}

double Percentile(std::vector<double> sorted, double fraction) {
    if (sorted.empty()) return 0.0;
    const size_t at = static_cast<size_t>(std::ceil(fraction * sorted.size()));
    return sorted[std::min(sorted.size() - 1, at == 0 ? 0 : at - 1)];
}

}  // namespace

PanelMetrics MeasurePanel(const PanelImages& im) {
    PanelMetrics m;
    int off = 0, bandOff = 0, shownRamp = 0, exactRamp = 0;
    for (size_t k = 0; k < im.measured.size(); ++k) {
        if (!im.measured[k]) continue;
        ++m.pixels;
        const bool wrong = std::fabs(im.shown[k] - im.exact[k]) > kMismatchThreshold;
        off += wrong;
        if (im.edgeDistance[k] <= kBandPixels) {
            ++m.bandPixels;
            bandOff += wrong;
        }
        shownRamp += im.shown[k] > 0.1 && im.shown[k] < 0.9;
        exactRamp += im.exact[k] > 0.1 && im.exact[k] < 0.9;
    }
    if (m.pixels > 0) m.mismatch = static_cast<double>(off) / m.pixels;
    if (m.bandPixels > 0) m.bandMismatch = static_cast<double>(bandOff) / m.bandPixels;
    if (exactRamp > 0) m.ramp = static_cast<double>(shownRamp) / exactRamp;

    std::vector<double> errors;
    std::vector<double> shownRun, exactRun;
    auto flush = [&]() {
        CompareRun(shownRun, exactRun, &errors);
        shownRun.clear();
        exactRun.clear();
    };
    auto visit = [&](size_t k) {
        if (!im.measured[k]) {
            flush();
            return;
        }
        shownRun.push_back(im.shown[k]);
        exactRun.push_back(im.exact[k]);
    };
    for (int y = 0; y < im.height; ++y) {
        for (int x = 0; x < im.width; ++x) visit(static_cast<size_t>(y) * im.width + x);
        flush();
    }
    for (int x = 0; x < im.width; ++x) {
        for (int y = 0; y < im.height; ++y) visit(static_cast<size_t>(y) * im.width + x);
        flush();
    }
    m.crossings = static_cast<int>(errors.size());
    std::sort(errors.begin(), errors.end());
    m.edgeP50 = Percentile(errors, 0.50);
    m.edgeP95 = Percentile(errors, 0.95);
    m.edgeMax = errors.empty() ? 0.0 : errors.back();
    return m;
}
