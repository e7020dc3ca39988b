#include "tools/imagegen/geometry/RegionUnion.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

#include "tools/imagegen/geometry/SegmentDistance.h"
#include "tools/imagegen/geometry/SegmentIntersection.h"

// The union is built in five steps:
//  1. every segment is cut at its extrema into pieces monotone in x and y, whose boxes are the
//     boxes of their end points;
//  2. pairs of pieces whose boxes meet (found through a uniform grid) are intersected, and the
//     pieces are cut where they meet; meeting points very close to each other become one
//     vertex, so pieces that meet share their end points exactly;
//  3. pieces that run along each other between the same two vertices become one piece that
//     carries the windings of all of them;
//  4. each piece is kept when exactly one of its sides lies in the union: axis-parallel lines
//     are laid across the pieces, few enough that each crosses many, and along each line the
//     winding numbers of every fill are counted from outside the shape, which tells for every
//     piece on the line whether the span before it and the span after it are painted;
//  5. the kept pieces, turned so that the union lies on their left, are chained into closed
//     contours, and neighbouring pieces of one input segment are joined again.
namespace {

constexpr double kPi = 3.14159265358979323846;

// One segment of the input, numbered in input order.
struct Source {
    Segment segment;
    int fill = 0;
};

// Where pieces meet. Vertices found to be very close are merged; a vertex of the input keeps its
// position over one found by intersection, so that the input's own points stay exact.
class Vertices {
public:
    int Add(Vec2 p, bool input) {
        m_parent.push_back(static_cast<int>(m_parent.size()));
        m_position.push_back(p);
        m_input.push_back(input);
        return m_parent.back();
    }
    int Find(int v) {
        while (m_parent[v] != v) {
            m_parent[v] = m_parent[m_parent[v]];
            v = m_parent[v];
        }
        return v;
    }
    // Returns true when a and b were apart.
    bool Merge(int a, int b) {
        a = Find(a);
        b = Find(b);
        if (a == b) return false;
        if (!m_input[a] && m_input[b]) std::swap(a, b);
        m_parent[b] = a;
        return true;
    }
    Vec2 At(int v) { return m_position[Find(v)]; }

private:
    std::vector<int> m_parent;
    std::vector<Vec2> m_position;
    std::vector<bool> m_input;
};

// A piece of a source segment between two vertices.
struct Piece {
    int source = 0;
    double t0 = 0.0;  // parameter range on the source segment
    double t1 = 1.0;
    int v0 = 0;
    int v1 = 0;
    Segment geometry;  // the source between t0 and t1, its ends exactly on its vertices
    Bounds box;        // of its end points, which bound a monotone piece
};

Bounds EndBox(const Segment& s) {
    Bounds b;
    b.min = {std::min(s.from.x, s.to.x), std::min(s.from.y, s.to.y)};
    b.max = {std::max(s.from.x, s.to.x), std::max(s.from.y, s.to.y)};
    b.valid = true;
    return b;
}

// The segment with its ends moved onto `from` and `to`, a cubic's control points moving with
// their ends so that the directions there stay.
Segment Pinned(Segment s, Vec2 from, Vec2 to) {
    if (s.kind == SegmentKind::kCubic) {
        s.c1 = s.c1 + (from - s.from);
        s.c2 = s.c2 + (to - s.to);
    } else if (s.kind == SegmentKind::kLine) {
        s.c1 = from;
        s.c2 = to;
    }
    s.from = from;
    s.to = to;
    return s;
}

bool BoxesMeet(const Bounds& a, const Bounds& b, double margin) {
    return a.min.x <= b.max.x + margin && b.min.x <= a.max.x + margin &&
           a.min.y <= b.max.y + margin && b.min.y <= a.max.y + margin;
}

Bounds BoundsOfBoxes(const std::vector<Piece>& pieces) {
    Bounds all;
    for (const Piece& p : pieces) {
        if (!all.valid) {
            all = p.box;
            continue;
        }
        all.min = {std::min(all.min.x, p.box.min.x), std::min(all.min.y, p.box.min.y)};
        all.max = {std::max(all.max.x, p.box.max.x), std::max(all.max.y, p.box.max.y)};
    }
    return all;
}

// Calls visit(i, j), i < j, once for every pair of pieces whose boxes meet (within `margin`).
// The boxes go into the cells of a uniform grid of about one cell per piece; a pair is
// visited in the one cell that holds the lower corner of the boxes' common part. A box that
// would fill very many cells is instead held against every other box directly.
template <class Visit>
void ForEachMeetingPair(const std::vector<Piece>& pieces, double margin, Visit visit) {
    const int n = static_cast<int>(pieces.size());
    if (n < 2) return;
    const Bounds all = BoundsOfBoxes(pieces);
    const double width = std::max(all.Width(), margin);
    const double height = std::max(all.Height(), margin);
    const double cell = std::max(std::sqrt(width * height / n), margin);
    const int columns = static_cast<int>(std::min(std::ceil(width / cell), 4096.0)) + 1;
    const int rows = static_cast<int>(std::min(std::ceil(height / cell), 4096.0)) + 1;
    const double cellWidth = width / (columns - 1);
    const double cellHeight = height / (rows - 1);
    auto column = [&](double x) {
        return std::clamp(static_cast<int>(std::floor((x - all.min.x) / cellWidth)), 0,
                          columns - 1);
    };
    auto row = [&](double y) {
        return std::clamp(static_cast<int>(std::floor((y - all.min.y) / cellHeight)), 0, rows - 1);
    };
    constexpr int64_t kMostCells = 1024;
    std::vector<int> large;
    std::vector<int> start(static_cast<size_t>(columns) * rows + 1, 0);
    auto forCells = [&](int index, auto&& action) {
        const Bounds& b = pieces[index].box;
        const int c0 = column(b.min.x - margin), c1 = column(b.max.x + margin);
        const int r0 = row(b.min.y - margin), r1 = row(b.max.y + margin);
        if (static_cast<int64_t>(c1 - c0 + 1) * (r1 - r0 + 1) > kMostCells) return false;
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c) action(static_cast<size_t>(r) * columns + c);
        }
        return true;
    };
    for (int i = 0; i < n; ++i) {
        if (!forCells(i, [&](size_t cellIndex) { ++start[cellIndex + 1]; })) large.push_back(i);
    }
    for (size_t k = 1; k < start.size(); ++k) start[k] += start[k - 1];
    std::vector<int> items(static_cast<size_t>(start.back()));
    std::vector<int> fill(start.begin(), start.end() - 1);
    std::vector<bool> isLarge(static_cast<size_t>(n), false);
    for (int i : large) isLarge[i] = true;
    for (int i = 0; i < n; ++i) {
        if (!isLarge[i]) forCells(i, [&](size_t cellIndex) { items[fill[cellIndex]++] = i; });
    }
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const size_t cellIndex = static_cast<size_t>(r) * columns + c;
            for (int a = start[cellIndex]; a < start[cellIndex + 1]; ++a) {
                for (int b = a + 1; b < start[cellIndex + 1]; ++b) {
                    const Bounds& p = pieces[items[a]].box;
                    const Bounds& q = pieces[items[b]].box;
                    if (!BoxesMeet(p, q, margin)) continue;
                    // Each box's cell range starts at its lower corner; the pair is visited
                    // where both ranges start, a cell that both boxes hold.
                    const int firstColumn =
                        std::max(column(p.min.x - margin), column(q.min.x - margin));
                    const int firstRow = std::max(row(p.min.y - margin), row(q.min.y - margin));
                    if (firstColumn != c || firstRow != r) continue;
                    visit(std::min(items[a], items[b]), std::max(items[a], items[b]));
                }
            }
        }
    }
    for (int i : large) {
        for (int j = 0; j < n; ++j) {
            if (j == i || (isLarge[j] && j < i)) continue;
            if (BoxesMeet(pieces[i].box, pieces[j].box, margin))
                visit(std::min(i, j), std::max(i, j));
        }
    }
}

