// A multi-channel distance field: per texel centre, three signed pseudo-distances to the
// outline, each channel from the nearest segment among those of its colour, so that the
// median of the three, interpolated, keeps corners sharp.
#pragma once

#include <vector>

#include "tools/imagegen/field/EdgeColoring.h"
#include "tools/imagegen/geometry/SegmentIndex.h"
#include "tools/imagegen/geometry/SegmentPieces.h"

// Three values per texel of a width × height grid, row-major from the top, in texels,
// positive inside.
struct ChannelField {
    int width = 0;
    int height = 0;
    std::vector<double> channel[3];
};

// For each contour, +1 when the shape lies on the side of its segments where
// Cross(direction, p - curve point) is positive, -1 when on the other. Taken from the exact
// winding number on either side of the contour's segments (the majority where they differ; of
// 64 segments spread along a longer contour), or from the contour's orientation where no
// segment tells. Contours are shared among `threads` threads; the result does not depend on
// how many.
std::vector<int> ContourFillSides(const Outline& outline, int threads = 1);

// How a point relates to one segment.
struct EdgeDistance {
    double distance = 0.0;       // to the nearest point of the segment
    double orthogonality = 0.0;  // |sin| of the angle between the segment and the way to p
    double pseudo = 0.0;         // signed; beyond an end, the distance to the end's tangent
};

// The distance from p to `segment`, whose contour has fill side `fillSide`. Where the nearest
// point is an end and p lies beyond it along the segment's direction there, the pseudo-distance
// is the signed distance to the straight continuation of the segment, which is what lets two
// channels meet in a sharp corner.
EdgeDistance MeasureEdge(const Segment& segment, int fillSide, Vec2 p);

// True when `a` is nearer than `b`: by distance, and where the distances tie (at a shared
// end) by the more orthogonal approach.
bool Nearer(const EdgeDistance& a, const EdgeDistance& b);

// The three channel functions of a coloured outline, evaluated at any point: per channel, the
// pseudo-distance of the nearest segment that feeds it, found through an index of the hulls of
// the segments (of short pieces of long cubics). Keeps its own copy of the segments; `threads`
// share the contours' fill sides while it is built.
class ChannelDistances {
public:
    explicit ChannelDistances(const ColoredOutline& colored, int threads = 1);

    // Writes the three channels at p; a channel that no segment feeds reads as far outside.
    void At(Vec2 p, double channels[3]) const;

private:
    struct Edge {
        Segment segment;
        ChannelMask color;
        int fillSide;
    };
    std::vector<Edge> m_edges;
    std::vector<SegmentPiece> m_pieces;  // the edges' segments, long cubics cut
    SegmentIndex m_index;                // over the pieces' boxes
};

// The three channels at the texel centres (i + 0.5, j + 0.5). Where `farSigned` is given, a
// texel whose value there is at least `far` in size takes that value in all three channels
// without being measured: far from the outline only the side matters, which the true signed
// distance gives. Rows are shared among `threads` threads; the result does not depend on how
// many.
ChannelField MultiChannelDistanceField(const ColoredOutline& colored, int width, int height,
                                       int threads = 1,
                                       const std::vector<double>* farSigned = nullptr,
                                       double far = 0.0);
