#include "tools/imagegen/geometry/SegmentPieces.h"

#include <gtest/gtest.h>

#include <random>

#include "tools/imagegen/geometry/SegmentDistance.h"

namespace {

// Every piece bounds the distance to its segment from below: for points near and far, the
// nearest of the pieces' boxes and of their chord bounds is never farther than the segment.
// Long cubics are cut, lines, quadratics and short cubics are not, and the pieces of a segment
// join.
TEST(SegmentPieces, PiecesBoundTheirSegmentsAndJoin) {
    const std::vector<Segment> segments = {
        Segment::Cubic({0, 0}, {40, 90}, {120, -60}, {160, 30}),   // long S-curve
        Segment::Quadratic({10, 50}, {130, 70}, {250, 52}),        // long, shallow
        Segment::Cubic({3, 3}, {3.3, 3.5}, {3.6, 3.2}, {3.9, 3}),  // short: whole
        Segment::Line({0, 60}, {256, 2}),                          // line: whole
        Segment::Cubic({1e3, 1e3}, {1e3 + 80, 1e3}, {1e3, 1e3 + 80}, {1e3 + 90, 1e3 + 90}),
    };
    const std::vector<SegmentPiece> pieces = CutIntoPieces(segments, 2.0);
    std::vector<int> count(segments.size(), 0);
    for (size_t k = 0; k < pieces.size(); ++k) {
        const SegmentPiece& piece = pieces[k];
        ++count[static_cast<size_t>(piece.segment)];
        if (k > 0 && pieces[k - 1].segment == piece.segment) {
            EXPECT_EQ(pieces[k - 1].piece.to.x, piece.piece.from.x);
            EXPECT_EQ(pieces[k - 1].piece.to.y, piece.piece.from.y);
        }
    }
    EXPECT_EQ(count[0], kMostPiecesPerSegment);  // about 300 texels of control polygon
    EXPECT_EQ(count[1], 1);
    EXPECT_EQ(count[2], 1);
    EXPECT_EQ(count[3], 1);
    EXPECT_EQ(pieces.front().piece.from.x, segments[0].from.x);

    std::mt19937 random(3);
    std::uniform_real_distribution<double> offset(-3.0, 3.0);
    for (size_t s = 0; s < segments.size(); ++s) {
        for (int trial = 0; trial < 400; ++trial) {
            const double t = (trial % 100) / 99.0;
            const Vec2 p = segments[s].PointAt(t) +
                           Vec2{offset(random), offset(random)} * (trial < 200 ? 0.01 : 1.0);
            const double distance = ClosestPointOnSegment(segments[s], p).distance;
            double bound = 1e300;
            for (const SegmentPiece& piece : pieces) {
                if (piece.segment != static_cast<int>(s)) continue;
                bound = std::min(bound, std::max(DistanceToBox(piece.box, p),
                                                 DistanceLowerBound(piece.piece, piece.bulge, p)));
            }
            ASSERT_LE(bound, distance) << "segment " << s << " point " << p.x << "," << p.y;
            // and tight where the segment is cut
            if (count[s] > 1) {
                ASSERT_GT(bound, distance - 0.5) << "segment " << s;
            }
        }
    }
}

}  // namespace
