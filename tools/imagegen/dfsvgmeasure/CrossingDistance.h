// Where the edges of a rendered coverage image lie: the points where its coverage passes one
// half along rows and columns, and how far each pixel's centre is from the nearest of them.
#pragma once

#include <vector>

#include "tools/imagegen/geometry/Vec2.h"

// The 0.5-crossings of `coverage` (width × height, row-major from the top) in pixel
// coordinates (pixel (i, j) spans [i, i + 1] × [j, j + 1]): between the centres of two
// neighbours along a row or a column of which one lies below 0.5 and the other at or above
// it, linearly interpolated.
std::vector<Vec2> CoverageCrossings(const std::vector<double>& coverage, int width, int height);

// For each pixel, the distance from its centre to the nearest 0.5-crossing of `coverage`,
// where that is at most `limit`; `limit` + 1 for pixels farther away than that.
std::vector<double> CrossingDistance(const std::vector<double>& coverage, int width, int height,
                                     double limit);
