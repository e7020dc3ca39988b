// How image.tga holds its shape. Red holds the shape's area coverage of each texel (white on
// black), what an ordinary antialiased texture of that size holds; the bilinear and alpha-test
// panels show it as grey. Green, blue and alpha hold three distance channels, each a distance
// from the texel centre in texels, positive inside, stored as
//     code = round(255 × clamp(0.5 + distance / (2 × kDistanceFieldSpread), 0, 1))
// (give or take the few steps by which the generator fits the codes to the outline). The
// median of the three, interpolated, is the signed distance to the outline: a multi-channel
// field, in which each channel follows the segments of the outline of its colour, so that at
// a corner two channels meet at an angle and the median keeps the corner sharp where a single
// interpolated distance would round it off. With `dfimagegen --field sdf` all three hold the
// true signed distance and the panel shows the classic single-channel reconstruction.
// The image generator writes this encoding and the effect's distance-field pass decodes it;
// the build puts this same value into the effect text, so the two cannot drift apart.
#pragma once

// Distance, in texels, at which a code reaches 0 or 255. The four texels blended around a
// point of the outline lie within √2 texels of it, so from √2 on none of them is ever clamped;
// just above that the 8-bit step stays small: 2 × 1.42 / 255 = 0.011 texel, 0.55 screen pixel
// at 49×, and fitting the codes to the outline takes the rounding out. With the fitted codes
// the spread matters little (dfpanelmeasure --spread): from 0.8 to 3 texels the interpolated
// median along the shipped outline stays within 0.0015 to 0.0023 texel RMS.
constexpr float kDistanceFieldSpread = 1.42f;
