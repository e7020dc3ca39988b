// Storing a three-channel distance field in 8 bits per channel: the nearest codes, then
// fitted so that the interpolated median stays on the outline.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/imagegen/field/FieldTexels.h"
#include "tools/imagegen/field/MultiChannelField.h"

// 8-bit codes of three channels (DistanceFieldEncoding.h), row-major from the top.
struct EncodedField {
    int width = 0;
    int height = 0;
    double spread = 1.0;
    std::vector<uint8_t> channel[3];
};

// The nearest code of every value.
EncodedField EncodeField(const ChannelField& field, double spread);

// The distances the codes stand for, as the distance-field pass reads them (no coverage).
FieldTexels DecodeField(const EncodedField& encoded);
