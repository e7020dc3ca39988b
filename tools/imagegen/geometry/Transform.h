// Affine maps of the plane, as SVG's transforms and viewports compose them.
#pragma once

#include "tools/imagegen/geometry/Outline.h"
#include "tools/imagegen/geometry/Vec2.h"

// The map p -> (a x + c y + e, b x + d y + f), SVG's matrix(a b c d e f).
struct Affine2 {
    double a = 1.0;
    double b = 0.0;
    double c = 0.0;
    double d = 1.0;
    double e = 0.0;
    double f = 0.0;

    static Affine2 Translation(double tx, double ty) { return {1.0, 0.0, 0.0, 1.0, tx, ty}; }
    static Affine2 Scaling(double sx, double sy) { return {sx, 0.0, 0.0, sy, 0.0, 0.0}; }
    // Rotation by `degrees` about the origin; positive turns x towards y.
    static Affine2 Rotation(double degrees);
    // Shears that add tan(degrees) times y to x, or times x to y.
    static Affine2 SkewX(double degrees);
    static Affine2 SkewY(double degrees);

    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
    // The linear part alone, for directions.
    Vec2 ApplyToVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    double Determinant() const { return a * d - b * c; }
    // The largest factor by which the map stretches a length (its largest singular value).
    double MaxStretch() const;
    // Whether all six numbers are finite.
    bool IsFinite() const;
};

// The map that applies `inner` first, then `outer`.
Affine2 operator*(const Affine2& outer, const Affine2& inner);

// Every point of the outline mapped; Bézier curves map exactly through their control points.
Outline TransformOutline(const Outline& outline, const Affine2& map);
