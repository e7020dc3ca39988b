#include "tools/imagegen/reference/DistanceFieldPass.h"

#include <algorithm>
#include <cmath>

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
