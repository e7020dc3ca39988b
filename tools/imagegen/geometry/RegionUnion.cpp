#include "tools/imagegen/geometry/RegionUnion.h"

// For now the contours are only gathered into one outline filled by the nonzero rule, which
// is the union only where the regions neither overlap nor wind against each other.
Outline UnionOfFills(const std::vector<FilledOutline>& fills) {
    Outline all;
    for (const FilledOutline& fill : fills) {
        all.contours.insert(all.contours.end(), fill.outline.contours.begin(),
                            fill.outline.contours.end());
    }
    return all;
}
