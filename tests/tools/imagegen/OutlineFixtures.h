// Straight-edged outlines that the geometry and field tests build their cases from.
#pragma once

#include <initializer_list>
#include <vector>

#include "tools/imagegen/geometry/Outline.h"

// One closed contour through the points, in order.
inline Outline Polygon(const std::vector<Vec2>& points) {
    OutlineBuilder b;
    b.MoveTo(points.front());
    for (size_t k = 1; k < points.size(); ++k) b.LineTo(points[k]);
    return b.Finish();
}

// One closed contour through each list of points.
inline Outline Polygons(std::initializer_list<std::vector<Vec2>> contours) {
    Outline outline;
    for (const std::vector<Vec2>& points : contours) {
        for (Contour& c : Polygon(points).contours) outline.contours.push_back(std::move(c));
    }
    return outline;
}

// The rectangle from min to max, wound from min towards (max.x, min.y), or the other way round.
inline Outline Rectangle(Vec2 min, Vec2 max, bool reversed = false) {
    if (reversed) return Polygon({min, {min.x, max.y}, max, {max.x, min.y}});
    return Polygon({min, {max.x, min.y}, max, {min.x, max.y}});
}

// The contours of a followed by those of b.
inline Outline Join(Outline a, const Outline& b) {
    a.contours.insert(a.contours.end(), b.contours.begin(), b.contours.end());
    return a;
}
