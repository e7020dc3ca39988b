#include "tools/imagegen/field/DistanceField.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tools/imagegen/geometry/TestShapes.h"
#include "tools/imagegen/geometry/Winding.h"

namespace {

TEST(DistanceField, SquareDistancesAtTexelCentres) {
    const std::vector<double> d = SignedDistanceField(TestSquare(), 64, 64);
    struct Case {
        int x, y;
        double distance;  // from the centre (x + 0.5, y + 0.5); the square is [16.5, 47.5]²
    };
    const Case cases[] = {
        {31, 31, 15.0},
        {20, 31, 4.0},
        {31, 45, 2.0},
        {10, 31, -6.0},
        {16, 31, 0.0},
        {60, 31, -13.0},
        {10, 10, -std::sqrt(72.0)},
        {50, 5, -std::sqrt(130.0)},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(d[c.y * 64 + c.x], c.distance, 1e-12) << c.x << "," << c.y;
}

TEST(DistanceField, CircleDistancesAtTexelCentres) {
    const Outline circle = TestCircle();
    const int points[][2] = {{32, 32}, {40, 30}, {51, 31}, {52, 32}, {45, 47}, {2, 60}, {31, 11}};
    for (const auto& p : points) {
        const double x = p[0] + 0.5;
        const double y = p[1] + 0.5;
        const double exact =
            kTestCircleRadius - std::hypot(x - kTestCircleCentreX, y - kTestCircleCentreY);
        // The arcs depart from the true circle by less than 1e-6 texel.
        EXPECT_NEAR(SignedDistance(circle, {x, y}), exact, 2e-6) << x << "," << y;
    }
}

TEST(DistanceField, SignFollowsTheNonzeroWindingOfTheCurves) {
    // A ring: outer square one way, inner square the other; plus a second square wound the
    // same way as the outer one, overlapping it (winding 2 in the overlap).
    OutlineBuilder b;
    b.MoveTo({0, 0});
    b.LineTo({10, 0});
    b.LineTo({10, 10});
    b.LineTo({0, 10});
    b.MoveTo({3, 3});
    b.LineTo({3, 7});
    b.LineTo({7, 7});
    b.LineTo({7, 3});
    b.MoveTo({8, 8});
    b.LineTo({14, 8});
    b.LineTo({14, 14});
    b.LineTo({8, 14});
    const Outline shape = b.Finish();
    EXPECT_EQ(WindingIndex(shape).At({5, 5}), 0);  // in the hole
    EXPECT_NE(WindingIndex(shape).At({1, 5}), 0);  // in the ring
    EXPECT_EQ(std::abs(WindingIndex(shape).At({9, 9})), 2);
    EXPECT_EQ(WindingIndex(shape).At({-1, 5}), 0);
    EXPECT_LT(SignedDistance(shape, {5, 5}), 0.0);
    EXPECT_GT(SignedDistance(shape, {9, 9}), 0.0);
    // A quadratic contour: the circle's inside, outside, and a ray grazing its top.
    const Outline circle = TestCircle();
    EXPECT_NE(WindingIndex(circle).At({32, 32}), 0);
    EXPECT_EQ(WindingIndex(circle).At({32, 53}), 0);
    EXPECT_NE(WindingIndex(circle).At({32, 12.01}), 0);
    EXPECT_EQ(WindingIndex(circle).At({60, 32}), 0);
    // A cubic contour: a circle of four arcs.
    OutlineBuilder c;
    const double k = 0.5522847498 * 10.0;
    c.MoveTo({10, 0});
    c.CubicTo({10, k}, {k, 10}, {0, 10});
    c.CubicTo({-k, 10}, {-10, k}, {-10, 0});
    c.CubicTo({-10, -k}, {-k, -10}, {0, -10});
    c.CubicTo({k, -10}, {10, -k}, {10, 0});
    const Outline cubicCircle = c.Finish();
    EXPECT_NE(WindingIndex(cubicCircle).At({0, 0}), 0);
    EXPECT_NE(WindingIndex(cubicCircle).At({6.9, 6.9}), 0);
    EXPECT_EQ(WindingIndex(cubicCircle).At({7.2, 7.2}), 0);
    EXPECT_EQ(WindingIndex(cubicCircle).At({0, 10.01}), 0);
    EXPECT_NEAR(SignedDistance(cubicCircle, {0, 0}), 10.0, 1e-9);
    EXPECT_NEAR(SignedDistance(cubicCircle, {8, 6}), 0.0, 3e-3);  // the arcs are not exact
    const Bounds box = OutlineBounds(cubicCircle);
    EXPECT_NEAR(box.min.x, -10.0, 1e-12);
    EXPECT_NEAR(box.max.y, 10.0, 1e-12);
}

TEST(DistanceField, EncodingMapsTheSpreadOntoTheByteRange) {
    const double s = 1.42;
    struct Case {
        double distance;
        int byte;
    };
    const Case cases[] = {
        {0.0, 128},  {s, 255},       {-s, 0},        {2 * s, 255},
        {-2 * s, 0}, {0.5 * s, 191}, {-0.5 * s, 64}, {-std::numeric_limits<double>::infinity(), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(EncodeDistance(c.distance, s), c.byte) << c.distance;
    for (int byte = 1; byte < 255; ++byte) {
        EXPECT_EQ(EncodeDistance(DecodeDistance(byte, s), s), byte);
    }
}

// Thin strips beside a circle: many crossings on a line, segments a fraction of a texel apart.
Outline StripsAndCircle() {
    Outline shape = TestCircle();
    OutlineBuilder b;
    for (int k = 0; k < 40; ++k) {
        const double x = 56.0 + 0.252 * k;
        b.MoveTo({x, 2.0});
        b.LineTo({x + 0.075, 2.0});
        b.LineTo({x + 0.075, 62.0});
        b.LineTo({x, 62.0});
        b.Close();
    }
    for (const Contour& c : b.Finish().contours) shape.contours.push_back(c);
    return shape;
}

// The scanline's winding number for points taken left to right with a cursor, and after a
// step back to the left, is the one found without it, also on and between crossings.
TEST(DistanceField, ScanlineCursorGivesTheWindingOfEveryPoint) {
    const WindingIndex winding(StripsAndCircle());
    for (double y : {2.0, 12.03, 32.0, 40.5}) {
        const ScanlineCrossings line = winding.Scanline(y);
        size_t cursor = 0;
        for (double x = -1.0; x < 70.0; x += 1.0 / 64.0) {
            ASSERT_EQ(line.At(x, &cursor), line.At(x)) << x << "," << y;
        }
        for (double x : {56.0, 56.075, 12.0, 12.0, 80.0, 30.0, -5.0}) {
            ASSERT_EQ(line.At(x, &cursor), line.At(x)) << x << "," << y;
        }
    }
}

// Whatever segment is hinted (none, a near one, a far one, one out of range), Within answers
// as without a hint, and a hint it leaves names a segment within reach.
TEST(DistanceField, WithinAnswersAlikeWithAnyHint) {
    const Outline shape = StripsAndCircle();
    const CurveDistance curves(shape);
    int segments = 0;
    for (const Contour& c : shape.contours) segments += static_cast<int>(c.size());
    int kept = -1;
    for (double y : {2.0, 11.9, 32.0}) {
        for (double x = 10.0; x < 68.0; x += 1.0 / 16.0) {
            const Vec2 p{x, y};
            for (double reach : {0.0, 0.05, 0.3, 2.0}) {
                for (int hint : {-1, 0, 7, segments - 1, segments + 5, kept}) {
                    int h = hint;
                    ASSERT_EQ(curves.Within(p, reach, &h), curves.Within(p, reach))
                        << x << "," << y << " reach " << reach << " hint " << hint;
                }
                if (curves.Within(p, reach, &kept)) {
                    ASSERT_GE(kept, 0);
                    ASSERT_LT(kept, segments);
                }
            }
        }
    }
}

}  // namespace
