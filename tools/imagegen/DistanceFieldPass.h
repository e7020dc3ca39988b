// CPU reference of the effect's distance-field pass: what the right panel shows at a point,
// computed with the same arithmetic as the shader, in double precision.
#pragma once

#include <vector>

#include "tools/imagegen/TgaEncoder.h"
#include "tools/imagegen/Vec2.h"

// The image's texels as the passes read them, row-major from the top: the coverage that the
// bilinear and alpha-test passes show, and the three distance channels (texels, positive
// inside) whose median the distance-field pass reconstructs.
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
double MedianOfThree(double a, double b, double c);

// The part of a unit pixel on the inner side of a straight edge at signed distance d (pixels,
// positive when the pixel's centre is inside) with unit normal n: the box filter of the edge.
double PixelCoverage(double d, Vec2 n);

// Which four texels bilinear interpolation blends at texel point p, and with what weights
// (texel centres at i + 0.5, edge texels repeated): top-left, top-right, bottom-left,
// bottom-right.
struct BilinearFootprint {
    int texels[4];
    double weights[4];
    double fx;  // position within the square of the four texel centres, 0..1
    double fy;
};
BilinearFootprint FootprintAt(int width, int height, Vec2 p);

// The three distance channels interpolated bilinearly at texel point p as the pass does it
// (texel centres at i + 0.5, edge texels repeated), with their gradients in texel space.
struct ChannelSample {
    double value[3];
    Vec2 gradient[3];
    int texels[4];  // indices of the four texels blended: top-left, top-right, bottom-left,
                    // bottom-right
};
ChannelSample SampleChannels(const FieldTexels& field, Vec2 p);

// Coverage shown at texel point p when a screen pixel spans `texelsPerPixel` texels along x
// and y: each channel interpolated bilinearly from its four texels (edge texels repeated), the
// median of the three, a distance in texels, turned into pixels along the direction of the
// gradient of the channel that gives the median, and the pixel's coverage of a straight edge
// at that distance with that normal.
double DistanceFieldCoverage(const FieldTexels& field, Vec2 p, double texelsPerPixel);
