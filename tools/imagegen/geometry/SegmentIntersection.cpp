#include "tools/imagegen/geometry/SegmentIntersection.h"

#include <algorithm>
#include <cmath>

#include "tools/imagegen/geometry/SegmentDistance.h"

namespace {

bool BoxesMeet(const Bounds& a, const Bounds& b, double margin) {
    return a.min.x <= b.max.x + margin && b.min.x <= a.max.x + margin &&
           a.min.y <= b.max.y + margin && b.min.y <= a.max.y + margin;
}

double Size(const Bounds& b) {
    return std::max(b.Width(), b.Height());
}

// Roots in (0, 1) of a t² + b t + c, judged against the size of all three coefficients so that
// rounding noise in `a` neither hides a root nor throws it far away.
int QuadraticRootsInUnit(double a, double b, double c, double t[2]) {
    const double scale = std::max({std::fabs(a), std::fabs(b), std::fabs(c)});
    if (scale == 0.0) return 0;
    double roots[2];
    int count = 0;
    if (std::fabs(a) <= 1e-12 * scale) {
        if (std::fabs(b) > 1e-12 * scale) roots[count++] = -c / b;
    } else {
        const double discriminant = b * b - 4.0 * a * c;
        if (discriminant >= 0.0) {
            const double q = -0.5 * (b + std::copysign(std::sqrt(discriminant), b));
            roots[count++] = q / a;
            if (q != 0.0) roots[count++] = c / q;
        }
    }
    int inside = 0;
    for (int k = 0; k < count; ++k) {
        if (roots[k] > 0.0 && roots[k] < 1.0) t[inside++] = roots[k];
    }
    return inside;
}

// Parameters inside (0, 1) where coordinate `axis` of s has an extremum.
int AxisExtrema(const Segment& s, double Vec2::*axis, double t[2]) {
    const double a = s.from.*axis;
    const double b = s.c1.*axis;
    const double c = s.c2.*axis;
    const double d = s.to.*axis;
    if (s.kind == SegmentKind::kQuadratic)
        return QuadraticRootsInUnit(0.0, a - 2.0 * b + d, b - a, t);
    if (s.kind == SegmentKind::kCubic) {
        // The derivative divided by 3.
        return QuadraticRootsInUnit(-a + 3.0 * b - 3.0 * c + d, 2.0 * (a - 2.0 * b + c), b - a, t);
    }
    return 0;
}

// Points where two curves truly meet are located to rounding; curves that only pass within the
// tolerance of each other (near a tangency, or along a near-coincident stretch) leave Newton's
// method short of this, and are not taken as meeting, which would only cut them into slivers.
constexpr double kConverged = 1e-3;  // of the tolerance

// Newton's method on A(s) - B(t) = 0 from (s, t); true with the polished parameters when it
// converges to a point where the curves meet.
bool PolishMeeting(const Segment& a, const Segment& b, double tolerance, double* s, double* t) {
    constexpr double kReach = 1e-7;  // how far beyond an end a meeting may converge
    double ps = *s;
    double pt = *t;
    // Converging, the distance shrinks many times per step near a crossing and fourfold near
    // a tangency; a start that wanders instead (the pieces do not meet) is given up early.
    double previous = Length(a.PointAt(ps) - b.PointAt(pt));
    int slow = 0;
    for (int step = 0; step < 60 && previous > 0.0; ++step) {
        const Vec2 f = a.PointAt(ps) - b.PointAt(pt);
        const Vec2 da = a.TangentAt(ps);
        const Vec2 db = b.TangentAt(pt);
        // Solve da * ds - db * dt = -f.
        const double det = Cross(db, da);
        if (det == 0.0) break;
        const double ds = Cross(db, f) / det;
        const double dt = Cross(da, f) / det;
        ps = std::clamp(ps - ds, -kReach, 1.0 + kReach);
        pt = std::clamp(pt - dt, -kReach, 1.0 + kReach);
        if (std::fabs(ds) < 1e-15 && std::fabs(dt) < 1e-15) break;
        const double distance = Length(a.PointAt(ps) - b.PointAt(pt));
        slow = distance > 0.5 * previous ? slow + 1 : 0;
        if (slow >= 3) break;
        previous = distance;
    }
    if (Length(a.PointAt(ps) - b.PointAt(pt)) > kConverged * tolerance) return false;
    ps = std::clamp(ps, 0.0, 1.0);
    pt = std::clamp(pt, 0.0, 1.0);
    if (Length(a.PointAt(ps) - b.PointAt(pt)) > tolerance) return false;
    *s = ps;
    *t = pt;
    return true;
}

// The parameter of the point of the monotone segment nearest to p, and its distance: the
// parameter where the segment's dominant coordinate equals p's, polished by Newton's method
// on (B(t) - p) · B'(t).
ClosestPoint NearestOnMonotone(const Segment& s, Vec2 p) {
    if (p == s.from) return {0.0, 0.0};
    if (p == s.to) return {0.0, 1.0};
    if (s.IsLine()) return ClosestPointOnSegment(s, p);
    const Vec2 chord = s.to - s.from;
    const double Vec2::*axis = std::fabs(chord.x) >= std::fabs(chord.y) ? &Vec2::x : &Vec2::y;
    if (s.from.*axis == s.to.*axis) return ClosestPointOnSegment(s, p);
    double t = MonotoneParameterAt(s, axis, p.*axis);
    for (int step = 0; step < 4; ++step) {
        const Vec2 offset = s.PointAt(t) - p;
        const Vec2 d1 = s.TangentAt(t);
        const double df = Dot(d1, d1) + Dot(offset, s.SecondDerivativeAt(t));
        if (df <= 0.0) break;
        t = std::clamp(t - Dot(offset, d1) / df, 0.0, 1.0);
    }
    return {Length(s.PointAt(t) - p), t};
}

// Where the ends of each segment lie on the other; when two distinct such points exist and the
// curves coincide between them, the segments share that stretch and its two ends are reported.
bool SharedStretch(const Segment& a, const Segment& b, double tolerance,
                   std::vector<SegmentHit>* hits) {
    const Bounds boxA = HullBounds(a);
    const Bounds boxB = HullBounds(b);
    SegmentHit found[4];
    Vec2 where[4];
    int count = 0;
    auto consider = [&](Vec2 p, const Segment& other, const Bounds& otherBox, bool endOfA,
                        double endParameter) {
        if (DistanceToBox(otherBox, p) > tolerance) return;
        const ClosestPoint c = NearestOnMonotone(other, p);
        if (c.distance > tolerance) return;
        for (int k = 0; k < count; ++k) {
            if (Length(where[k] - p) <= tolerance) return;
        }
        found[count] = endOfA ? SegmentHit{endParameter, c.t} : SegmentHit{c.t, endParameter};
        where[count++] = p;
    };
    consider(a.from, b, boxB, true, 0.0);
    consider(a.to, b, boxB, true, 1.0);
    consider(b.from, a, boxA, false, 0.0);
    consider(b.to, a, boxA, false, 1.0);
    if (count < 2) return false;
    // The stretch runs between the first and last such point along a.
    int first = 0;
    int last = 0;
    for (int k = 1; k < count; ++k) {
        if (found[k].s < found[first].s) first = k;
        if (found[k].s > found[last].s) last = k;
    }
    const double s0 = found[first].s;
    const double s1 = found[last].s;
    for (double f : {0.25, 0.5, 0.75}) {
        const Vec2 p = a.PointAt(s0 + f * (s1 - s0));
        if (NearestOnMonotone(b, p).distance > tolerance) return false;
    }
    hits->push_back(found[first]);
    hits->push_back(found[last]);
    return true;
}

void LineWithLine(const Segment& a, const Segment& b, double tolerance,
                  std::vector<SegmentHit>* hits) {
    const Vec2 da = a.to - a.from;
    const Vec2 db = b.to - b.from;
    const double den = Cross(da, db);
    const double la = Length(da);
    const double lb = Length(db);
    if (std::fabs(den) <= 1e-14 * la * lb) return;  // parallel and not sharing a stretch
    const Vec2 r = b.from - a.from;
    double s = Cross(r, db) / den;
    double t = Cross(r, da) / den;
    const double marginS = tolerance / la;
    const double marginT = tolerance / lb;
    if (s < -marginS || s > 1.0 + marginS || t < -marginT || t > 1.0 + marginT) return;
    s = std::clamp(s, 0.0, 1.0);
    t = std::clamp(t, 0.0, 1.0);
    if (Length(a.PointAt(s) - b.PointAt(t)) > 2.0 * tolerance) return;
    hits->push_back({s, t});
}

// A line against a curve: the curve's signed distance from the line's carrier is a polynomial
// of degree 2 or 3 in t; it is cut at its own extrema into monotone stretches, and each stretch
// whose ends differ in sign holds exactly one root, found by bisection and polished by Newton.
// Touching points show as an extremum of (nearly) zero value.
void LineWithCurve(const Segment& line, const Segment& curve, bool lineFirst, double tolerance,
                   std::vector<SegmentHit>* hits) {
    const Vec2 d = line.to - line.from;
    const double length = Length(d);
    const Vec2 n{-d.y / length, d.x / length};
    // Power basis of the curve's points relative to the line's start.
    Vec2 k0 = curve.from - line.from;
    Vec2 k1, k2, k3;
    if (curve.kind == SegmentKind::kQuadratic) {
        k1 = (curve.c1 - curve.from) * 2.0;
        k2 = curve.from - curve.c1 * 2.0 + curve.to;
    } else {
        k1 = (curve.c1 - curve.from) * 3.0;
        k2 = (curve.from - curve.c1 * 2.0 + curve.c2) * 3.0;
        k3 = curve.to - curve.from + (curve.c1 - curve.c2) * 3.0;
    }
    const double p0 = Dot(k0, n), p1 = Dot(k1, n), p2 = Dot(k2, n), p3 = Dot(k3, n);
    auto f = [&](double t) { return ((p3 * t + p2) * t + p1) * t + p0; };
    auto df = [&](double t) { return (3.0 * p3 * t + 2.0 * p2) * t + p1; };
    double stops[4] = {0.0, 1.0, 1.0, 1.0};
    double extrema[2];
    const int m = QuadraticRootsInUnit(3.0 * p3, 2.0 * p2, p1, extrema);
    if (m == 2 && extrema[0] > extrema[1]) std::swap(extrema[0], extrema[1]);
    for (int k = 0; k < m; ++k) stops[k + 1] = extrema[k];
    stops[m + 1] = 1.0;
    double roots[5];
    int count = 0;
    for (int k = 0; k <= m; ++k) {
        double lo = stops[k];
        double hi = stops[k + 1];
        double flo = f(lo);
        const double fhi = f(hi);
        // A stop where the curve touches the line's carrier: an end on it, or a tangency.
        const double touching = kConverged * tolerance;
        if (std::fabs(flo) <= touching) {
            roots[count++] = lo;
            continue;
        }
        if (k == m && std::fabs(fhi) <= touching) roots[count++] = hi;
        if ((flo < 0.0) == (fhi < 0.0) || std::fabs(fhi) <= touching) continue;
        for (int step = 0; step < 64 && hi - lo > 1e-16; ++step) {
            const double mid = 0.5 * (lo + hi);
            const double fm = f(mid);
            if ((fm < 0.0) == (flo < 0.0)) {
                lo = mid;
                flo = fm;
            } else {
                hi = mid;
            }
        }
        double t = 0.5 * (lo + hi);
        const double slope = df(t);
        if (slope != 0.0) {
            const double next = t - f(t) / slope;
            if (next >= lo && next <= hi) t = next;
        }
        roots[count++] = t;
    }
    const double margin = tolerance / length;
    for (int k = 0; k < count; ++k) {
        const double t = roots[k];
        const Vec2 p = curve.PointAt(t);
        double s = Dot(p - line.from, d) / (length * length);
        if (s < -margin || s > 1.0 + margin) continue;
        s = std::clamp(s, 0.0, 1.0);
        if (Length(line.PointAt(s) - p) > 2.0 * tolerance) continue;
        hits->push_back(lineFirst ? SegmentHit{s, t} : SegmentHit{t, s});
    }
}

// The two halves of a curve, split at t = 1/2 (de Casteljau with midpoints).
void Halve(const Segment& s, Segment* first, Segment* second) {
    auto mid = [](Vec2 p, Vec2 q) { return Vec2{0.5 * (p.x + q.x), 0.5 * (p.y + q.y)}; };
    if (s.kind == SegmentKind::kQuadratic) {
        const Vec2 a = mid(s.from, s.c1);
        const Vec2 b = mid(s.c1, s.to);
        const Vec2 m = mid(a, b);
        *first = Segment::Quadratic(s.from, a, m);
        *second = Segment::Quadratic(m, b, s.to);
        return;
    }
    const Vec2 a = mid(s.from, s.c1);
    const Vec2 b = mid(s.c1, s.c2);
    const Vec2 c = mid(s.c2, s.to);
    const Vec2 d = mid(a, b);
    const Vec2 e = mid(b, c);
    const Vec2 m = mid(d, e);
    *first = Segment::Cubic(s.from, a, d, m);
    *second = Segment::Cubic(m, e, c, s.to);
}

// The defining points of a segment (2 to 4).
int DefiningPoints(const Segment& s, Vec2 points[4]) {
    const int n = s.PointCount();
    for (int k = 0; k < n; ++k) points[k] = s.Point(k);
    return n;
}

// True when a line separates the two segments' control polygons (which enclose the curves) by
// more than `margin`. The lines tried are those along the polygons' sides, closing side
// included; not finding one proves nothing.
bool HullsApart(const Segment& a, const Segment& b, double margin) {
    Vec2 pa[4], pb[4];
    const int na = DefiningPoints(a, pa);
    const int nb = DefiningPoints(b, pb);
    auto separates = [&](Vec2 edge) {
        const Vec2 n{-edge.y, edge.x};
        const double length = Length(n);
        if (length == 0.0) return false;
        double loA = Dot(n, pa[0]), hiA = loA, loB = Dot(n, pb[0]), hiB = loB;
        for (int k = 1; k < na; ++k) {
            loA = std::min(loA, Dot(n, pa[k]));
            hiA = std::max(hiA, Dot(n, pa[k]));
        }
        for (int k = 1; k < nb; ++k) {
            loB = std::min(loB, Dot(n, pb[k]));
            hiB = std::max(hiB, Dot(n, pb[k]));
        }
        return loA > hiB + margin * length || loB > hiA + margin * length;
    };
    for (int k = 0; k < na; ++k) {
        if (separates(pa[(k + 1) % na] - pa[k])) return true;
    }
    for (int k = 0; k < nb; ++k) {
        if (separates(pb[(k + 1) % nb] - pb[k])) return true;
    }
    return false;
}

// An angle measure of a direction, cheaper than atan2 and increasing with the angle: 0 along
// +x, 1 along +y, 2 along -x, 3 along -y (the "diamond angle"). A half turn adds exactly 2.
double DiamondAngle(Vec2 v) {
    if (v.y >= 0.0) return v.x >= 0.0 ? v.y / (v.x + v.y) : 1.0 - v.x / (v.y - v.x);
    return v.x < 0.0 ? 2.0 - v.y / (-v.x - v.y) : 3.0 + v.x / (v.x - v.y);
}

// The directions of a segment's tangent lie in the cone of its derivative's control vectors,
// of which the tangent is a positive combination. Writes that cone as the interval [*lo, *hi]
// of diamond angles; false when it is a quarter turn wide or more, or the segment does not move.
bool TangentCone(const Segment& s, double* lo, double* hi) {
    const Vec2 chord = s.to - s.from;
    if (chord.x == 0.0 && chord.y == 0.0) return false;
    Vec2 d[3];
    int n = 0;
    if (s.kind == SegmentKind::kLine) {
        d[n++] = chord;
    } else if (s.kind == SegmentKind::kQuadratic) {
        d[n++] = s.c1 - s.from;
        d[n++] = s.to - s.c1;
    } else {
        d[n++] = s.c1 - s.from;
        d[n++] = s.c2 - s.c1;
        d[n++] = s.to - s.c2;
    }
    const double base = DiamondAngle(chord);
    *lo = 0.0;
    *hi = 0.0;
    for (int k = 0; k < n; ++k) {
        if (d[k].x == 0.0 && d[k].y == 0.0) continue;
        // Measured from the chord, within a half turn either way.
        double relative = DiamondAngle(d[k]) - base;
        if (relative > 2.0) relative -= 4.0;
        if (relative <= -2.0) relative += 4.0;
        *lo = std::min(*lo, relative);
        *hi = std::max(*hi, relative);
    }
    if (*hi - *lo >= 1.0) return false;
    *lo += base;
    *hi += base;
    return true;
}

// True when no tangent direction of a is parallel to one of b. Two meetings would make both
// curves parallel to the chord between them somewhere (Rolle's theorem on the distance from
// that chord), so such curves meet at most once.
bool TangentsNeverParallel(const Segment& a, const Segment& b) {
    double aLo, aHi, bLo, bHi;
    if (!TangentCone(a, &aLo, &aHi) || !TangentCone(b, &bLo, &bHi)) return false;
    constexpr double kMargin = 1e-6;
    for (int k = -3; k <= 3; ++k) {
        const double shift = 2.0 * k;  // half turns
        if (bLo + shift <= aHi + kMargin && aLo <= bHi + shift + kMargin) return false;
    }
    return true;
}

struct CurvePair {
    const Segment& a;
    const Segment& b;
    double tolerance;
    double leafA;  // sizes below which subdivision stops if the pieces meet at most once
    double leafB;
    double tiny;  // size below which it stops regardless
    std::vector<SegmentHit>* hits;
    long* pieces;  // pairs of pieces looked at so far, against the budget
    long budget;
};

// True when the two pieces share an end point (exactly: the same vertex).
bool ShareAnEnd(const Segment& a, const Segment& b) {
    return a.from == b.from || a.from == b.to || a.to == b.from || a.to == b.to;
}

// Subdivision: the larger piece (relative to its whole) is halved until the two are apart, or
// both are small and their tangents are nowhere parallel, so that they meet at most once; there
// Newton's method, started where their chords cross, finds the meeting. Pieces that could meet
// more than once (near a tangency) are halved on down to a tiny size.
void CurvePieces(const CurvePair& pair, const Segment& a, double a0, double a1, const Segment& b,
                 double b0, double b1, int depth) {
    if (++*pair.pieces > pair.budget) return;
    const Bounds boxA = HullBounds(a);
    const Bounds boxB = HullBounds(b);
    if (!BoxesMeet(boxA, boxB, pair.tolerance)) return;
    // Pieces that only touch at a shared end meet nowhere else.
    if (ShareAnEnd(a, b) && HullsApart(a, b, -pair.tolerance)) {
        const double as[2] = {a0, a1};
        const double bs[2] = {b0, b1};
        const Vec2 ae[2] = {a.from, a.to};
        const Vec2 be[2] = {b.from, b.to};
        for (int i = 0; i < 2; ++i) {
            for (int j = 0; j < 2; ++j) {
                if (ae[i] == be[j]) pair.hits->push_back({as[i], bs[j]});
            }
        }
        return;
    }
    const double sizeA = Size(boxA);
    const double sizeB = Size(boxB);
    const bool small = sizeA <= pair.leafA && sizeB <= pair.leafB;
    const bool tiny = sizeA <= pair.tiny && sizeB <= pair.tiny;
    if (tiny || depth >= 60 || (small && TangentsNeverParallel(a, b))) {
        const Vec2 da = a.to - a.from;
        const Vec2 db = b.to - b.from;
        const double den = Cross(da, db);
        double u = 0.5;
        double v = 0.5;
        if (den != 0.0) {
            u = std::clamp(Cross(b.from - a.from, db) / den, 0.0, 1.0);
            v = std::clamp(Cross(b.from - a.from, da) / den, 0.0, 1.0);
        }
        double s = a0 + u * (a1 - a0);
        double t = b0 + v * (b1 - b0);
        if (PolishMeeting(pair.a, pair.b, pair.tolerance, &s, &t)) pair.hits->push_back({s, t});
        return;
    }
    Segment first, second;
    if (sizeA * pair.leafB >= sizeB * pair.leafA) {
        Halve(a, &first, &second);
        const double mid = 0.5 * (a0 + a1);
        CurvePieces(pair, first, a0, mid, b, b0, b1, depth + 1);
        CurvePieces(pair, second, mid, a1, b, b0, b1, depth + 1);
    } else {
        Halve(b, &first, &second);
        const double mid = 0.5 * (b0 + b1);
        CurvePieces(pair, a, a0, a1, first, b0, mid, depth + 1);
        CurvePieces(pair, a, a0, a1, second, mid, b1, depth + 1);
    }
}

}  // namespace

