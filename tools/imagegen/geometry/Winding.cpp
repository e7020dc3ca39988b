#include "tools/imagegen/geometry/Winding.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

struct Crossing {
    double x;
    int direction;  // +1 where y rises along the segment, -1 where it falls
};

// The crossing of the horizontal line at y with a piece of curve along which y changes
// monotonically from y(t0) to y(t1), if there is one. The half-open test (one end counts, the
// other does not) makes pieces that meet at a point count that point once.
bool MonotoneCrossing(const Segment& s, double t0, double t1, double y, Crossing* crossing) {
    const Vec2 a = s.PointAt(t0);
    const Vec2 b = s.PointAt(t1);
    if ((a.y <= y) == (b.y <= y)) return false;
    const bool rising = b.y > a.y;
    crossing->direction = rising ? 1 : -1;
    if (s.IsLine()) {
        crossing->x = a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
        return true;
    }
    // The parameter where the curve is at height y, by bisection: y is monotone on [t0, t1].
    double lo = t0;
    double hi = t1;
    for (int k = 0; k < 60; ++k) {
        const double mid = 0.5 * (lo + hi);
        if ((s.PointAt(mid).y <= y) == rising) {
            lo = mid;
        } else {
            hi = mid;
        }
    }
    crossing->x = s.PointAt(0.5 * (lo + hi)).x;
    return true;
}

// Adds the crossings of the horizontal line at y with the segment.
void AddCrossings(const Segment& s, double y, std::vector<Crossing>* crossings) {
    Crossing c;
    if (s.IsLine()) {
        if (MonotoneCrossing(s, 0.0, 1.0, y, &c)) crossings->push_back(c);
        return;
    }
    // The curve lies within the hull of its control points.
    const Bounds hull = HullBounds(s);
    if (y < hull.min.y || y > hull.max.y) return;
    // Split at the extrema of y so that each piece is monotone in y.
    double splits[4] = {0.0, 1.0, 1.0, 1.0};
    const int extrema = CoordinateExtrema(s, &Vec2::y, splits + 1);
    if (extrema == 2 && splits[1] > splits[2]) std::swap(splits[1], splits[2]);
    splits[extrema + 1] = 1.0;
    for (int k = 0; k <= extrema; ++k) {
        if (MonotoneCrossing(s, splits[k], splits[k + 1], y, &c)) crossings->push_back(c);
    }
}

}  // namespace

int ScanlineCrossings::At(double x) const {
    const size_t first =
        static_cast<size_t>(std::upper_bound(m_x.begin(), m_x.end(), x) - m_x.begin());
    return first < m_windingFrom.size() ? m_windingFrom[first] : 0;
}

int ScanlineCrossings::At(double x, size_t* cursor) const {
    size_t first = std::min(*cursor, m_x.size());
    if (first > 0 && m_x[first - 1] > x) {
        // Left of the last point: searched afresh.
        first = static_cast<size_t>(std::upper_bound(m_x.begin(), m_x.end(), x) - m_x.begin());
    }
    while (first < m_x.size() && m_x[first] <= x) ++first;
    *cursor = first;
    return first < m_windingFrom.size() ? m_windingFrom[first] : 0;
}

WindingIndex::WindingIndex(const Outline& outline) {
    const Bounds bounds = OutlineBounds(outline);
    if (!bounds.valid) return;
    m_top = bounds.min.y;
    std::vector<Bounds> hulls;
    double hullHeights = 0.0;
    for (const Contour& contour : outline.contours) {
        for (const Segment& s : contour) {
            hulls.push_back(HullBounds(s));
            hullHeights += hulls.back().Height();
        }
    }
    // About as many bands as segments, so that a band holds few more segments than cross it:
    // bands one unit high, thinner for many segments, no more than kMostBands, and wider
    // where tall segments would be listed in more than kMostEntries bands in all.
    constexpr double kMostBands = 4096.0;
    constexpr double kMostEntries = 4.0e6;
    const double height = bounds.Height();
    const double count = static_cast<double>(hulls.size());
    m_bandHeight = std::max(height / kMostBands, std::min(1.0, height / count));
    const double entries = hullHeights / std::max(m_bandHeight, 1e-300) + 2.0 * count;
    if (entries > kMostEntries) m_bandHeight *= entries / kMostEntries;
    if (!(m_bandHeight > 0.0)) m_bandHeight = 1.0;
    const int bands = static_cast<int>(std::floor(height / m_bandHeight)) + 1;
    m_bands.resize(static_cast<size_t>(bands));
    size_t index = 0;
    for (const Contour& contour : outline.contours) {
        for (const Segment& s : contour) {
            const Bounds& hull = hulls[index++];
            const int first = std::clamp(Band(hull.min.y), 0, bands - 1);
            const int last = std::clamp(Band(hull.max.y), 0, bands - 1);
            for (int b = first; b <= last; ++b) {
                m_bands[static_cast<size_t>(b)].push_back(static_cast<int>(m_segments.size()));
            }
            m_segments.push_back(s);
            m_left.push_back(hull.min.x);
            m_right.push_back(hull.max.x);
        }
    }
}

int WindingIndex::Band(double y) const {
    return static_cast<int>(std::floor((y - m_top) / m_bandHeight));
}

int WindingIndex::At(Vec2 p) const {
    // The crossings to the right of p, as Scanline(p.y).At(p.x) counts them, without sorting.
    const int band = Band(p.y);
    if (band < 0 || band >= static_cast<int>(m_bands.size())) return 0;
    std::vector<Crossing> crossings;
    for (int k : m_bands[static_cast<size_t>(band)]) {
        // A segment's crossings lie within its hull, up to a few units of rounding: one whose
        // hull ends clearly left of p has none to its right.
        const double right = m_right[static_cast<size_t>(k)];
        if (right + 1e-9 * (1.0 + std::fabs(right)) < p.x) continue;
        const Segment& s = m_segments[static_cast<size_t>(k)];
        const double left = m_left[static_cast<size_t>(k)];
        if (s.IsLine() && left - 1e-9 * (1.0 + std::fabs(left)) > p.x) {
            // A line clearly right of p: whether it crosses, and which way, is all that counts,
            // found from its ends as MonotoneCrossing takes them.
            const double a = s.PointAt(0.0).y;
            const double b = s.PointAt(1.0).y;
            if ((a <= p.y) != (b <= p.y)) crossings.push_back({left, b > a ? 1 : -1});
            continue;
        }
        AddCrossings(s, p.y, &crossings);
    }
    int winding = 0;
    for (const Crossing& c : crossings) {
        if (c.x > p.x) winding += c.direction;
    }
    return winding;
}

ScanlineCrossings WindingIndex::Scanline(double y) const {
    ScanlineCrossings line;
    const int band = Band(y);
    if (band < 0 || band >= static_cast<int>(m_bands.size())) return line;
    std::vector<Crossing> crossings;
    for (int k : m_bands[static_cast<size_t>(band)]) {
        AddCrossings(m_segments[static_cast<size_t>(k)], y, &crossings);
    }
    std::sort(crossings.begin(), crossings.end(),
              [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
    line.m_x.resize(crossings.size());
    line.m_windingFrom.resize(crossings.size());
    int winding = 0;
    for (size_t k = crossings.size(); k-- > 0;) {
        winding += crossings[k].direction;
        line.m_x[k] = crossings[k].x;
        line.m_windingFrom[k] = winding;
    }
    return line;
}
