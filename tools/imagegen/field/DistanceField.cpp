#include "tools/imagegen/field/DistanceField.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "tools/imagegen/field/ParallelRows.h"
#include "tools/imagegen/geometry/SegmentDistance.h"
#include "tools/imagegen/geometry/SegmentPieces.h"
#include "tools/imagegen/geometry/Winding.h"

namespace {

// The segments measured so far by one search, so that a segment reached through several of its
// pieces is measured once. Measuring one again gives the same answer, so a segment that no
// longer fits is merely measured again.
class MeasuredSegments {
public:
    // True the first time `segment` is offered (and whenever the list is full).
    bool Add(int segment) {
        for (int k = 0; k < m_count; ++k) {
            if (m_segments[k] == segment) return false;
        }
        if (m_count < kSize) m_segments[m_count++] = segment;
        return true;
    }

private:
    static constexpr int kSize = 16;
    int m_segments[kSize];
    int m_count = 0;
};

// Lengths of the pieces that long cubics are indexed by, in the outline's units (texels).
constexpr double kPieceLength = 2.0;

}  // namespace

CurveDistance::CurveDistance(const Outline& outline) : m_winding(outline) {
    for (const Contour& contour : outline.contours) {
        for (const Segment& s : contour) {
            m_segments.push_back(s);
            m_bulges.push_back(ChordBulge(s));
        }
    }
    m_pieces = CutIntoPieces(m_segments, kPieceLength);
    std::vector<Bounds> boxes;
    boxes.reserve(m_pieces.size());
    for (const SegmentPiece& piece : m_pieces) boxes.push_back(piece.box);
    m_index = SegmentIndex(boxes);
}

double CurveDistance::At(Vec2 p) const {
    return Nearest(p, -1, std::numeric_limits<double>::infinity());
}

double CurveDistance::Nearest(Vec2 p, int seed, double seedDistance) const {
    // No point of a segment's piece is nearer than the piece's box, nor than its lower bound:
    // a segment whose pieces are all bounded no nearer than the nearest segment found so far
    // is not nearer. The seed is one segment measured already.
    double nearest = seedDistance;
    MeasuredSegments measured;
    if (seed >= 0) measured.Add(seed);
    m_index.VisitNear(
        p, [&] { return nearest; },
        [&](int k, double bound) {
            const SegmentPiece& piece = m_pieces[static_cast<size_t>(k)];
            if (bound >= nearest || DistanceLowerBound(piece.piece, piece.bulge, p) >= nearest ||
                !measured.Add(piece.segment)) {
                return;
            }
            const Segment& s = m_segments[static_cast<size_t>(piece.segment)];
            nearest = std::min(nearest, ClosestPointOnSegment(s, p).distance);
        });
    return nearest;
}

bool CurveDistance::Within(Vec2 p, double reach) const {
    int hint = -1;
    double found = 0.0;
    return Find(p, reach, &hint, &found);
}

bool CurveDistance::Within(Vec2 p, double reach, int* hint) const {
    double found = 0.0;
    return Find(p, reach, hint, &found);
}

double CurveDistance::NearestWithin(Vec2 p, double reach, int* hint) const {
    double found = 0.0;
    if (!Find(p, reach, hint, &found)) return std::numeric_limits<double>::infinity();
    return Nearest(p, *hint, found);
}

bool CurveDistance::Find(Vec2 p, double reach, int* hint, double* found) const {
    // The search below answers whether any segment lies within reach, since no piece is
    // bounded farther than its segment lies: a hinted segment within reach gives its answer.
    const size_t index = static_cast<size_t>(*hint);
    if (*hint >= 0 && index < m_segments.size() &&
        DistanceLowerBound(m_segments[index], m_bulges[index], p) <= reach) {
        *found = ClosestPointOnSegment(m_segments[index], p).distance;
        if (*found <= reach) return true;
    }
    bool within = false;
    MeasuredSegments measured;
    m_index.VisitNear(
        p, [&] { return within ? -1.0 : reach; },
        [&](int k, double) {
            const SegmentPiece& piece = m_pieces[static_cast<size_t>(k)];
            if (DistanceLowerBound(piece.piece, piece.bulge, p) > reach ||
                !measured.Add(piece.segment)) {
                return;
            }
            const Segment& s = m_segments[static_cast<size_t>(piece.segment)];
            *found = ClosestPointOnSegment(s, p).distance;
            within = *found <= reach;
            if (within) *hint = piece.segment;
        });
    return within;
}

double CurveDistance::SignedAt(Vec2 p) const {
    const double nearest = At(p);
    return m_winding.At(p) != 0 ? nearest : -nearest;
}

double SignedDistance(const Outline& outline, Vec2 p) {
    return CurveDistance(outline).SignedAt(p);
}

std::vector<double> SignedDistanceField(const Outline& outline, int width, int height, int threads,
                                        double reach) {
    std::vector<double> field;
    if (width <= 0 || height <= 0) return field;
    field.resize(static_cast<size_t>(width) * height);
    const CurveDistance distance(outline);
    const bool bounded = reach < std::numeric_limits<double>::infinity();
    ForEachRow(height, threads, [&](int j) {
        // One scanline gives the winding numbers of the whole row.
        const ScanlineCrossings line = distance.Winding().Scanline(j + 0.5);
        int hint = -1;  // the segment last found within reach along the row
        for (int i = 0; i < width; ++i) {
            const Vec2 p{i + 0.5, j + 0.5};
            const double nearest =
                bounded ? std::min(reach, distance.NearestWithin(p, reach, &hint)) : distance.At(p);
            field[static_cast<size_t>(j) * width + i] = line.At(i + 0.5) != 0 ? nearest : -nearest;
        }
    });
    return field;
}

uint8_t EncodeDistance(double distance, double spread) {
    const double unit = std::clamp(0.5 + distance / (2.0 * spread), 0.0, 1.0);
    return static_cast<uint8_t>(std::floor(255.0 * unit + 0.5));
}

double DecodeDistance(double encoded, double spread) {
    return (encoded / 255.0 - 0.5) * 2.0 * spread;
}
