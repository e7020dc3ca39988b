#include "tools/imagegen/geometry/Arc.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
// More pieces than this for one arc only chase rounding error.
constexpr int kMaxArcPieces = 4096;

}  // namespace

Vec2 CentreArc::PointAt(double theta) const {
    const Vec2 local{rx * std::cos(theta), ry * std::sin(theta)};
    const double c = std::cos(rotation);
    const double s = std::sin(rotation);
    return {centre.x + c * local.x - s * local.y, centre.y + s * local.x + c * local.y};
}

ArcShape ArcFromEndpoints(Vec2 from, double rx, double ry, double rotationDegrees, bool largeArc,
                          bool sweep, Vec2 to, CentreArc* arc) {
    if (from == to) return ArcShape::kNothing;
    rx = std::fabs(rx);
    ry = std::fabs(ry);
    if (rx == 0.0 || ry == 0.0) return ArcShape::kLine;
    const double phi = std::fmod(rotationDegrees, 360.0) * (kPi / 180.0);
    const double c = std::cos(phi);
    const double s = std::sin(phi);
    // The half chord in the ellipse's axes.
    const Vec2 half = (from - to) * 0.5;
    const Vec2 p{c * half.x + s * half.y, -s * half.x + c * half.y};
    // Radii too small to span the chord grow until the chord is a diameter.
    const double lambda = (p.x * p.x) / (rx * rx) + (p.y * p.y) / (ry * ry);
    if (lambda > 1.0) {
        const double grow = std::sqrt(lambda);
        rx *= grow;
        ry *= grow;
    }
    const double rx2 = rx * rx;
    const double ry2 = ry * ry;
    const double numerator = rx2 * ry2 - rx2 * p.y * p.y - ry2 * p.x * p.x;
    const double denominator = rx2 * p.y * p.y + ry2 * p.x * p.x;
    double coefficient = std::sqrt(std::max(0.0, numerator / denominator));
    if (largeArc == sweep) coefficient = -coefficient;
    const Vec2 centreLocal{coefficient * rx * p.y / ry, -coefficient * ry * p.x / rx};
    const Vec2 mid = (from + to) * 0.5;
    arc->centre = {c * centreLocal.x - s * centreLocal.y + mid.x,
                   s * centreLocal.x + c * centreLocal.y + mid.y};
    arc->rx = rx;
    arc->ry = ry;
    arc->rotation = phi;
    const Vec2 u{(p.x - centreLocal.x) / rx, (p.y - centreLocal.y) / ry};
    const Vec2 v{(-p.x - centreLocal.x) / rx, (-p.y - centreLocal.y) / ry};
    arc->start = std::atan2(u.y, u.x);
    double delta = std::atan2(Cross(u, v), Dot(u, v));
    if (!sweep && delta > 0.0) delta -= 2.0 * kPi;
    if (sweep && delta < 0.0) delta += 2.0 * kPi;
    arc->sweep = delta;
    return ArcShape::kArc;
}

double UnitArcCubicError(double angle) {
    angle = std::fabs(angle);
    const double k = 4.0 / 3.0 * std::tan(angle / 4.0);
    const Vec2 p0{1.0, 0.0};
    const Vec2 p1{1.0, k};
    const Vec2 p3{std::cos(angle), std::sin(angle)};
    const Vec2 p2{p3.x + k * std::sin(angle), p3.y - k * std::cos(angle)};
    const Segment piece = Segment::Cubic(p0, p1, p2, p3);
    // The curve is symmetric about the arc's middle, where it meets the circle; the radial
    // error rises from each end to one hump on either side, which 64 samples find closely.
    double most = 0.0;
    for (int k2 = 1; k2 <= 64; ++k2) {
        const double t = 0.5 * k2 / 64.0;
        most = std::max(most, std::fabs(Length(piece.PointAt(t)) - 1.0));
    }
    return most * 1.05;
}

void AppendArcCubics(const CentreArc& arc, double tolerance, std::vector<Segment>* out) {
    const double radius = std::max(arc.rx, arc.ry);
    const double sweep = std::fabs(arc.sweep);
    int pieces = std::max(1, static_cast<int>(std::ceil(sweep / (0.5 * kPi) - 1e-12)));
    while (pieces < kMaxArcPieces && radius * UnitArcCubicError(sweep / pieces) > tolerance) {
        // The error falls with the sixth power of the angle, so few steps are needed.
        pieces = std::min(kMaxArcPieces, pieces + std::max(1, pieces / 4));
    }
    const double step = arc.sweep / pieces;
    const double k = 4.0 / 3.0 * std::tan(step / 4.0);
    const double c = std::cos(arc.rotation);
    const double s = std::sin(arc.rotation);
    // The derivative of the ellipse's point with respect to θ.
    auto tangent = [&](double theta) {
        const Vec2 local{-arc.rx * std::sin(theta), arc.ry * std::cos(theta)};
        return Vec2{c * local.x - s * local.y, s * local.x + c * local.y};
    };
    Vec2 from = arc.PointAt(arc.start);
    for (int piece = 0; piece < pieces; ++piece) {
        const double a0 = arc.start + step * piece;
        const double a1 = piece + 1 == pieces ? arc.start + arc.sweep : a0 + step;
        const Vec2 to = arc.PointAt(a1);
        out->push_back(Segment::Cubic(from, from + tangent(a0) * k, to - tangent(a1) * k, to));
        from = to;
    }
}
