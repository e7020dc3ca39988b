#include "tools/imagegen/field/MultiChannelField.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "tools/imagegen/field/ParallelRows.h"
#include "tools/imagegen/geometry/SegmentDistance.h"
#include "tools/imagegen/geometry/Winding.h"

namespace {

// Twice the signed area enclosed by a contour's curves, from a fine polyline along them.
double ContourArea(const Contour& contour) {
    double area = 0.0;
    for (const Segment& s : contour) {
        constexpr int kSteps = 16;
        Vec2 previous = s.from;
        for (int k = 1; k <= kSteps; ++k) {
            const Vec2 p = s.PointAt(static_cast<double>(k) / kSteps);
            area += Cross(previous, p);
            previous = p;
        }
    }
    return area;
}

// Lengths of the pieces that long cubics are indexed by, in texels.
constexpr double kPieceLength = 2.0;

}  // namespace

std::vector<int> ContourFillSides(const Outline& outline, int threads) {
    const Bounds bounds = OutlineBounds(outline);
    const double step = 1e-6 * std::max({1.0, bounds.Width(), bounds.Height()});
    const WindingIndex winding(outline);
    std::vector<int> sides(outline.contours.size());
    ForEachRow(static_cast<int>(sides.size()), threads, [&](int c) {
        const Contour& contour = outline.contours[static_cast<size_t>(c)];
        int vote = 0;
        // Up to kMostVotes segments spread evenly along the contour vote.
        constexpr size_t kMostVotes = 64;
        const size_t voters = std::min(contour.size(), kMostVotes);
        for (size_t k = 0; k < voters; ++k) {
            const Segment& s = contour[k * contour.size() / voters];
            const Vec2 q = s.PointAt(0.5);
            const Vec2 n = Normalized(s.TangentAt(0.5));
            const Vec2 left{-n.y, n.x};  // Cross(n, left) > 0
            const bool plus = winding.At(q + left * step) != 0;
            const bool minus = winding.At(q - left * step) != 0;
            if (plus != minus) vote += plus ? 1 : -1;
        }
        if (vote == 0) vote = ContourArea(contour) >= 0.0 ? 1 : -1;
        sides[static_cast<size_t>(c)] = vote > 0 ? 1 : -1;
    });
    return sides;
}

EdgeDistance MeasureEdge(const Segment& segment, int fillSide, Vec2 p) {
    const ClosestPoint closest = ClosestPointOnSegment(segment, p);
    const Vec2 q = segment.PointAt(closest.t);
    Vec2 direction = segment.TangentAt(closest.t);
    if (closest.t <= 0.0 || Dot(direction, direction) == 0.0) {
        direction = closest.t >= 1.0 ? segment.EndDirection() : segment.StartDirection();
    }
    direction = Normalized(direction);
    const Vec2 toPoint = p - q;
    EdgeDistance e;
    e.distance = closest.distance;
    const double side = Cross(direction, toPoint);
    e.orthogonality = e.distance > 0.0 ? std::fabs(side) / e.distance : 1.0;
    e.pseudo = (side >= 0.0 ? 1.0 : -1.0) * fillSide * e.distance;
    // Beyond an end: the distance to the line that continues the segment there.
    const bool beforeStart = closest.t <= 0.0 && Dot(toPoint, direction) < 0.0;
    const bool afterEnd = closest.t >= 1.0 && Dot(toPoint, direction) > 0.0;
    if (beforeStart || afterEnd) e.pseudo = fillSide * side;
    return e;
}

bool Nearer(const EdgeDistance& a, const EdgeDistance& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.orthogonality > b.orthogonality;
}

ChannelDistances::ChannelDistances(const ColoredOutline& colored, int threads) {
    const std::vector<int> sides = ContourFillSides(colored.outline, threads);
    std::vector<Segment> segments;
    for (size_t c = 0; c < colored.outline.contours.size(); ++c) {
        const Contour& contour = colored.outline.contours[c];
        for (size_t s = 0; s < contour.size(); ++s) {
            m_edges.push_back({contour[s], colored.colors[c][s], sides[c]});
            segments.push_back(contour[s]);
        }
    }
    m_pieces = CutIntoPieces(segments, kPieceLength);
    std::vector<Bounds> boxes;
    boxes.reserve(m_pieces.size());
    for (const SegmentPiece& piece : m_pieces) boxes.push_back(piece.box);
    m_index = SegmentIndex(boxes);
}

void ChannelDistances::At(Vec2 p, double channels[3]) const {
    // No point of a segment is nearer than its hull's box: a box farther than the nearest
    // segment found for every channel holds nothing nearer.
    const double far = std::numeric_limits<double>::infinity();
    EdgeDistance nearest[3];
    int nearestEdge[3] = {0, 0, 0};
    for (EdgeDistance& n : nearest) n.distance = far;
    auto reach = [&] {
        return std::max({nearest[0].distance, nearest[1].distance, nearest[2].distance});
    };
    // An edge reached through several of its pieces is measured once; measuring it again
    // would change nothing, so one that no longer fits the list is merely measured again.
    constexpr int kMostListed = 16;
    int measured[kMostListed];
    int listed = 0;
    m_index.VisitNear(p, reach, [&](int item, double bound) {
        const SegmentPiece& piece = m_pieces[static_cast<size_t>(item)];
        const int index = piece.segment;
        const Edge& edge = m_edges[static_cast<size_t>(index)];
        auto useful = [&](double lowest) {
            bool nearer = false;
            for (int c = 0; c < 3; ++c) {
                nearer = nearer || ((edge.color >> c & 1) && lowest <= nearest[c].distance);
            }
            return nearer;
        };
        if (!useful(bound) || std::find(measured, measured + listed, index) != measured + listed ||
            !useful(DistanceLowerBound(piece.piece, piece.bulge, p))) {
            return;
        }
        if (listed < kMostListed) measured[listed++] = index;
        const EdgeDistance e = MeasureEdge(edge.segment, edge.fillSide, p);
        for (int c = 0; c < 3; ++c) {
            if (!(edge.color >> c & 1)) continue;
            // A complete tie goes to the segment that comes first along the contours, so the
            // order of the search does not show in the result.
            const bool tie =
                e.distance == nearest[c].distance && e.orthogonality == nearest[c].orthogonality;
            if (Nearer(e, nearest[c]) || (tie && index < nearestEdge[c])) {
                nearest[c] = e;
                nearestEdge[c] = index;
            }
        }
    });
    for (int c = 0; c < 3; ++c) {
        channels[c] = nearest[c].distance == far ? -far : nearest[c].pseudo;
    }
}

ChannelField MultiChannelDistanceField(const ColoredOutline& colored, int width, int height,
                                       int threads, const std::vector<double>* farSigned,
                                       double far) {
    ChannelField field;
    if (width <= 0 || height <= 0) return field;
    field.width = width;
    field.height = height;
    const size_t count = static_cast<size_t>(width) * height;
    for (std::vector<double>& channel : field.channel) channel.resize(count);
    const ChannelDistances distances(colored, threads);
    ForEachRow(height, threads, [&](int j) {
        for (int i = 0; i < width; ++i) {
            const size_t k = static_cast<size_t>(j) * width + i;
            if (farSigned != nullptr && std::fabs((*farSigned)[k]) >= far) {
                for (int c = 0; c < 3; ++c) field.channel[c][k] = (*farSigned)[k];
                continue;
            }
            double values[3];
            distances.At({i + 0.5, j + 0.5}, values);
            for (int c = 0; c < 3; ++c) field.channel[c][k] = values[c];
        }
    });
    return field;
}