// The winding contributions a piece carries: its own fill's, and those of the pieces that
// coincide with it, each +1 for a piece running the same way and -1 for one running against.
struct Contribution {
    int fill;
    int sign;
};

// The pieces listed in bands across one axis, to find those that a line along the other axis
// crosses. Bands are about one per piece, but wide enough that the listed entries stay near
// eight per piece however long the pieces are.
class BandIndex {
public:
    // Bands across `across` (&Vec2::y for horizontal lines, &Vec2::x for vertical ones).
    BandIndex(const std::vector<Piece>& pieces, const std::vector<int>& members,
              double Vec2::*across)
        : m_pieces(pieces), m_across(across), m_along(across == &Vec2::y ? &Vec2::x : &Vec2::y) {
        const Bounds bounds = BoundsOfBoxes(pieces);
        m_low = bounds.min.*across;
        const double extent = bounds.max.*across - m_low;
        double total = 0.0;
        for (int m : members) total += pieces[m].box.max.*across - pieces[m].box.min.*across;
        const double n = std::max<double>(1.0, static_cast<double>(members.size()));
        m_step = std::max(extent / std::min(n, 65536.0), total / (8.0 * n));
        if (!(m_step > 0.0)) m_step = 1.0;
        const int count = static_cast<int>(std::floor(extent / m_step)) + 1;
        m_start.assign(static_cast<size_t>(count) + 1, 0);
        for (int m : members) {
            for (int b = First(m); b <= Last(m); ++b) ++m_start[b + 1];
        }
        for (size_t k = 1; k < m_start.size(); ++k) m_start[k] += m_start[k - 1];
        m_items.resize(static_cast<size_t>(m_start.back()));
        std::vector<int> fill(m_start.begin(), m_start.end() - 1);
        for (int m : members) {
            for (int b = First(m); b <= Last(m); ++b) m_items[fill[b]++] = m;
        }
    }

