// The image's texels as the effect's passes read them, and the distance channels interpolated
// as the distance-field pass interpolates them.
#pragma once

#include <algorithm>
#include <vector>

#include "tools/imagegen/field/TexelSampler.h"
#include "tools/imagegen/io/TgaEncoder.h"

// Row-major from the top: the coverage that the bilinear and alpha-test passes show, and the
// three distance channels (texels, positive inside) whose median the distance-field pass
// reconstructs.
struct FieldTexels {
    int width = 0;
    int height = 0;
    std::vector<double> coverage;
    std::vector<double> distance[3];
};

// Decodes 8-bit texels laid out as assets/DistanceFieldEncoding.h says.
FieldTexels DecodeFieldTexels(const std::vector<Rgba8>& texels, int width, int height,
                              double spread);

// The middle one of three values.
inline double MedianOfThree(double a, double b, double c) {
    return std::max(std::min(a, b), std::min(std::max(a, b), c));
}

// The three distance channels interpolated bilinearly at texel point p as the pass does it
// (texel centres at i + 0.5, edge texels repeated), with their gradients in texel space.
struct ChannelSample {
    double value[3];
    Vec2 gradient[3];
    int texels[4];  // indices of the four texels blended: top-left, top-right, bottom-left,
                    // bottom-right
};
ChannelSample SampleChannels(const FieldTexels& field, Vec2 p);
