// How closely a magnified panel shows a shape: a shown coverage image held against the exact
// coverage of the outline, pixel by pixel and edge by edge.
#pragma once

#include <cstdint>
#include <vector>

// A panel's pixels, row-major from the top.
struct PanelImages {
    int width = 0;
    int height = 0;
    std::vector<double> shown;         // coverage 0..1 as the panel shows it
    std::vector<double> exact;         // exact area coverage of the pixel by the shape
    std::vector<double> edgeDistance;  // pixels from the pixel's centre to the outline
    std::vector<uint8_t> measured;     // 1 where the pixel counts, 0 where it is left out
};

struct PanelMetrics {
    int pixels = 0;             // pixels measured
    int bandPixels = 0;         // of them, within kBandPixels of the outline
    double mismatch = 0.0;      // share of pixels whose coverage is off by more than 0.25
    double bandMismatch = 0.0;  // the same share among the band's pixels
    int crossings = 0;          // 0.5-crossings of the exact coverage along rows and columns
    double edgeP50 = 0.0;       // pixels from an exact crossing to the nearest shown one
    double edgeP95 = 0.0;
    double edgeMax = 0.0;
    double ramp = 0.0;  // pixels shown in (0.1, 0.9) over exact ones in (0.1, 0.9)
};

constexpr double kMismatchThreshold = 0.25;
constexpr double kBandPixels = 3.0;

// Compares the shown coverage with the exact one over the measured pixels. Crossings are
// found within each unbroken run of measured pixels of a row or a column, at the linearly
// interpolated point where the coverage passes 0.5, leaving out those within a pixel of the
// run's ends; an exact crossing with no shown crossing in its run counts the run's length as
// its error.
PanelMetrics MeasurePanel(const PanelImages& images);