    // The pieces that the line at `level` crosses, with the coordinate along the line where
    // each does so. A piece is crossed when its ends lie on different sides of the line, an
    // end on the line counting as below it, so that pieces meeting at a vertex on the line
    // count once.
    void Crossings(double level, std::vector<std::pair<double, int>>* crossings) const {
        crossings->clear();
        const int count = static_cast<int>(m_start.size()) - 1;
        const int band = static_cast<int>(std::floor((level - m_low) / m_step));
        if (band < 0 || band >= count) return;
        for (int k = m_start[band]; k < m_start[band + 1]; ++k) {
            const Segment& s = m_pieces[m_items[k]].geometry;
            if ((s.from.*m_across <= level) == (s.to.*m_across <= level)) continue;
            crossings->push_back({CrossingAt(s, level), m_items[k]});
        }
        std::sort(crossings->begin(), crossings->end());
    }

private:
    int Band(double v) const {
        const int count = static_cast<int>(m_start.size()) - 1;
        return std::clamp(static_cast<int>(std::floor((v - m_low) / m_step)), 0, count - 1);
    }
    int First(int m) const { return Band(m_pieces[m].box.min.*m_across); }
    int Last(int m) const { return Band(m_pieces[m].box.max.*m_across); }

    // Where the monotone piece reaches `level`: by the line's equation, or on a curve by
    // MonotoneParameterAt.
    double CrossingAt(const Segment& s, double level) const {
        const double a = s.from.*m_across;
        const double b = s.to.*m_across;
        if (s.IsLine()) {
            return s.from.*m_along + (level - a) * (s.to.*m_along - s.from.*m_along) / (b - a);
        }
        return s.PointAt(MonotoneParameterAt(s, m_across, level)).*m_along;
    }

    const std::vector<Piece>& m_pieces;
    double Vec2::*m_across;
    double Vec2::*m_along;
    double m_low = 0.0;
    double m_step = 1.0;
    std::vector<int> m_start;
    std::vector<int> m_items;
};

// True when every defining point of the curve lies on one line: the curve traces a straight
// path, perhaps running out and back along it.
bool IsStraight(const Segment& s) {
    Vec2 far = s.from;
    for (int k = 1; k < s.PointCount(); ++k) {
        if (Length(s.Point(k) - s.from) > Length(far - s.from)) far = s.Point(k);
    }
    const Vec2 d = far - s.from;
    const double length = Length(d);
    if (length == 0.0) return true;
    for (int k = 1; k < s.PointCount(); ++k) {
        if (std::fabs(Cross(d, s.Point(k) - s.from)) > 1e-12 * length * length) return false;
    }
    return true;
}

// Appends s, except that a curve tracing a straight path that turns back on itself (a spike)
// becomes the lines between its turning points: curves that run along each other are told
// apart far more surely as lines.
void AppendStraightened(const Segment& s, std::vector<Segment>* contour) {
    double t[4];
    const int turns = s.IsLine() ? 0 : MonotoneSplitParameters(s, t);
    if (turns == 0 || !IsStraight(s)) {
        contour->push_back(s);
        return;
    }
    Vec2 previous = s.from;
    for (int k = 0; k <= turns; ++k) {
        const Vec2 next = k < turns ? s.PointAt(t[k]) : s.to;
        if (next != previous) contour->push_back(Segment::Line(previous, next));
        previous = next;
    }
}

