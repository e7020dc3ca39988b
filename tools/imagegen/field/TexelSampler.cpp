#include "tools/imagegen/field/TexelSampler.h"

#include <algorithm>
#include <cmath>

BilinearFootprint FootprintAt(int width, int height, Vec2 point) {
    // Texel space with texel centres on whole numbers.
    const Vec2 p = point - Vec2{0.5, 0.5};
    const double cellX = std::floor(p.x);
    const double cellY = std::floor(p.y);
    auto index = [&](double i, double j) {
        const int x = static_cast<int>(std::clamp(i, 0.0, width - 1.0));
        const int y = static_cast<int>(std::clamp(j, 0.0, height - 1.0));
        return y * width + x;
    };
    BilinearFootprint f;
    f.fx = p.x - cellX;
    f.fy = p.y - cellY;
    f.texels[0] = index(cellX, cellY);
    f.texels[1] = index(cellX + 1.0, cellY);
    f.texels[2] = index(cellX, cellY + 1.0);
    f.texels[3] = index(cellX + 1.0, cellY + 1.0);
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
    s.gradient.x =
        (s.corners[1] - s.corners[0]) * (1.0 - f.fy) + (s.corners[3] - s.corners[2]) * f.fy;
    s.gradient.y = bottom - top;
    return s;
}

BilinearSample SampleBilinear(const std::vector<double>& values, int width, int height, Vec2 p) {
    return SampleBilinear(values, FootprintAt(width, height, p));
}
