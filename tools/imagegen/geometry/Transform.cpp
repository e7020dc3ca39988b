/*
 * Builds the rotation and shear maps, composes maps, measures their stretch and maps outlines
 * point by point. Rotation takes its sine and cosine from SinCos so quarter turns stay exact.
 * Composition multiplies in the matrix(a b c d e f) column layout, so m * n applies n first.
 */
#include "tools/imagegen/geometry/Transform.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

double Radians(double degrees) {
    return degrees * (kPi / 180.0);
}

// Sine and cosine that are exact at multiples of 90 degrees, so that rotate(90) gives a map
// of whole numbers.
void SinCos(double degrees, double* s, double* c) {
    const double turns = degrees / 90.0;
    // Whole quarter turns use the table. For −90: turns −1, fmod gives −1, adding 4 gives 3, so
    // the sine is −1 and the cosine is sines[0] = 0.
    if (turns == std::floor(turns) && std::fabs(turns) < 1e15) {
        const long quarter = static_cast<long>(std::fmod(turns, 4.0) + 4.0) % 4;
        const double sines[4] = {0.0, 1.0, 0.0, -1.0};
        *s = sines[quarter];
        *c = sines[(quarter + 1) % 4];
        return;
    }
    *s = std::sin(Radians(degrees));
    *c = std::cos(Radians(degrees));
}

}  // namespace

Affine2 Affine2::Rotation(double degrees) {
    double s = 0.0;
    double c = 1.0;
    SinCos(degrees, &s, &c);
    // Columns (c, s) and (−s, c): the point (1, 0) goes to (cos, sin), turning x towards y.
    return {c, s, -s, c, 0.0, 0.0};
}

Affine2 Affine2::SkewX(double degrees) {
    return {1.0, 0.0, std::tan(Radians(degrees)), 1.0, 0.0, 0.0};
}

Affine2 Affine2::SkewY(double degrees) {
    return {1.0, std::tan(Radians(degrees)), 0.0, 1.0, 0.0, 0.0};
}

double Affine2::MaxStretch() const {
    // The singular values' squares are the eigenvalues of the 2 × 2 matrix MᵀM.
    const double p = a * a + b * b;
    const double q = a * c + b * d;
    const double r = c * c + d * d;
    const double mean = 0.5 * (p + r);
    // For Scaling(3, 2): p = 9, q = 0, r = 4, mean 6.5, spread 2.5, so the result is sqrt(9) = 3.
    const double spread = std::sqrt(0.25 * (p - r) * (p - r) + q * q);
    return std::sqrt(mean + spread);
}

bool Affine2::IsFinite() const {
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d) &&
           std::isfinite(e) && std::isfinite(f);
}

Affine2 operator*(const Affine2& m, const Affine2& n) {
    return {m.a * n.a + m.c * n.b, m.b * n.a + m.d * n.b,       m.a * n.c + m.c * n.d,
            m.b * n.c + m.d * n.d, m.a * n.e + m.c * n.f + m.e, m.b * n.e + m.d * n.f + m.f};
}

Outline TransformOutline(const Outline& outline, const Affine2& map) {
    Outline result;
    result.contours.reserve(outline.contours.size());
    for (const Contour& contour : outline.contours) {
        Contour mapped;
        mapped.reserve(contour.size());
        for (const Segment& s : contour) {
            // All four stored points are mapped, whatever the segment's kind.
            mapped.push_back(
                {s.kind, map.Apply(s.from), map.Apply(s.c1), map.Apply(s.c2), map.Apply(s.to)});
        }
        result.contours.push_back(std::move(mapped));
    }
    return result;
}