bool InsideBy(FillRule rule, int winding) {
    return rule == FillRule::kNonZero ? winding != 0 : (winding & 1) != 0;
}

// A stretch of one source segment in a result contour, traced from parameter ta to tb.
struct Run {
    int source;
    double ta;
    double tb;
    int va;
    int vb;
};

class UnionBuilder {
public:
    // Meeting points closer than `snap` times the drawing's size become one vertex.
    UnionBuilder(const std::vector<FilledOutline>& fills, double snap)
        : m_fills(fills), m_snapFactor(snap) {}

    bool Build(Outline* result, std::string* error) {
        CollectSources();
        if (m_sources.empty()) {
            *result = Outline();
            return true;
        }
        if (!std::isfinite(m_tolerance)) {
            *error = "the outline has coordinates that are not finite numbers";
            m_invalid = true;
            return false;
        }
        CutIntoMonotonePieces();
        CutWhereThePiecesMeet();
        if (m_tangled) {
            char where[96];
            std::snprintf(where, sizeof where, " (near %.3f, %.3f)", m_tangledAt.x, m_tangledAt.y);
            *error = std::string("curves run along each other a hair apart without coinciding") +
                     where + ", too close for their meeting points to be found in time";
            return false;
        }
        MergeCoincidentPieces();
        m_winding.assign(m_fills.size(), 0);
        m_wanted.assign(m_pieces.size(), 0);
        ClassifyPieces();
        return ChainKeptPieces(result, error);
    }

    // True when nothing cut or joined any two pieces of different places.
    bool NothingMet() const { return m_meetings == 0; }
    // True when the input itself cannot be worked with (coordinates that are not finite, or
    // curves tangled too closely to be cut), whatever the merging of points.
    bool Invalid() const { return m_invalid || m_tangled; }

private:
    void CollectSources() {
        double largest = 1.0;
        for (size_t f = 0; f < m_fills.size(); ++f) {
            for (const Contour& contour : m_fills[f].outline.contours) {
                std::vector<Segment> kept;
                for (const Segment& s : contour) {
                    bool moves = false;
                    for (int k = 1; k < s.PointCount(); ++k) moves = moves || s.Point(k) != s.from;
                    if (!moves) continue;
                    if (!kept.empty() && kept.back().to != s.from) {
                        kept.push_back(Segment::Line(kept.back().to, s.from));
                    }
                    AppendStraightened(s, &kept);
                    for (int k = 0; k < s.PointCount(); ++k) {
                        largest =
                            std::max({largest, std::fabs(s.Point(k).x), std::fabs(s.Point(k).y)});
                    }
                }
                if (kept.empty()) continue;
                if (kept.back().to != kept.front().from) {
                    kept.push_back(Segment::Line(kept.back().to, kept.front().from));
                }
                const int first = static_cast<int>(m_sources.size());
                for (const Segment& s : kept) m_sources.push_back({s, static_cast<int>(f)});
                m_sourceStart.resize(m_sources.size());
                m_sourceEnd.resize(m_sources.size());
                const int count = static_cast<int>(kept.size());
                for (int k = 0; k < count; ++k) {
                    m_sourceStart[first + k] = m_vertices.Add(kept[k].from, true);
                }
                for (int k = 0; k < count; ++k) {
                    m_sourceEnd[first + k] = m_sourceStart[first + (k + 1) % count];
                }
            }
        }
        // Meeting points are located to rounding, and curves closer than m_tolerance are taken
        // to meet. Where curves cross twice at a shallow angle or near a joint, the points found
        // can lie a little apart and enclose slivers too thin to tell their sides apart; points
        // within m_snap of each other are therefore one vertex.
        m_tolerance = 1e-9 * largest;
        m_snap = m_snapFactor * largest;
    }

    void CutIntoMonotonePieces() {
        for (size_t k = 0; k < m_sources.size(); ++k) {
            const Segment& s = m_sources[k].segment;
            double t[4];
            const int count = MonotoneSplitParameters(s, t);
            double previous = 0.0;
            int previousVertex = m_sourceStart[k];
            for (int j = 0; j <= count; ++j) {
                const double next = j < count ? t[j] : 1.0;
                const int nextVertex =
                    j < count ? m_vertices.Add(s.PointAt(next), false) : m_sourceEnd[k];
                m_monotone.push_back(
                    MakePiece(static_cast<int>(k), previous, next, previousVertex, nextVertex));
                previous = next;
                previousVertex = nextVertex;
            }
        }
    }

