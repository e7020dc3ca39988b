// Bilinear sampling of a grid of texel values, as a texture unit does it.
#pragma once

#include <vector>

#include "tools/imagegen/geometry/Vec2.h"

// Which four texels bilinear interpolation blends at texel point p, and with what weights
// (texel centres at i + 0.5, edge texels repeated): top-left, top-right, bottom-left,
// bottom-right.
struct BilinearFootprint {
    int texels[4];
    double weights[4];
    double fx;  // position within the square of the four texel centres, 0..1
    double fy;
};

// Along one axis of a grid of `size` texels: the two texels that bilinear interpolation blends
// at `coordinate` (texel centres at i + 0.5, edge texels repeated) and the weight of the second.
struct AxisFootprint {
    int first;
    int second;
    double fraction;  // 0..1
};
AxisFootprint AxisFootprintAt(int size, double coordinate);

// The footprint at p in texel coordinates of a width × height grid, clamping to the edge texels.
BilinearFootprint FootprintAt(int width, int height, Vec2 p);

struct BilinearSample {
    double value = 0.0;
    Vec2 gradient;      // derivative of the interpolated value with respect to position
    double corners[4];  // the four texel values blended, top-left, top-right, bottom-left,
                        // bottom-right
};

// Interpolates `values` (row-major from the top) over a footprint the way the shader does it:
// along x, then along y.
BilinearSample SampleBilinear(const std::vector<double>& values, const BilinearFootprint& f);

// Interpolates `values` (width × height, row-major from the top, texel centres at
// (i + 0.5, j + 0.5)) at p in texel coordinates, clamping to the edge texels.
BilinearSample SampleBilinear(const std::vector<double>& values, int width, int height, Vec2 p);
