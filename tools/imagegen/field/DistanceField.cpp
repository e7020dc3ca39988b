#include "tools/imagegen/field/DistanceField.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "tools/imagegen/field/ParallelRows.h"
#include "tools/imagegen/geometry/SegmentDistance.h"
#include "tools/imagegen/geometry/Winding.h"

CurveDistance::CurveDistance(const Outline& outline) : m_winding(outline) {
    for (const Contour& contour : outline.contours) {
        for (const Segment& s : contour) {
            m_segments.push_back(s);
            m_bulges.push_back(ChordBulge(s));
            m_hulls.push_back(HullBounds(s));
        }
    }
    m_index = SegmentIndex(m_hulls);
}

double CurveDistance::At(Vec2 p) const {
    // No point of a segment is nearer than its hull's box, nor than its lower bound: a
    // segment bounded no nearer than the nearest one found so far is not nearer.
    double nearest = std::numeric_limits<double>::infinity();
    m_index.VisitNear(
        p, [&] { return nearest; },
        [&](int k, double bound) {
            const size_t index = static_cast<size_t>(k);
            if (bound >= nearest ||
                DistanceLowerBound(m_segments[index], m_bulges[index], p) >= nearest) {
                return;
            }
            nearest = std::min(nearest, ClosestPointOnSegment(m_segments[index], p).distance);
        });
    return nearest;
}

bool CurveDistance::Within(Vec2 p, double reach) const {
    bool found = false;
    m_index.VisitNear(
        p, [&] { return found ? -1.0 : reach; },
        [&](int k, double) {
            const size_t index = static_cast<size_t>(k);
            if (DistanceLowerBound(m_segments[index], m_bulges[index], p) > reach) return;
            found = ClosestPointOnSegment(m_segments[index], p).distance <= reach;
        });
    return found;
}

bool CurveDistance::Within(Vec2 p, double reach, int* hint) const {
    using segment_index_detail::SquaredDistanceToBox;
    using segment_index_detail::WithinReach;
    const size_t index = static_cast<size_t>(*hint);
    // The search below visits the hinted segment unless it finds another first: its box and
    // those of the nodes above it pass the same tests. So where the hinted segment passes the
    // tests of the search and lies within reach, the search would answer true as well.
    if (*hint >= 0 && index < m_segments.size() &&
        WithinReach(SquaredDistanceToBox(m_hulls[index], p), reach) &&
        DistanceToBox(m_hulls[index], p) <= reach &&
        DistanceLowerBound(m_segments[index], m_bulges[index], p) <= reach &&
        ClosestPointOnSegment(m_segments[index], p).distance <= reach) {
        return true;
    }
    bool found = false;
    m_index.VisitNear(
        p, [&] { return found ? -1.0 : reach; },
        [&](int k, double) {
            const size_t candidate = static_cast<size_t>(k);
            if (DistanceLowerBound(m_segments[candidate], m_bulges[candidate], p) > reach) return;
            found = ClosestPointOnSegment(m_segments[candidate], p).distance <= reach;
            if (found) *hint = k;
        });
    return found;
}

double CurveDistance::SignedAt(Vec2 p) const {
    const double nearest = At(p);
    return m_winding.At(p) != 0 ? nearest : -nearest;
}

double SignedDistance(const Outline& outline, Vec2 p) {
    return CurveDistance(outline).SignedAt(p);
}

std::vector<double> SignedDistanceField(const Outline& outline, int width, int height, int threads,
                                        double reach) {
    std::vector<double> field;
    if (width <= 0 || height <= 0) return field;
    field.resize(static_cast<size_t>(width) * height);
    const CurveDistance distance(outline);
    const bool bounded = reach < std::numeric_limits<double>::infinity();
    ForEachRow(height, threads, [&](int j) {
        // One scanline gives the winding numbers of the whole row.
        const ScanlineCrossings line = distance.Winding().Scanline(j + 0.5);
        int hint = -1;  // the segment last found within reach along the row
        for (int i = 0; i < width; ++i) {
            const Vec2 p{i + 0.5, j + 0.5};
            const double nearest =
                bounded && !distance.Within(p, reach, &hint) ? reach : distance.At(p);
            field[static_cast<size_t>(j) * width + i] = line.At(i + 0.5) != 0 ? nearest : -nearest;
        }
    });
    return field;
}

uint8_t EncodeDistance(double distance, double spread) {
    const double unit = std::clamp(0.5 + distance / (2.0 * spread), 0.0, 1.0);
    return static_cast<uint8_t>(std::floor(255.0 * unit + 0.5));
}

double DecodeDistance(double encoded, double spread) {
    return (encoded / 255.0 - 0.5) * 2.0 * spread;
}
