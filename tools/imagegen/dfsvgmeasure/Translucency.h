// Where a rendering shows see-through art rather than the soft edge of opaque art: a browser
// shows a fill of opacity 0.3 as alpha 0.3 over its whole area, while the generator keeps a
// fill whole or drops it, so such areas cannot be held to the same figures.
#pragma once

#include <cstdint>
#include <vector>

// Alpha strictly between these counts as partly covered.
constexpr double kTranslucentLow = 0.05;
constexpr double kTranslucentHigh = 0.95;
// Half the side of the square of pixels that must all be partly covered: the antialiased edge
// of an opaque shape is one or two pixels wide, never five.
constexpr int kTranslucentRadius = 2;
// How far beyond such squares the pixels are left out of the comparison: beside see-through
// art the reference's edges are those of the art blended with what lies beyond it.
constexpr int kTranslucentMargin = 5;

struct Translucency {
    // Share of the pixels at the centre of a (2 kTranslucentRadius + 1)-pixel square whose
    // pixels all lie strictly between kTranslucentLow and kTranslucentHigh.
    double share = 0.0;
    // 1 for the pixels within kTranslucentMargin (along x and y) of such a centre.
    std::vector<uint8_t> mask;
};

// The see-through areas of `alpha` (width × height, row-major from the top).
Translucency FindTranslucency(const std::vector<double>& alpha, int width, int height);