    Piece MakePiece(int source, double t0, double t1, int v0, int v1) {
        Piece p;
        p.source = source;
        p.t0 = t0;
        p.t1 = t1;
        p.v0 = m_vertices.Find(v0);
        p.v1 = m_vertices.Find(v1);
        p.geometry = Pinned(SubSegment(m_sources[source].segment, t0, t1), m_vertices.At(v0),
                            m_vertices.At(v1));
        p.box = EndBox(p.geometry);
        return p;
    }

    struct Cut {
        double t;  // on the monotone piece
        int vertex;
    };

    // The vertex for a meeting point on piece i: one of its ends when the point lies on it,
    // otherwise -1.
    int EndAt(const Piece& piece, Vec2 p) {
        if (Length(p - m_vertices.At(piece.v0)) <= m_snap) return piece.v0;
        if (Length(p - m_vertices.At(piece.v1)) <= m_snap) return piece.v1;
        return -1;
    }

    void CutWhereThePiecesMeet() {
        std::vector<std::vector<Cut>> cuts(m_monotone.size());
        std::vector<SegmentHit> hits;
        ForEachMeetingPair(m_monotone, m_tolerance, [&](int i, int j) {
            if (m_tangled) return;
            hits.clear();
            const Piece& a = m_monotone[i];
            const Piece& b = m_monotone[j];
            if (!IntersectMonotoneSegments(a.geometry, b.geometry, m_tolerance, &hits,
                                           &m_curvePieces)) {
                if (!m_tangled) m_tangledAt = a.geometry.PointAt(0.5);
                m_tangled = true;
                return;
            }
            for (const SegmentHit& h : hits) {
                const Vec2 p = Lerp(a.geometry.PointAt(h.s), b.geometry.PointAt(h.t), 0.5);
                int va = EndAt(a, p);
                int vb = EndAt(b, p);
                if (va < 0 && vb < 0) {
                    va = vb = m_vertices.Add(p, false);
                } else if (va < 0) {
                    va = vb;
                } else if (vb < 0) {
                    vb = va;
                } else {
                    if (m_vertices.Merge(va, vb)) ++m_meetings;
                    continue;
                }
                ++m_meetings;
                if (EndAt(a, p) < 0) cuts[i].push_back({h.s, va});
                if (EndAt(b, p) < 0) cuts[j].push_back({h.t, vb});
            }
        });
        // Cuts of one piece that lie within the tolerance of each other or of its ends are one
        // point, met by several other pieces.
        for (size_t i = 0; i < m_monotone.size(); ++i) {
            std::vector<Cut>& list = cuts[i];
            std::sort(list.begin(), list.end(),
                      [](const Cut& p, const Cut& q) { return p.t < q.t; });
            int previous = m_monotone[i].v0;
            for (const Cut& c : list) {
                if (Length(m_vertices.At(c.vertex) - m_vertices.At(previous)) <= m_snap) {
                    m_vertices.Merge(previous, c.vertex);
                }
                previous = c.vertex;
            }
            if (Length(m_vertices.At(m_monotone[i].v1) - m_vertices.At(previous)) <= m_snap) {
                m_vertices.Merge(previous, m_monotone[i].v1);
            }
        }
        // The pieces between consecutive distinct vertices.
        for (size_t i = 0; i < m_monotone.size(); ++i) {
            const Piece& m = m_monotone[i];
            auto sourceT = [&](double t) { return m.t0 + t * (m.t1 - m.t0); };
            double previousT = m.t0;
            int previous = m_vertices.Find(m.v0);
            auto add = [&](double t, int vertex) {
                vertex = m_vertices.Find(vertex);
                if (vertex == previous) return;
                m_pieces.push_back(MakePiece(m.source, previousT, t, previous, vertex));
                previousT = t;
                previous = vertex;
            };
            for (const Cut& c : cuts[i]) add(sourceT(c.t), c.vertex);
            add(m.t1, m.v1);
        }
        m_monotone.clear();
    }

    bool Coincide(const Piece& p, const Piece& q) const {
        if (p.geometry.IsLine() && q.geometry.IsLine()) return true;
        for (double f : {0.25, 0.5, 0.75}) {
            if (ClosestPointOnSegment(p.geometry, q.geometry.PointAt(f)).distance >
                16.0 * m_tolerance) {
                return false;
            }
        }
        return true;
    }

