/*
 * Converts a three-channel field of distances to 8-bit codes and back, one value at a time through
 * EncodeDistance and DecodeDistance; the encoded field keeps its spread, so DecodeField reads
 * codes with the same spread they were made with.
 */
#include "tools/imagegen/field/FieldEncoding.h"

#include "tools/imagegen/field/DistanceField.h"

EncodedField EncodeField(const ChannelField& field, double spread) {
    EncodedField encoded;
    encoded.width = field.width;
    encoded.height = field.height;
    encoded.spread = spread;
    for (int c = 0; c < 3; ++c) {
        encoded.channel[c].resize(field.channel[c].size());
        for (size_t k = 0; k < field.channel[c].size(); ++k) {
            encoded.channel[c][k] = EncodeDistance(field.channel[c][k], spread);
        }
    }
    return encoded;
}

FieldTexels DecodeField(const EncodedField& encoded) {
    FieldTexels field;
    field.width = encoded.width;
    field.height = encoded.height;
    for (int c = 0; c < 3; ++c) {
        field.distance[c].resize(encoded.channel[c].size());
        for (size_t k = 0; k < encoded.channel[c].size(); ++k) {
            // Distances beyond ±spread were clamped when encoded, so they do not come back.
            field.distance[c][k] = DecodeDistance(encoded.channel[c][k], encoded.spread);
        }
    }
    return field;
}
