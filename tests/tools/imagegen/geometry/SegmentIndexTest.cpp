/*
 * Checks SegmentIndex::VisitNear against a brute-force scan using DistanceToBox over random boxes.
 * With a fixed reach, the multiset of visited items must equal every box within that reach. With a
 * reach that reads the nearest distance found so far, the search must end at the nearest box after
 * visiting only a few of them.
 */
#include "tools/imagegen/geometry/SegmentIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

namespace {

// Boxes of many sizes, some overlapping, some identical, some degenerate (points and lines).
std::vector<Bounds> RandomBoxes(int count, std::mt19937* random) {
    std::uniform_real_distribution<double> place(-50.0, 300.0);
    std::uniform_real_distribution<double> size(0.0, 20.0);
    std::vector<Bounds> boxes;
    for (int k = 0; k < count; ++k) {
        const Vec2 min{place(*random), place(*random)};
        // Every 7th box has zero width and every 5th zero height, so box 0 is a point. Every 11th
        // box is pushed twice, so identical boxes sit under distinct items.
        const double w = k % 7 == 0 ? 0.0 : size(*random);
        const double h = k % 5 == 0 ? 0.0 : size(*random);
        boxes.push_back({min, min + Vec2{w, h}, true});
        if (k % 11 == 0) boxes.push_back(boxes.back());
    }
    return boxes;
}

// Whatever the reach, the items visited are exactly those whose box lies within it.
TEST(SegmentIndex, VisitsExactlyTheBoxesWithinReach) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> place(-80.0, 330.0);
    for (int count : {0, 1, 3, 5, 40, 1000}) {
        const std::vector<Bounds> boxes = RandomBoxes(count, &random);
        const SegmentIndex index(boxes);
        for (int trial = 0; trial < 50; ++trial) {
            const Vec2 p{place(random), place(random)};
            // Every third trial uses reach 0, which admits only boxes at distance 0. The others
            // use 2·trial, up to 98 at trial 49.
            const double reach = trial % 3 == 0 ? 0.0 : 2.0 * trial;
            // A multiset is used so that an item visited twice, or a duplicate box missed, shows
            // as a difference.
            std::multiset<int> visited;
            index.VisitNear(
                p, [&] { return reach; },
                [&](int item, double d) {
                    visited.insert(item);
                    // The reported distance must equal DistanceToBox exactly, not merely
                    // approximately.
                    EXPECT_EQ(d, DistanceToBox(boxes[static_cast<size_t>(item)], p));
                });
            std::multiset<int> expected;
            for (size_t k = 0; k < boxes.size(); ++k) {
                if (DistanceToBox(boxes[k], p) <= reach) expected.insert(static_cast<int>(k));
            }
            EXPECT_EQ(visited, expected) << count << " boxes, trial " << trial;
        }
    }
}

// A search that narrows its reach to the nearest box found ends with the nearest box.
TEST(SegmentIndex, NarrowingSearchFindsTheNearestBox) {
    std::mt19937 random(11);
    std::uniform_real_distribution<double> place(-80.0, 330.0);
    const std::vector<Bounds> boxes = RandomBoxes(2000, &random);
    const SegmentIndex index(boxes);
    for (int trial = 0; trial < 200; ++trial) {
        const Vec2 p{place(random), place(random)};
        double nearest = 1e300;
        int visits = 0;
        index.VisitNear(
            p, [&] { return nearest; },
            [&](int, double d) {
                ++visits;
                nearest = std::min(nearest, d);
            });
        double expected = 1e300;
        for (const Bounds& b : boxes) expected = std::min(expected, DistanceToBox(b, p));
        EXPECT_EQ(nearest, expected);
        // Fewer than 200 visits out of 2000 boxes shows that the shrinking reach prunes most of
        // the index.
        EXPECT_LT(visits, 200) << "the search should look at few of the 2000 boxes";
    }
}

}  // namespace
