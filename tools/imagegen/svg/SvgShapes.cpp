/*
 * Turns the parameters of SVG's rect, ellipse and polygon shapes into closed contours on an
 * OutlineBuilder. Each contour begins with MoveTo and finishes with Close. Rounded corners and
 * ellipses are built from quarter arcs that AppendArcCubics approximates by cubics within the
 * given tolerance. The last cubic of each quarter ends on an exact point, so the contour meets its
 * next line or quarter without a gap.
 */
#include "tools/imagegen/svg/SvgShapes.h"

#include <algorithm>

#include "tools/imagegen/geometry/Arc.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The quarter of the ellipse about `centre` from angle start to start + 90 degrees (y down:
// positive angles turn clockwise on screen), continuing from the pen and ending exactly at
// `end`.
void QuarterTo(Vec2 centre, double rx, double ry, double start, Vec2 end, double tolerance,
               OutlineBuilder* builder) {
    CentreArc arc;
    arc.centre = centre;
    arc.rx = rx;
    arc.ry = ry;
    arc.start = start;
    arc.sweep = 0.5 * kPi;
    std::vector<Segment> pieces;
    AppendArcCubics(arc, tolerance, &pieces);
    for (size_t k = 0; k < pieces.size(); ++k) {
        const Segment& s = pieces[k];
        // The arc's own end comes from its angle and can miss the corner point by rounding, so the
        // last piece ends on `end`, the point where the next LineTo or quarter starts.
        builder->CubicTo(s.c1, s.c2, k + 1 == pieces.size() ? end : s.to);
    }
}

}  // namespace

void AddSvgRect(double x, double y, double width, double height, double rx, double ry,
                double arcTolerance, OutlineBuilder* builder) {
    if (!(width > 0.0 && height > 0.0)) return;
    // When both are negative, rx takes ry's negative value, then ry takes rx's, and the clamps
    // below make both 0, which gives a square-cornered rectangle.
    if (rx < 0.0) rx = ry;
    if (ry < 0.0) ry = rx;
    // Width 10 and rx 8 give rx 5: the two corners of the top edge then meet and its LineTo has
    // zero length.
    rx = std::clamp(rx, 0.0, 0.5 * width);
    ry = std::clamp(ry, 0.0, 0.5 * height);
    const double right = x + width;
    const double bottom = y + height;
    if (rx == 0.0 || ry == 0.0) {
        builder->MoveTo({x, y});
        builder->LineTo({right, y});
        builder->LineTo({right, bottom});
        builder->LineTo({x, bottom});
        builder->Close();
        return;
    }
    // Drawn clockwise on screen from just after the top-left corner, with 0 degrees along +x and
    // 90 degrees along +y (down). The top-right quarter runs from -90 degrees (the ellipse's top)
    // to 0 (its right).
    builder->MoveTo({x + rx, y});
    builder->LineTo({right - rx, y});
    QuarterTo({right - rx, y + ry}, rx, ry, -0.5 * kPi, {right, y + ry}, arcTolerance, builder);
    builder->LineTo({right, bottom - ry});
    QuarterTo({right - rx, bottom - ry}, rx, ry, 0.0, {right - rx, bottom}, arcTolerance, builder);
    builder->LineTo({x + rx, bottom});
    QuarterTo({x + rx, bottom - ry}, rx, ry, 0.5 * kPi, {x, bottom - ry}, arcTolerance, builder);
    builder->LineTo({x, y + ry});
    QuarterTo({x + rx, y + ry}, rx, ry, kPi, {x + rx, y}, arcTolerance, builder);
    builder->Close();
}

void AddSvgEllipse(double cx, double cy, double rx, double ry, double arcTolerance,
                   OutlineBuilder* builder) {
    if (!(rx > 0.0 && ry > 0.0)) return;
    const Vec2 centre{cx, cy};
    builder->MoveTo({cx + rx, cy});
    // Quarter k starts at k × 90 degrees, so the ends are the bottom, left, top and right points;
    // the last equals the MoveTo point so the contour closes exactly.
    const Vec2 ends[4] = {{cx, cy + ry}, {cx - rx, cy}, {cx, cy - ry}, {cx + rx, cy}};
    for (int quarter = 0; quarter < 4; ++quarter) {
        QuarterTo(centre, rx, ry, 0.5 * kPi * quarter, ends[quarter], arcTolerance, builder);
    }
    builder->Close();
}

void AddSvgPolygon(const std::vector<double>& coordinates, OutlineBuilder* builder) {
    // Integer halving drops an odd last number: 5 numbers give 2 points, a line closed back on
    // itself.
    const size_t points = coordinates.size() / 2;
    if (points < 2) return;
    builder->MoveTo({coordinates[0], coordinates[1]});
    for (size_t k = 1; k < points; ++k)
        builder->LineTo({coordinates[2 * k], coordinates[2 * k + 1]});
    builder->Close();
}
