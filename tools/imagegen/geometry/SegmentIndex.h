// A bounding-volume hierarchy over boxes (the hulls of an outline's segments), for finding the
// segments nearest to a point without measuring the others.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "tools/imagegen/geometry/Outline.h"

class SegmentIndex {
public:
    SegmentIndex() = default;
    // Indexes boxes[k] as item k. Built deterministically: the same boxes give the same tree.
    explicit SegmentIndex(const std::vector<Bounds>& boxes);

    // Calls visit(item, boxDistance) for every item whose box lies within reach() of p, nearer
    // subtrees first; reach() is asked again before every subtree and item, so a search that
    // narrows it as it finds nearer items skips what can no longer be nearer. Items whose box
    // lies farther than reach() are skipped; one at exactly reach() is visited.
    template <typename Reach, typename Visit>
    void VisitNear(Vec2 p, Reach reach, Visit visit) const;

    bool Empty() const { return m_nodes.empty(); }

private:
    struct Node {
        Bounds box;
        // A leaf holds m_items[first, first + count); an inner node has count 0 and its two
        // children at first and first + 1.
        int32_t first = 0;
        int32_t count = 0;
    };

    // Fills node `node` with items m_items[begin, end), adding its subtree after it.
    void Build(int node, const std::vector<Vec2>& centres, int begin, int end);

    std::vector<Node> m_nodes;  // the root first
    std::vector<int> m_items;
    std::vector<Bounds> m_boxes;
};

namespace segment_index_detail {

// The squared distance from p to the nearest point of the box (0 inside it).
inline double SquaredDistanceToBox(const Bounds& box, Vec2 p) {
    const double dx = std::max({box.min.x - p.x, 0.0, p.x - box.max.x});
    const double dy = std::max({box.min.y - p.y, 0.0, p.y - box.max.y});
    return dx * dx + dy * dy;
}

// Whether a box at squared distance d2 may lie within `reach`: the comparison of squares, which
// saves a square root per box, widened by far more than its rounding so that it never turns
// away a box that the exact comparison of distances (DistanceToBox(box, p) <= reach) lets in.
inline bool WithinReach(double d2, double reach) {
    return reach >= 0.0 && d2 <= reach * reach * (1.0 + 1e-12);
}

}  // namespace segment_index_detail

template <typename Reach, typename Visit>
void SegmentIndex::VisitNear(Vec2 p, Reach reach, Visit visit) const {
    using segment_index_detail::SquaredDistanceToBox;
    using segment_index_detail::WithinReach;
    if (m_nodes.empty()) return;
    // Depth stays below 64 since every split halves the items.
    int stack[64];
    double stackDistance[64];  // squared
    int depth = 0;
    stack[depth] = 0;
    stackDistance[depth++] = SquaredDistanceToBox(m_nodes[0].box, p);
    while (depth > 0) {
        --depth;
        const Node& node = m_nodes[static_cast<size_t>(stack[depth])];
        if (!WithinReach(stackDistance[depth], reach())) continue;
        if (node.count > 0) {
            for (int k = node.first; k < node.first + node.count; ++k) {
                const int item = m_items[static_cast<size_t>(k)];
                const Bounds& box = m_boxes[static_cast<size_t>(item)];
                if (!WithinReach(SquaredDistanceToBox(box, p), reach())) continue;
                const double d = DistanceToBox(box, p);
                if (d <= reach()) visit(item, d);
            }
            continue;
        }
        const double a = SquaredDistanceToBox(m_nodes[static_cast<size_t>(node.first)].box, p);
        const double b = SquaredDistanceToBox(m_nodes[static_cast<size_t>(node.first) + 1].box, p);
        // The nearer child goes on top of the stack, to be searched first.
        const bool firstNearer = a <= b;
        stack[depth] = firstNearer ? node.first + 1 : node.first;
        stackDistance[depth++] = firstNearer ? b : a;
        stack[depth] = firstNearer ? node.first : node.first + 1;
        stackDistance[depth++] = firstNearer ? a : b;
    }
}
