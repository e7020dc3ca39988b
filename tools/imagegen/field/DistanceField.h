// Signed distance from the centres of a grid of unit cells to an outline, and its 8-bit form.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "tools/imagegen/geometry/Outline.h"
#include "tools/imagegen/geometry/SegmentIndex.h"
#include "tools/imagegen/geometry/SegmentPieces.h"
#include "tools/imagegen/geometry/Winding.h"

// For each cell (i, j) of a width × height grid, the distance from its centre
// (i + 0.5, j + 0.5) to the nearest point of the outline's curves, positive where the winding
// number there is nonzero (inside) and negative outside; row-major, row 0 first. A distance
// greater than `reach` comes out as ±reach, which spares measuring it exactly where only its
// sign and that it exceeds `reach` matter. Rows are shared among `threads` threads; the result
// does not depend on how many.
std::vector<double> SignedDistanceField(const Outline& outline, int width, int height,
                                        int threads = 1,
                                        double reach = std::numeric_limits<double>::infinity());

// Signed distance from p to the outline, positive inside.
double SignedDistance(const Outline& outline, Vec2 p);

// Distances from points to the nearest point of an outline's curves, for many points: the
// hulls of the segments (of short pieces of long cubics) are indexed, and a segment whose
// pieces lie farther than the nearest segment found so far is not measured. Keeps its own
// copy of the segments.
class CurveDistance {
public:
    explicit CurveDistance(const Outline& outline);

    // The unsigned distance from p to the curves (infinite for an empty outline).
    double At(Vec2 p) const;
    // Whether At(p) <= reach, found without measuring the nearest segment exactly where a
    // nearer-than-reach one turns up first.
    bool Within(Vec2 p, double reach) const;
    // The same, trying segment *hint first (an index from an earlier call, or -1) and leaving
    // in it the segment found within reach, if any: for points close together, which mostly
    // share their nearest segment. The answer is Within(p, reach) for any hint.
    bool Within(Vec2 p, double reach, int* hint) const;
    // At(p) where it is at most `reach`, infinity where it is more; *hint as for Within.
    double NearestWithin(Vec2 p, double reach, int* hint) const;
    // Positive where the winding number is nonzero (inside), negative outside.
    double SignedAt(Vec2 p) const;
    // The winding numbers that give SignedAt its sign.
    const WindingIndex& Winding() const { return m_winding; }

private:
    // At(p), knowing that segment `seed` (if not -1) lies seedDistance from p.
    double Nearest(Vec2 p, int seed, double seedDistance) const;
    // Within(p, reach, hint), leaving in *found the distance of the segment found within reach.
    bool Find(Vec2 p, double reach, int* hint, double* found) const;

    WindingIndex m_winding;
    std::vector<Segment> m_segments;
    std::vector<double> m_bulges;        // ChordBulge of each segment
    std::vector<SegmentPiece> m_pieces;  // the segments, long cubics cut (SegmentPieces.h)
    SegmentIndex m_index;                // over the pieces' boxes
};

// round(255 × clamp(0.5 + distance / (2 × spread), 0, 1)): the encoding that
// assets/DistanceFieldEncoding.h defines.
uint8_t EncodeDistance(double distance, double spread);

// The distance an encoded value stands for (exact for values that were not clamped, up to the
// rounding to 8 bits).
double DecodeDistance(double encoded, double spread);
