// Long curves cut into short pieces for indexing: the boxes and chords of the pieces bound the
// distance to a curve far more tightly than those of the whole curve, which spares measuring
// a long curve exactly from points that lie nowhere near it.
#pragma once

#include <vector>

#include "tools/imagegen/geometry/Outline.h"

// One piece of a segment.
struct SegmentPiece {
    int segment = 0;     // index of the segment it is part of
    Segment piece;       // that part (the whole segment where it is not cut)
    double bulge = 0.0;  // ChordBulge of the piece
    Bounds box;          // the piece's hull, widened by far more than the rounding of the cuts, so
                         // that no point of the segment's part lies outside it
};

// The pieces of `segments`, in order: lines, quadratics (whose distance has a closed form,
// cheaper than more pieces) and cubics whose control polygon is at most `length` long whole,
// with their exact hull; longer cubics cut at equal steps of their parameter into pieces
// about `length` long, at most kMostPiecesPerSegment.
std::vector<SegmentPiece> CutIntoPieces(const std::vector<Segment>& segments, double length);

constexpr int kMostPiecesPerSegment = 32;
