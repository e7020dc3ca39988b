// Real roots of quadratic and cubic polynomials, in forms that stay accurate when coefficients
// differ greatly in size.
#pragma once

// Real roots of a t² + b t + c = 0, written to roots[]; returns how many (0 to 2). A leading
// coefficient below 1e-12 of the larger of |b| and |c| is taken for rounding noise and the
// linear root is returned: the other root would lie beyond 1e11 in size, and the one left
// near [-1, 1] is then exact to rounding. The two roots come from the form that avoids
// cancellation between -b and the square root.
int SolveQuadratic(double a, double b, double c, double roots[2]);

// Real roots of a t³ + b t² + c t + d = 0, written to roots[]; returns how many (0 to 3). A
// vanishing leading coefficient falls back to the quadratic or linear case.
int SolveCubic(double a, double b, double c, double d, double roots[3]);
