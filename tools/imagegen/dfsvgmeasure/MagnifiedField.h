// The distance-field pass's picture of an image at a whole-number magnification, computed on
// the CPU with the pass's own arithmetic.
#pragma once

#include <vector>

#include "tools/imagegen/field/FieldTexels.h"

// Coverage 0..1 of each pixel of a (factor × width) × (factor × height) view of the field, row
// major from the top, each pixel spanning 1/factor texel and sampled at its centre with
// DistanceFieldCoverage.
std::vector<double> MagnifiedFieldCoverage(const FieldTexels& field, int factor);
