#include "tools/imagegen/geometry/SegmentIndex.h"

#include <algorithm>

namespace {

constexpr int kLeafItems = 4;

Bounds Union(const Bounds& a, const Bounds& b) {
    if (!a.valid) return b;
    if (!b.valid) return a;
    Bounds u;
    u.valid = true;
    u.min = {std::min(a.min.x, b.min.x), std::min(a.min.y, b.min.y)};
    u.max = {std::max(a.max.x, b.max.x), std::max(a.max.y, b.max.y)};
    return u;
}

}  // namespace

SegmentIndex::SegmentIndex(const std::vector<Bounds>& boxes) : m_boxes(boxes) {
    if (boxes.empty()) return;
    std::vector<Vec2> centres(boxes.size());
    for (size_t k = 0; k < boxes.size(); ++k) centres[k] = (boxes[k].min + boxes[k].max) * 0.5;
    m_items.resize(boxes.size());
    for (size_t k = 0; k < boxes.size(); ++k) m_items[k] = static_cast<int>(k);
    m_nodes.reserve(2 * boxes.size() / kLeafItems + 2);
    m_nodes.emplace_back();
    Build(0, centres, 0, static_cast<int>(boxes.size()));
}

void SegmentIndex::Build(int node, const std::vector<Vec2>& centres, int begin, int end) {
    Bounds box;
    Bounds spread;  // of the centres
    for (int k = begin; k < end; ++k) {
        const int item = m_items[static_cast<size_t>(k)];
        box = Union(box, m_boxes[static_cast<size_t>(item)]);
        const Vec2 c = centres[static_cast<size_t>(item)];
        spread = Union(spread, Bounds{c, c, true});
    }
    m_nodes[static_cast<size_t>(node)].box = box;
    if (end - begin <= kLeafItems) {
        m_nodes[static_cast<size_t>(node)].first = begin;
        m_nodes[static_cast<size_t>(node)].count = end - begin;
        return;
    }
    // Halve the items at the median of their centres along x or along y, whichever gives the
    // two halves the smaller boxes (the sum of their half perimeters), so that boxes which
    // share their centres' extent along one axis (long parallel segments) are not split across
    // it; ties go to the wider extent of the centres, and ties among centres by item number, so
    // the tree does not depend on the selection's order.
    const int middle = begin + (end - begin) / 2;
    auto halve = [&](bool alongX) {
        std::nth_element(m_items.begin() + begin, m_items.begin() + middle, m_items.begin() + end,
                         [&](int a, int b) {
                             const Vec2 ca = centres[static_cast<size_t>(a)];
                             const Vec2 cb = centres[static_cast<size_t>(b)];
                             const double va = alongX ? ca.x : ca.y;
                             const double vb = alongX ? cb.x : cb.y;
                             return va != vb ? va < vb : a < b;
                         });
    };
    auto cost = [&]() {
        Bounds first;
        Bounds second;
        for (int k = begin; k < end; ++k) {
            const Bounds& b = m_boxes[static_cast<size_t>(m_items[static_cast<size_t>(k)])];
            if (k < middle) {
                first = Union(first, b);
            } else {
                second = Union(second, b);
            }
        }
        return first.Width() + first.Height() + second.Width() + second.Height();
    };
    const bool widerAlongX = spread.Width() >= spread.Height();
    halve(!widerAlongX);
    const double otherCost = cost();
    halve(widerAlongX);
    if (otherCost < cost()) halve(!widerAlongX);
    // Both children are added before either subtree, so that they sit side by side.
    const int children = static_cast<int>(m_nodes.size());
    m_nodes[static_cast<size_t>(node)].first = children;
    m_nodes[static_cast<size_t>(node)].count = 0;
    m_nodes.emplace_back();
    m_nodes.emplace_back();
    Build(children, centres, begin, middle);
    Build(children + 1, centres, middle, end);
}