    void MergeCoincidentPieces() {
        const size_t n = m_pieces.size();
        m_representative.assign(n, -1);
        m_extra.assign(n, -1);
        std::vector<std::pair<uint64_t, int>> keyed(n);
        for (size_t k = 0; k < n; ++k) {
            const uint64_t lo = static_cast<uint32_t>(std::min(m_pieces[k].v0, m_pieces[k].v1));
            const uint64_t hi = static_cast<uint32_t>(std::max(m_pieces[k].v0, m_pieces[k].v1));
            keyed[k] = {lo << 32 | hi, static_cast<int>(k)};
        }
        std::sort(keyed.begin(), keyed.end());
        for (size_t first = 0; first < n;) {
            size_t last = first + 1;
            while (last < n && keyed[last].first == keyed[first].first) ++last;
            std::vector<int> representatives;
            for (size_t k = first; k < last; ++k) {
                const int q = keyed[k].second;
                int found = -1;
                for (int r : representatives) {
                    if (Coincide(m_pieces[r], m_pieces[q])) {
                        found = r;
                        break;
                    }
                }
                if (found < 0) {
                    representatives.push_back(q);
                    m_representative[q] = q;
                    continue;
                }
                m_representative[q] = found;
                if (m_extra[found] < 0) {
                    m_extra[found] = static_cast<int>(m_groups.size());
                    m_groups.push_back({{m_sources[m_pieces[found].source].fill, 1}});
                }
                const int sign = m_pieces[q].v0 == m_pieces[found].v0 ? 1 : -1;
                m_groups[m_extra[found]].push_back({m_sources[m_pieces[q].source].fill, sign});
            }
            first = last;
        }
    }

    template <class Visit>
    void ForEachContribution(int piece, Visit visit) const {
        if (m_extra[piece] < 0) {
            visit(Contribution{m_sources[m_pieces[piece].source].fill, 1});
            return;
        }
        for (const Contribution& c : m_groups[m_extra[piece]]) visit(c);
    }

    // Decides for every piece whether its left and right sides lie in the union. Each piece
    // is crossed by one axis-parallel line, across its longer extent, in the middle half of that
    // extent so that the line meets it at a good angle. The lines are shared: the fewest lines
    // that cut every piece's middle half are chosen (greedily, by the ends of the halves), and
    // along each line the winding numbers of all fills are counted from outside the shape, so
    // that the sides of every piece on it are known from the spans before and after it.
    void ClassifyPieces() {
        std::vector<int> members[2];  // pieces cut by horizontal lines, by vertical lines
        for (size_t k = 0; k < m_pieces.size(); ++k) {
            if (m_representative[k] != static_cast<int>(k)) continue;
            const Bounds& b = m_pieces[k].box;
            members[b.Height() >= b.Width() ? 0 : 1].push_back(static_cast<int>(k));
        }
        std::vector<int> all;
        for (const std::vector<int>& m : members) all.insert(all.end(), m.begin(), m.end());
        m_keep.assign(m_pieces.size(), 0);
        for (int axis = 0; axis < 2; ++axis) {
            double Vec2::*across = axis == 0 ? &Vec2::y : &Vec2::x;
            if (members[axis].empty()) continue;
            const BandIndex index(m_pieces, all, across);
            // The middle half of each piece's extent, ordered by its upper end.
            struct Half {
                double lo;
                double hi;
                int piece;
            };
            std::vector<Half> halves;
            for (int k : members[axis]) {
                const double lo = m_pieces[k].box.min.*across;
                const double hi = m_pieces[k].box.max.*across;
                halves.push_back({lo + 0.25 * (hi - lo), hi - 0.25 * (hi - lo), k});
            }
            std::sort(halves.begin(), halves.end(), [](const Half& p, const Half& q) {
                return p.hi != q.hi ? p.hi < q.hi : p.piece < q.piece;
            });
            std::vector<int> onLine;
            for (size_t k = 0; k < halves.size();) {
                const double level = halves[k].hi;
                onLine.clear();
                while (k < halves.size() && halves[k].lo <= level)
                    onLine.push_back(halves[k++].piece);
                ClassifyAlong(index, axis == 0, level, onLine);
            }
        }
    }

