/*
 * Finds the four texels and weights that bilinear filtering blends at a point, with texel centres
 * at i + 0.5 and edge texels repeated. It then interpolates a row-major grid over that footprint,
 * giving the value, its texel-space gradient and the corner values.
 */
#include "tools/imagegen/field/TexelSampler.h"

#include <algorithm>
#include <cmath>

AxisFootprint AxisFootprintAt(int size, double coordinate) {
    // Texel space with texel centres on whole numbers.
    const double p = coordinate - 0.5;
    const double cell = std::floor(p);
    // Example with size 4: coordinate 0.2 gives p = -0.3 and cell -1, so both texels clamp to 0
    // and the fraction 0.7 changes nothing; coordinate 2.0 gives texels 1 and 2 with fraction 0.5.
    auto index = [&](double i) { return static_cast<int>(std::clamp(i, 0.0, size - 1.0)); };
    return {index(cell), index(cell + 1.0), p - cell};
}

BilinearFootprint FootprintAt(int width, int height, Vec2 point) {
    const AxisFootprint x = AxisFootprintAt(width, point.x);
    const AxisFootprint y = AxisFootprintAt(height, point.y);
    BilinearFootprint f;
    f.fx = x.fraction;
    f.fy = y.fraction;
    // Row-major indices: rows come from y and columns from x.
    f.texels[0] = y.first * width + x.first;
    f.texels[1] = y.first * width + x.second;
    f.texels[2] = y.second * width + x.first;
    f.texels[3] = y.second * width + x.second;
    f.weights[0] = (1.0 - f.fx) * (1.0 - f.fy);
    f.weights[1] = f.fx * (1.0 - f.fy);
    f.weights[2] = (1.0 - f.fx) * f.fy;
    f.weights[3] = f.fx * f.fy;
    return f;
}

BilinearSample SampleBilinear(const std::vector<double>& values, const BilinearFootprint& f) {
    BilinearSample s;
    for (int k = 0; k < 4; ++k) s.corners[k] = values[static_cast<size_t>(f.texels[k])];
    const double top = s.corners[0] + (s.corners[1] - s.corners[0]) * f.fx;
    const double bottom = s.corners[2] + (s.corners[3] - s.corners[2]) * f.fx;
    s.value = top + (bottom - top) * f.fy;
    // One texel of movement changes fx or fy by one, so these differences are the texel-space
    // derivatives. They are zero across an axis where clamping picked the same texel twice.
    s.gradient.x =
        (s.corners[1] - s.corners[0]) * (1.0 - f.fy) + (s.corners[3] - s.corners[2]) * f.fy;
    s.gradient.y = bottom - top;
    return s;
}

BilinearSample SampleBilinear(const std::vector<double>& values, int width, int height, Vec2 p) {
    return SampleBilinear(values, FootprintAt(width, height, p));
}
