/*
 * Turns 8-bit RGBA texels into a FieldTexels grid and samples its three distance channels
 * bilinearly. Red becomes coverage, while green, blue and alpha become distances through
 * DecodeDistance with the given spread.
 */
#include "tools/imagegen/field/FieldTexels.h"

#include <algorithm>

#include "tools/imagegen/field/DistanceField.h"

FieldTexels DecodeFieldTexels(const std::vector<Rgba8>& texels, int width, int height,
                              double spread) {
    FieldTexels field;
    field.width = width;
    field.height = height;
    field.coverage.resize(texels.size());
    // Each distance channel gets one value per texel, in the same row-major order as the input.
    for (std::vector<double>& channel : field.distance) channel.resize(texels.size());
    for (size_t k = 0; k < texels.size(); ++k) {
        // Red 0 reads as 0.0 and red 255 as 1.0.
        field.coverage[k] = texels[k].r / 255.0;
        field.distance[0][k] = DecodeDistance(texels[k].g, spread);
        field.distance[1][k] = DecodeDistance(texels[k].b, spread);
        field.distance[2][k] = DecodeDistance(texels[k].a, spread);
    }
    return field;
}

// One footprint serves all three channels, so their values and gradients come from the same four
// texels, whose indices are also returned.
ChannelSample SampleChannels(const FieldTexels& field, Vec2 point) {
    const BilinearFootprint f = FootprintAt(field.width, field.height, point);
    ChannelSample s;
    std::copy(f.texels, f.texels + 4, s.texels);
    for (int c = 0; c < 3; ++c) {
        const BilinearSample b = SampleBilinear(field.distance[c], f);
        s.value[c] = b.value;
        s.gradient[c] = b.gradient;
    }
    return s;
}
