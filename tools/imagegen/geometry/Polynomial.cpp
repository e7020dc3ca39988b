/*
 * Finds the real roots of quadratics and cubics. SolveCubic hands a negligible-leading-coefficient
 * cubic to SolveQuadratic, and otherwise uses a trigonometric form for three real roots or a
 * cube-root form for one.
 */
#include "tools/imagegen/geometry/Polynomial.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

}  // namespace

int SolveQuadratic(double a, double b, double c, double roots[2]) {
    if (a == 0.0 || std::fabs(a) <= 1e-12 * std::max(std::fabs(b), std::fabs(c))) {
        // With b also zero there is no single root; this includes the all-zero case.
        if (b == 0.0) return 0;
        roots[0] = -c / b;
        return 1;
    }
    const double discriminant = b * b - 4.0 * a * c;
    if (discriminant < 0.0) return 0;
    // The form that avoids cancellation between -b and the root.
    const double q = -0.5 * (b + std::copysign(std::sqrt(discriminant), b));
    if (q == 0.0) {
        roots[0] = 0.0;
        return 1;
    }
    roots[0] = q / a;
    // The roots' product is c/a, so the second root is c/q; for t² - 3t + 2, q = 2 gives roots 2
    // and 1.
    roots[1] = c / q;
    return 2;
}

int SolveCubic(double a, double b, double c, double d, double roots[3]) {
    const double scale = std::max({std::fabs(b), std::fabs(c), std::fabs(d)});
    if (a == 0.0 || std::fabs(a) <= 1e-14 * scale) return SolveQuadratic(b, c, d, roots);
    // Normalised form t³ + A t² + B t + C, shifted to the depressed cubic by t = s - A/3.
    const double A = b / a;
    const double B = c / a;
    const double C = d / a;
    const double Q = (A * A - 3.0 * B) / 9.0;
    const double R = (2.0 * A * A * A - 9.0 * A * B + 27.0 * C) / 54.0;
    const double shift = A / 3.0;
    const double Q3 = Q * Q * Q;
    if (R * R < Q3) {
        // Clamping keeps rounding from pushing the acos argument past ±1.
        const double theta = std::acos(std::clamp(R / std::sqrt(Q3), -1.0, 1.0));
        const double m = -2.0 * std::sqrt(Q);
        roots[0] = m * std::cos(theta / 3.0) - shift;
        roots[1] = m * std::cos((theta + 2.0 * kPi) / 3.0) - shift;
        roots[2] = m * std::cos((theta - 2.0 * kPi) / 3.0) - shift;
        return 3;
    }
    const double E = -std::copysign(std::cbrt(std::fabs(R) + std::sqrt(R * R - Q3)), R);
    // For t³, Q = R = 0 makes E zero, and the root is -shift = 0.
    const double F = E != 0.0 ? Q / E : 0.0;
    roots[0] = (E + F) - shift;
    return 1;
}
