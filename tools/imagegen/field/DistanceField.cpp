#include "tools/imagegen/field/DistanceField.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "tools/imagegen/geometry/SegmentDistance.h"
#include "tools/imagegen/geometry/Winding.h"

CurveDistance::CurveDistance(const Outline& outline) : m_winding(outline) {
    for (const Contour& contour : outline.contours) {
        for (const Segment& s : contour) {
            m_segments.push_back(s);
            m_hulls.push_back(HullBounds(s));
        }
    }
}

double CurveDistance::At(Vec2 p) const {
    // Segments in the order of the distance to their hulls' boxes: once a box lies farther
    // than the nearest segment found, no segment after it can be nearer.
    std::vector<std::pair<double, size_t>> order;
    order.reserve(m_segments.size());
    for (size_t k = 0; k < m_segments.size(); ++k) {
        order.emplace_back(DistanceToBox(m_hulls[k], p), k);
    }
    std::sort(order.begin(), order.end());
    double nearest = std::numeric_limits<double>::infinity();
    for (const auto& [bound, k] : order) {
        if (bound >= nearest) break;
        nearest = std::min(nearest, ClosestPointOnSegment(m_segments[k], p).distance);
    }
    return nearest;
}

double CurveDistance::SignedAt(Vec2 p) const {
    const double nearest = At(p);
    return m_winding.At(p) != 0 ? nearest : -nearest;
}

double SignedDistance(const Outline& outline, Vec2 p) {
    return CurveDistance(outline).SignedAt(p);
}

std::vector<double> SignedDistanceField(const Outline& outline, int width, int height) {
    std::vector<double> field;
    if (width <= 0 || height <= 0) return field;
    field.resize(static_cast<size_t>(width) * height);
    const CurveDistance distance(outline);
    for (int j = 0; j < height; ++j) {
        for (int i = 0; i < width; ++i) {
            field[static_cast<size_t>(j) * width + i] = distance.SignedAt({i + 0.5, j + 0.5});
        }
    }
    return field;
}

uint8_t EncodeDistance(double distance, double spread) {
    const double unit = std::clamp(0.5 + distance / (2.0 * spread), 0.0, 1.0);
    return static_cast<uint8_t>(std::floor(255.0 * unit + 0.5));
}

double DecodeDistance(double encoded, double spread) {
    return (encoded / 255.0 - 0.5) * 2.0 * spread;
}
