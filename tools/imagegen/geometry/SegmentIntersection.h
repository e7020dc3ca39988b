// Where two segments (lines, quadratic or cubic Béziers) meet, found on the curves themselves.
#pragma once

#include <vector>

#include "tools/imagegen/geometry/Outline.h"

// One meeting point: parameter s on the first segment and t on the second.
struct SegmentHit {
    double s = 0.0;
    double t = 0.0;
};

// Appends to *hits the points where a and b meet: crossings, touching points and shared end
// points, each polished by Newton's method to rounding (curves that merely pass within
// `tolerance` of each other do not meet). Lines meet lines in closed form and curves by the
// sign changes of a polynomial; curves meet curves by subdivision, down to pieces whose tangent
// directions never coincide and which can therefore meet only once. Where the segments run
// along each other for a stretch (collinear lines, coincident curve pieces, within `tolerance`)
// the two ends of the shared stretch are reported instead of the points inside it. Both
// segments must be monotone in x and in y (split at their extrema), which bounds each curve by
// the box of its end points and keeps it free of loops.
//
// Curves that run along each other a hair apart without coinciding can only be told apart by
// halving them down to pieces smaller than the gap, which costs their length over the gap. The
// pairs of pieces looked at are counted in *pieces (from zero when it is null), which a caller
// can carry over many calls; once the count passes kMostCurvePieces the search stops and
// returns false, with nothing appended.
bool IntersectMonotoneSegments(const Segment& a, const Segment& b, double tolerance,
                               std::vector<SegmentHit>* hits, long* pieces = nullptr);

// The most pairs of curve pieces that the meeting searches may look at, over all the calls
// that share one count: about ten seconds of work.
constexpr long kMostCurvePieces = 1L << 26;

// The parameter at which a segment monotone along `axis` (&Vec2::x or &Vec2::y) reaches
// `level`, clamped to the range of its ends: Newton's method kept inside a shrinking bracket.
double MonotoneParameterAt(const Segment& s, const double Vec2::*axis, double level);

// Parameters inside (0, 1) where the segment's x or y has an extremum, ascending, without
// repeats; splitting there leaves pieces monotone in both coordinates. Returns how many (at most
// 4). Rounding noise in the leading coefficient does not hide an extremum.
int MonotoneSplitParameters(const Segment& s, double t[4]);

// The part of s between parameters t0 < t1, of the same kind, parameterised linearly in t.
Segment SubSegment(const Segment& s, double t0, double t1);

// The same curve traced from `to` to `from`.
Segment ReversedSegment(const Segment& s);
