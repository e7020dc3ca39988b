// Winding number of an outline's exact curves around a point.
#pragma once

#include <cstddef>
#include <vector>

#include "tools/imagegen/geometry/Outline.h"

// Where the horizontal line at one height crosses the outline: the winding number of any point
// of that line, from the crossings to its right.
class ScanlineCrossings {
public:
    // The winding number at (x, the line's height).
    int At(double x) const;
    // The same for points taken from left to right: *cursor (0 for the first point) keeps how
    // many crossings lie at or left of the last x, and the search goes on from there.
    int At(double x, size_t* cursor) const;

private:
    friend class WindingIndex;
    std::vector<double> m_x;         // crossings, ascending
    std::vector<int> m_windingFrom;  // m_windingFrom[k]: the sum of the directions of crossings
                                     // k, k + 1, ...
};

// Winding numbers of points of one outline (how many times the contours wind around a point,
// counted along a ray towards +x, each crossing signed by the direction in y), computed on the
// curves themselves, not on a flattened copy; for a point on the outline the result is one of
// the values on either side. The segments are sorted by the extent of their hulls into
// horizontal bands, about as many as segments, and a point or a line is tested against those
// of its own band only. Keeps its own copy of the segments.
class WindingIndex {
public:
    explicit WindingIndex(const Outline& outline);

    int At(Vec2 p) const;
    ScanlineCrossings Scanline(double y) const;

private:
    int Band(double y) const;

    double m_top = 0.0;
    double m_bandHeight = 1.0;
    std::vector<Segment> m_segments;
    std::vector<double> m_left;             // the left edge of each segment's hull
    std::vector<double> m_right;            // the right edge of each segment's hull
    std::vector<std::vector<int>> m_bands;  // indices into m_segments
};
