/*
 * Emits one SegmentPiece per line, quadratic or short cubic, or several for a long cubic, in input
 * order. Each piece carries its source segment's index, its ChordBulge and a box from HullBounds,
 * and only cut pieces get a box widened by a margin scaled to their coordinates.
 */
#include "tools/imagegen/geometry/SegmentPieces.h"

#include <algorithm>
#include <cmath>

#include "tools/imagegen/geometry/SegmentDistance.h"

std::vector<SegmentPiece> CutIntoPieces(const std::vector<Segment>& segments, double length) {
    std::vector<SegmentPiece> pieces;
    pieces.reserve(segments.size());
    for (size_t index = 0; index < segments.size(); ++index) {
        const Segment& s = segments[index];
        double polygon = 0.0;
        for (int k = 1; k < s.PointCount(); ++k) polygon += Length(s.Point(k) - s.Point(k - 1));
        // The control polygon's length is at least the curve's. A polygon of 25 against a length
        // of 10 gives ceil(2.5) = 3 pieces, capped at kMostPiecesPerSegment. The negated
        // comparison also keeps a cubic whole when either number is NaN.
        const int count = s.kind != SegmentKind::kCubic || !(polygon > length)
                              ? 1
                              : static_cast<int>(std::min<double>(kMostPiecesPerSegment,
                                                                  std::ceil(polygon / length)));
        if (count == 1) {
            pieces.push_back({static_cast<int>(index), s, ChordBulge(s), HullBounds(s)});
            continue;
        }
        Segment rest = s;
        for (int k = 0; k < count; ++k) {
            Segment piece = rest;
            // Cutting the remainder at 1/(count − k) takes the next equal share of the original
            // parameter: with 3 pieces, first at 1/3, then at 1/2 of the last two thirds; the
            // final piece is what remains.
            if (k + 1 < count) SplitSegment(rest, 1.0 / (count - k), &piece, &rest);
            Bounds box = HullBounds(piece);
            // The cuts round the control points; the margin keeps the segment's part inside.
            const double margin =
                1e-9 * (1.0 + std::max({std::fabs(box.min.x), std::fabs(box.min.y),
                                        std::fabs(box.max.x), std::fabs(box.max.y)}));
            box.min = box.min - Vec2{margin, margin};
            box.max = box.max + Vec2{margin, margin};
            pieces.push_back({static_cast<int>(index), piece, ChordBulge(piece), box});
        }
    }
    return pieces;
}