    // Counts the windings along the line at `level` (horizontal when `horizontal`) and records
    // the sides of the pieces in `wanted`, which the line crosses.
    void ClassifyAlong(const BandIndex& index, bool horizontal, double level,
                       const std::vector<int>& wanted) {
        index.Crossings(level, &m_crossings);
        for (int k : wanted) m_wanted[k] = 1;
        int painting = 0;
        auto add = [&](int fill, int amount) {
            const bool was = InsideBy(m_fills[fill].rule, m_winding[fill]);
            m_winding[fill] += amount;
            const bool is = InsideBy(m_fills[fill].rule, m_winding[fill]);
            painting += static_cast<int>(is) - static_cast<int>(was);
        };
        for (const auto& [at, piece] : m_crossings) {
            (void)at;
            const Segment& s = m_pieces[piece].geometry;
            // Moving along the line crosses from the piece's right to its left when the piece
            // runs towards smaller x (horizontal line) or towards larger x (vertical line).
            const bool rightToLeft = horizontal ? s.to.y < s.from.y : s.to.x > s.from.x;
            const bool before = painting > 0;
            ForEachContribution(
                piece, [&](Contribution c) { add(c.fill, rightToLeft ? c.sign : -c.sign); });
            const bool after = painting > 0;
            if (m_wanted[piece]) {
                const bool left = rightToLeft ? after : before;
                const bool right = rightToLeft ? before : after;
                if (left != right) m_keep[piece] = left ? 1 : -1;
            }
        }
        // Closed contours bring every winding back to zero along the line; clear them anyway.
        for (const auto& crossing : m_crossings) {
            ForEachContribution(crossing.second, [&](Contribution c) { m_winding[c.fill] = 0; });
        }
        for (int k : wanted) m_wanted[k] = 0;
    }

    Segment OrientedGeometry(int piece) const {
        const Segment& s = m_pieces[piece].geometry;
        return m_keep[piece] > 0 ? s : ReversedSegment(s);
    }

    bool ChainKeptPieces(Outline* result, std::string* error) {
        // Outgoing kept pieces at each vertex, in piece order.
        struct Step {
            int from;
            int piece;
        };
        std::vector<Step> steps;
        for (size_t k = 0; k < m_pieces.size(); ++k) {
            if (m_keep[k] == 0) continue;
            const Piece& p = m_pieces[k];
            steps.push_back({m_keep[k] > 0 ? p.v0 : p.v1, static_cast<int>(k)});
        }
        std::stable_sort(steps.begin(), steps.end(),
                         [](const Step& a, const Step& b) { return a.from < b.from; });
        auto firstStep = [&](int vertex) {
            return static_cast<size_t>(
                std::lower_bound(steps.begin(), steps.end(), vertex,
                                 [](const Step& s, int v) { return s.from < v; }) -
                steps.begin());
        };
        std::vector<char> used(m_pieces.size(), 0);
        auto endOf = [&](int k) { return m_keep[k] > 0 ? m_pieces[k].v1 : m_pieces[k].v0; };
        auto startOf = [&](int k) { return m_keep[k] > 0 ? m_pieces[k].v0 : m_pieces[k].v1; };
        Outline out;
        for (size_t first = 0; first < m_pieces.size(); ++first) {
            if (m_keep[first] == 0 || used[first]) continue;
            std::vector<int> chain;
            const int start = startOf(static_cast<int>(first));
            int current = static_cast<int>(first);
            while (true) {
                used[current] = 1;
                chain.push_back(current);
                const int vertex = endOf(current);
                if (vertex == start) break;
                // Of several ways on, the one that turns furthest towards the union's side
                // (the first clockwise from the way back): it keeps to the union's sector at
                // the vertex, so regions that touch only at a point stay separate contours.
                int next = -1;
                double bestTurn = 0.0;
                const Vec2 back = OrientedGeometry(current).EndDirection() * -1.0;
                for (size_t s = firstStep(vertex); s < steps.size() && steps[s].from == vertex;
                     ++s) {
                    const int candidate = steps[s].piece;
                    if (used[candidate]) continue;
                    const Vec2 out = OrientedGeometry(candidate).StartDirection();
                    double turn = std::atan2(Cross(out, back), Dot(out, back));
                    if (turn <= 0.0) turn += 2.0 * kPi;
                    if (next < 0 || turn < bestTurn) {
                        next = candidate;
                        bestTurn = turn;
                    }
                }
                if (next < 0) {
                    *error = "the boundary pieces of the union do not close into contours";
                    return false;
                }
                current = next;
            }
            out.contours.push_back(ContourOf(chain));
        }
        *result = std::move(out);
        return true;
    }

