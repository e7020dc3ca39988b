// Affine maps: the elementary ones, their composition order, and the stretch that sets how
// finely arcs are cut.
#include "tools/imagegen/geometry/Transform.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(Transform, ElementaryMapsAndComposition) {
    struct Case {
        const char* name;
        Affine2 map;
        Vec2 in, out;
    };
    const double t30 = std::tan(30.0 * 3.14159265358979323846 / 180.0);
    const Case cases[] = {
        {"translate", Affine2::Translation(3, -4), {1, 1}, {4, -3}},
        {"scale", Affine2::Scaling(2, -3), {1, 1}, {2, -3}},
        {"rotate 90", Affine2::Rotation(90), {1, 0}, {0, 1}},
        {"rotate -270", Affine2::Rotation(-270), {1, 0}, {0, 1}},
        {"rotate 180", Affine2::Rotation(180), {1, 2}, {-1, -2}},
        {"skewX 30", Affine2::SkewX(30), {0, 1}, {t30, 1}},
        {"skewY 30", Affine2::SkewY(30), {1, 0}, {1, t30}},
        // The right-hand map applies first: scale, then translate.
        {"translate * scale",
         Affine2::Translation(10, 0) * Affine2::Scaling(2, 2),
         {1, 1},
         {12, 2}},
        {"scale * translate",
         Affine2::Scaling(2, 2) * Affine2::Translation(10, 0),
         {1, 1},
         {22, 2}},
    };
    for (const Case& c : cases) {
        const Vec2 got = c.map.Apply(c.in);
        EXPECT_NEAR(got.x, c.out.x, 1e-12) << c.name;
        EXPECT_NEAR(got.y, c.out.y, 1e-12) << c.name;
    }
    // Whole quarter turns are exact.
    const Affine2 r = Affine2::Rotation(270);
    EXPECT_EQ(r.Apply({1, 0}), (Vec2{0, -1}));
}

TEST(Transform, MaxStretchIsTheLargestSingularValue) {
    EXPECT_NEAR(Affine2::Scaling(2, -5).MaxStretch(), 5.0, 1e-12);
    EXPECT_NEAR((Affine2::Rotation(33) * Affine2::Scaling(3, 1)).MaxStretch(), 3.0, 1e-12);
    // A shear stretches its diagonal: for skewX(45), (1 + √5) / 2.
    EXPECT_NEAR(Affine2::SkewX(45).MaxStretch(), 0.5 * (1.0 + std::sqrt(5.0)), 1e-12);
}

}  // namespace
