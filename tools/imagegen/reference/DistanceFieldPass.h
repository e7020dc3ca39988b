// CPU reference of the effect's distance-field pass: what the right panel shows at a point,
// computed with the same arithmetic as the shader, in double precision.
#pragma once

#include "tools/imagegen/field/FieldTexels.h"

// The part of a unit pixel on the inner side of a straight edge at signed distance d (pixels,
// positive when the pixel's centre is inside) with unit normal n: the box filter of the edge.
double PixelCoverage(double d, Vec2 n);

// Coverage shown at texel point p when a screen pixel spans `texelsPerPixel` texels along x
// and y: each channel interpolated bilinearly from its four texels (edge texels repeated), the
// median of the three, a distance in texels, turned into pixels along the direction of the
// gradient of the channel that gives the median, and the pixel's coverage of a straight edge
// at that distance with that normal.
double DistanceFieldCoverage(const FieldTexels& field, Vec2 p, double texelsPerPixel);