double MonotoneParameterAt(const Segment& s, const double Vec2::*axis, double level) {
    const double a = s.from.*axis;
    const double b = s.to.*axis;
    if (a == b) return 0.0;
    const double target = std::clamp(level, std::min(a, b), std::max(a, b));
    const bool increasing = b > a;
    double lo = 0.0;
    double hi = 1.0;
    double t = (target - a) / (b - a);
    for (int k = 0; k < 100 && hi - lo > 1e-15; ++k) {
        const double f = s.PointAt(t).*axis - target;
        if (f == 0.0) break;
        if ((f < 0.0) == increasing) {
            lo = t;
        } else {
            hi = t;
        }
        const double slope = s.TangentAt(t).*axis;
        double next = slope != 0.0 ? t - f / slope : 0.5 * (lo + hi);
        if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
        if (std::fabs(next - t) < 1e-15) break;
        t = next;
    }
    return t;
}

bool IntersectMonotoneSegments(const Segment& a, const Segment& b, double tolerance,
                               std::vector<SegmentHit>* hits, long* pieces) {
    const size_t start = hits->size();
    if (!BoxesMeet(HullBounds(a), HullBounds(b), tolerance)) return true;
    if (SharedStretch(a, b, tolerance, hits)) return true;
    if (a.IsLine() && b.IsLine()) {
        LineWithLine(a, b, tolerance, hits);
    } else if (a.IsLine()) {
        LineWithCurve(a, b, true, tolerance, hits);
    } else if (b.IsLine()) {
        LineWithCurve(b, a, false, tolerance, hits);
    } else {
        const double leafA = std::max(1e-2 * Size(HullBounds(a)), 64.0 * tolerance);
        const double leafB = std::max(1e-2 * Size(HullBounds(b)), 64.0 * tolerance);
        long own = 0;
        long* count = pieces ? pieces : &own;
        const CurvePair pair{a,    b,     tolerance,       leafA, leafB, 64.0 * tolerance,
                             hits, count, kMostCurvePieces};
        CurvePieces(pair, a, 0.0, 1.0, b, 0.0, 1.0, 0);
        if (*count > kMostCurvePieces) {
            hits->resize(start);
            return false;
        }
    }
    // The same meeting found from neighbouring pieces of the subdivision appears more than
    // once; keep one of each cluster. Along a curve monotone in x and y, points farther apart
    // in the parameter lie farther apart, so a hit is compared with the kept ones back to the
    // first that lies beyond the tolerance on a.
    std::sort(hits->begin() + static_cast<std::ptrdiff_t>(start), hits->end(),
              [](const SegmentHit& p, const SegmentHit& q) { return p.s < q.s; });
    size_t kept = start;
    for (size_t k = start; k < hits->size(); ++k) {
        const Vec2 onA = a.PointAt((*hits)[k].s);
        const Vec2 onB = b.PointAt((*hits)[k].t);
        bool repeat = false;
        for (size_t j = kept; j > start && !repeat; --j) {
            if (Length(a.PointAt((*hits)[j - 1].s) - onA) > tolerance) break;
            repeat = Length(b.PointAt((*hits)[j - 1].t) - onB) <= tolerance;
        }
        if (!repeat) (*hits)[kept++] = (*hits)[k];
    }
    hits->resize(kept);
    return true;
}