    // The chain of pieces as segments: neighbouring pieces of one source segment become one
    // segment again, and the contour starts at its earliest piece in input order.
    Contour ContourOf(const std::vector<int>& chain) {
        std::vector<Run> runs;
        for (int k : chain) {
            const Piece& p = m_pieces[k];
            const Run run = m_keep[k] > 0 ? Run{p.source, p.t0, p.t1, p.v0, p.v1}
                                          : Run{p.source, p.t1, p.t0, p.v1, p.v0};
            if (!runs.empty() && Joins(runs.back(), run)) {
                runs.back().tb = run.tb;
                runs.back().vb = run.vb;
            } else {
                runs.push_back(run);
            }
        }
        if (runs.size() > 1 && Joins(runs.back(), runs.front())) {
            runs.front().ta = runs.back().ta;
            runs.front().va = runs.back().va;
            runs.pop_back();
        }
        size_t earliest = 0;
        for (size_t k = 1; k < runs.size(); ++k) {
            const Run& a = runs[k];
            const Run& b = runs[earliest];
            if (a.source != b.source ? a.source < b.source
                                     : std::min(a.ta, a.tb) < std::min(b.ta, b.tb)) {
                earliest = k;
            }
        }
        std::rotate(runs.begin(), runs.begin() + static_cast<std::ptrdiff_t>(earliest), runs.end());
        Contour contour;
        contour.reserve(runs.size());
        for (const Run& r : runs) {
            const Segment& source = m_sources[r.source].segment;
            Segment s = SubSegment(source, std::min(r.ta, r.tb), std::max(r.ta, r.tb));
            if (r.ta > r.tb) s = ReversedSegment(s);
            contour.push_back(Pinned(s, m_vertices.At(r.va), m_vertices.At(r.vb)));
        }
        return contour;
    }

    static bool Joins(const Run& a, const Run& b) {
        return a.source == b.source && a.tb == b.ta && (a.tb > a.ta) == (b.tb > b.ta);
    }

    const std::vector<FilledOutline>& m_fills;
    double m_snapFactor;
    bool m_invalid = false;
    long m_curvePieces = 0;  // pairs of curve pieces the meeting searches looked at
    bool m_tangled = false;  // curves ran along each other too closely to be cut
    Vec2 m_tangledAt;
    std::vector<Source> m_sources;
    std::vector<int> m_sourceStart;  // vertex at each source's start
    std::vector<int> m_sourceEnd;    // and at its end
    Vertices m_vertices;
    std::vector<Piece> m_monotone;
    std::vector<Piece> m_pieces;
    std::vector<int> m_representative;  // the piece each coincides with (itself if none)
    std::vector<int> m_extra;           // index into m_groups for a piece that others join
    std::vector<std::vector<Contribution>> m_groups;
    std::vector<signed char> m_keep;  // +1 kept as it runs, -1 kept reversed, 0 dropped
    // Scratch of ClassifyAlong.
    std::vector<std::pair<double, int>> m_crossings;
    std::vector<int> m_winding;  // per fill
    std::vector<char> m_wanted;  // per piece
    double m_tolerance = 1e-9;
    double m_snap = 1e-7;
    int m_meetings = 0;
};

}  // namespace

bool UnionOfFills(const std::vector<FilledOutline>& fills, Outline* result, std::string* error) {
    // Meeting points are first merged only when within 1e-7 of the drawing's size. Slivers
    // between curves that touch tangentially and cross again close by can still leave pieces
    // that do not close up; merging points up to 1e-6, then 1e-5 of the size, closes them, at
    // the cost of moving those points as far.
    bool nothingMet = true;
    for (double snap : {1e-7, 1e-6, 1e-5}) {
        UnionBuilder builder(fills, snap);
        if (builder.Build(result, error)) return true;
        if (builder.Invalid()) {
            *result = Outline();
            return false;
        }
        nothingMet = nothingMet && builder.NothingMet();
    }
    if (fills.size() == 1 && nothingMet) {
        *result = fills.front().outline;
        return true;
    }
    *result = Outline();
    return false;
}

Outline UnionOfFills(const std::vector<FilledOutline>& fills) {
    Outline result;
    std::string error;
    UnionOfFills(fills, &result, &error);
    return result;
}
