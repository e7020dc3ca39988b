// Reading SVG's transform attribute: a list of matrix, translate, scale, rotate, skewX and
// skewY, applied from the last to the first.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "tools/imagegen/geometry/Transform.h"

// Reads the list into *map (the identity for empty text). Items are separated by whitespace
// and/or a comma, and so are their numbers. On failure *errorOffset is the offending byte and
// *error says what is wrong.
bool ReadSvgTransform(std::string_view text, Affine2* map, size_t* errorOffset, std::string* error);