int MonotoneSplitParameters(const Segment& s, double t[4]) {
    double all[4];
    int count = AxisExtrema(s, &Vec2::x, all);
    count += AxisExtrema(s, &Vec2::y, all + count);
    // Insertion sort of at most four values (std::sort's unrolled form trips -Warray-bounds).
    for (int k = 1; k < count; ++k) {
        for (int j = k; j > 0 && all[j] < all[j - 1]; --j) std::swap(all[j], all[j - 1]);
    }
    int kept = 0;
    for (int k = 0; k < count; ++k) {
        // Extrema a hair from an end or from each other would only leave slivers of curve.
        if (all[k] < 1e-9 || all[k] > 1.0 - 1e-9) continue;
        if (kept > 0 && all[k] - t[kept - 1] < 1e-9) continue;
        t[kept++] = all[k];
    }
    return kept;
}

Segment SubSegment(const Segment& s, double t0, double t1) {
    if (t0 <= 0.0 && t1 >= 1.0) return s;
    Segment first, second;
    if (t1 < 1.0) {
        SplitSegment(s, t1, &first, &second);
    } else {
        first = s;
    }
    if (t0 <= 0.0) return first;
    Segment head, tail;
    SplitSegment(first, t0 / t1, &head, &tail);
    return tail;
}

Segment ReversedSegment(const Segment& s) {
    Segment r = s;
    r.from = s.to;
    r.to = s.from;
    if (s.kind == SegmentKind::kCubic) {
        r.c1 = s.c2;
        r.c2 = s.c1;
    } else if (s.kind == SegmentKind::kLine) {
        r.c1 = r.from;
        r.c2 = r.to;
    }
    return r;
}
