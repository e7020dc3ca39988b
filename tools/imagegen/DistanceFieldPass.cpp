#include "tools/imagegen/DistanceFieldPass.h"

#include <algorithm>
#include <cmath>

#include "tools/imagegen/DistanceField.h"

FieldTexels DecodeFieldTexels(const std::vector<Rgba8>& texels, int width, int height,
                              double spread) {
    FieldTexels field;
    field.width = width;
    field.height = height;
    field.coverage.resize(texels.size());
    for (std::vector<double>& channel : field.distance) channel.resize(texels.size());
    for (size_t k = 0; k < texels.size(); ++k) {
        field.coverage[k] = texels[k].r / 255.0;
        field.distance[0][k] = DecodeDistance(texels[k].g, spread);
        field.distance[1][k] = DecodeDistance(texels[k].b, spread);
        field.distance[2][k] = DecodeDistance(texels[k].a, spread);
    }
    return field;
}

double MedianOfThree(double a, double b, double c) {
    return std::max(std::min(a, b), std::min(std::max(a, b), c));
}

double PixelCoverage(double d, Vec2 n) {
    const double a = std::min(std::fabs(n.x), std::fabs(n.y));
    const double b = std::max(std::fabs(n.x), std::fabs(n.y));
    const double h = 0.5 * (a + b);  // beyond h the pixel is wholly on one side
    const double k = 0.5 * (b - a);  // within k the covered part grows linearly
    if (d <= -h) return 0.0;
    if (d >= h) return 1.0;
    if (d < -k) return (d + h) * (d + h) / std::max(2.0 * a * b, 1e-12);
    if (d > k) return 1.0 - (h - d) * (h - d) / std::max(2.0 * a * b, 1e-12);
    return 0.5 + d / b;
}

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

ChannelSample SampleChannels(const FieldTexels& field, Vec2 point) {
    const BilinearFootprint f = FootprintAt(field.width, field.height, point);
    ChannelSample s;
    std::copy(f.texels, f.texels + 4, s.texels);
    for (int c = 0; c < 3; ++c) {
        const std::vector<double>& channel = field.distance[c];
        const double d00 = channel[f.texels[0]];
        const double d10 = channel[f.texels[1]];
        const double d01 = channel[f.texels[2]];
        const double d11 = channel[f.texels[3]];
        // The shader's order of operations: along x, then along y.
        const double top = d00 + (d10 - d00) * f.fx;
        const double bottom = d01 + (d11 - d01) * f.fx;
        s.value[c] = top + (bottom - top) * f.fy;
        s.gradient[c] = {(d10 - d00) * (1.0 - f.fy) + (d11 - d01) * f.fy, bottom - top};
    }
    return s;
}

// The CPU mirror of pass 4 of the effect (pixel shader DistanceField in
// assets/data/effect.fx), step for step: change the two together.
double DistanceFieldCoverage(const FieldTexels& field, Vec2 point, double texelsPerPixel) {
    // The screen-space derivatives of the texel point, which the pass takes before any branch:
    // a pixel step spans texelsPerPixel texels along x and along y.
    const Vec2 pdx{texelsPerPixel, 0.0};
    const Vec2 pdy{0.0, texelsPerPixel};
    const ChannelSample s = SampleChannels(field, point);
    const double d = MedianOfThree(s.value[0], s.value[1], s.value[2]);
    const Vec2 g = d == s.value[0]   ? s.gradient[0]
                   : d == s.value[1] ? s.gradient[1]
                                     : s.gradient[2];
    // Only the gradient's direction counts: where codes are clamped at the spread a channel can
    // change by more than a texel per texel. The texels a pixel step spans along the normal
    // turn the distance in texels into one in pixels.
    const double length = Length(g);
    if (length <= 1e-8) return d >= 0.0 ? 1.0 : 0.0;
    const Vec2 n{g.x / length, g.y / length};
    const Vec2 perPixel{Dot(n, pdx), Dot(n, pdy)};
    const double rate = Length(perPixel);
    if (rate <= 1e-8) return d >= 0.0 ? 1.0 : 0.0;
    return PixelCoverage(d / rate, {perPixel.x / rate, perPixel.y / rate});
}
