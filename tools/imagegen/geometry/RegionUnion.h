// The boundary of the union of painted regions: one clean outline for the field.
#pragma once

#include <vector>

#include "tools/imagegen/geometry/Outline.h"

// The outline of the union of the regions that `fills` paint, each under its own fill rule.
Outline UnionOfFills(const std::vector<FilledOutline>& fills);
