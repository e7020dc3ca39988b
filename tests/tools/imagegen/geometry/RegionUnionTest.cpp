#include "tools/imagegen/geometry/RegionUnion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "tests/tools/imagegen/OutlineFixtures.h"
#include "tools/imagegen/field/EdgeColoring.h"
#include "tools/imagegen/field/FieldEncoding.h"
#include "tools/imagegen/geometry/CoverageRaster.h"
#include "tools/imagegen/geometry/SegmentIntersection.h"
#include "tools/imagegen/geometry/TestShapes.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// A circle of `arcs` cubic arcs, counter-clockwise in x-right, y-up terms; with 32 arcs it
// departs from the true circle by about 1e-9 of its radius.
Outline Circle(Vec2 centre, double radius, int arcs = 32, bool reversed = false) {
    const double step = 2.0 * kPi / arcs * (reversed ? -1.0 : 1.0);
    const double handle = 4.0 / 3.0 * std::tan(step / 4.0) * radius;
    auto at = [&](double angle) {
        return Vec2{centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
    };
    auto tangent = [&](double angle) { return Vec2{-std::sin(angle), std::cos(angle)}; };
    OutlineBuilder b;
    b.MoveTo(at(0.0));
    for (int k = 0; k < arcs; ++k) {
        const double a0 = k * step;
        const double a1 = k + 1 == arcs ? 0.0 : (k + 1) * step;
        b.CubicTo(at(a0) + tangent(a0) * handle, at(a1) - tangent(a1) * handle, at(a1));
    }
    return b.Finish();
}

FilledOutline Fill(Outline outline, FillRule rule = FillRule::kNonZero) {
    return {std::move(outline), rule};
}

Outline Union(const std::vector<FilledOutline>& fills) {
    Outline result;
    std::string error;
    EXPECT_TRUE(UnionOfFills(fills, &result, &error)) << error;
    return result;
}

// The area enclosed, counted positive where the region lies on the left of the segments
// (Cross(direction, inside) > 0): Green's theorem with 4-point Gauss-Legendre quadrature, exact
// for the polynomials of degree 5 that x y' gives on a cubic.
double SignedArea(const Outline& outline) {
    const double nodes[4] = {-0.8611363115940526, -0.3399810435848563, 0.3399810435848563,
                             0.8611363115940526};
    const double weights[4] = {0.3478548451374538, 0.6521451548625461, 0.6521451548625461,
                               0.3478548451374538};
    double area = 0.0;
    for (const Contour& contour : outline.contours) {
        for (const Segment& s : contour) {
            for (int k = 0; k < 4; ++k) {
                const double t = 0.5 * (nodes[k] + 1.0);
                area += 0.5 * weights[k] * 0.5 * Cross(s.PointAt(t), s.TangentAt(t));
            }
        }
    }
    return area;
}

std::vector<double> Coverage(const Outline& outline, int width, int height) {
    return RasterizeCoverage(FlattenOutline(outline, 1e-6), width, height);
}

std::vector<double> FillsCoverage(const std::vector<FilledOutline>& fills, int width, int height) {
    std::vector<FilledEdges> edges;
    for (const FilledOutline& f : fills) edges.push_back({FlattenOutline(f.outline, 1e-6), f.rule});
    return RasterizeFillsCoverage(edges, width, height);
}

double LargestDifference(const std::vector<double>& a, const std::vector<double>& b) {
    double largest = 0.0;
    for (size_t k = 0; k < a.size(); ++k) largest = std::max(largest, std::fabs(a[k] - b[k]));
    return largest;
}

int SegmentCount(const Outline& outline) {
    int count = 0;
    for (const Contour& c : outline.contours) count += static_cast<int>(c.size());
    return count;
}

// Every contour closes, and every segment starts where the one before it ends.
void ExpectClosedContours(const Outline& outline) {
    for (const Contour& contour : outline.contours) {
        ASSERT_FALSE(contour.empty());
        for (size_t k = 0; k < contour.size(); ++k) {
            const Segment& next = contour[(k + 1) % contour.size()];
            EXPECT_EQ(contour[k].to, next.from) << "segment " << k;
        }
    }
}

// Every segment has the union on its left and the outside on its right, checked by the
// winding of the input fills a little to either side of its middle.
void ExpectBoundaryOnly(const Outline& result, const std::vector<FilledOutline>& fills) {
    for (const Contour& contour : result.contours) {
        for (const Segment& s : contour) {
            const Vec2 m = s.PointAt(0.5);
            const Vec2 d = Normalized(s.TangentAt(0.5));
            const Vec2 left{-d.y, d.x};
            auto painted = [&](Vec2 p) {
                // A tiny square around p, rasterised: painted when more than half covered.
                const Vec2 origin = p - Vec2{0.5, 0.5} * 1e-3;
                std::vector<FilledEdges> edges;
                for (const FilledOutline& f : fills) {
                    Outline moved = TransformOutline(f.outline, {1e3, 1e3}, origin * -1e3);
                    edges.push_back({FlattenOutline(moved, 1e-4), f.rule});
                }
                return RasterizeFillsCoverage(edges, 1, 1)[0] > 0.5;
            };
            EXPECT_TRUE(painted(m + left * 0.01)) << m.x << "," << m.y;
            EXPECT_FALSE(painted(m - left * 0.01)) << m.x << "," << m.y;
        }
    }
}

TEST(RegionUnion, TwoOverlappingRectanglesGiveTheLShapedPath) {
    const std::vector<FilledOutline> fills = {Fill(Rectangle({10, 10}, {40, 20})),
                                              Fill(Rectangle({10, 10}, {20, 40}))};
    const Outline l = Polygon({{10, 10}, {40, 10}, {40, 20}, {20, 20}, {20, 40}, {10, 40}});
    const Outline result = Union(fills);
    ExpectClosedContours(result);
    ASSERT_EQ(result.contours.size(), 1u);
    // The L's six sides, one of them (x = 10) made of the two rectangles' collinear left sides.
    EXPECT_LE(SegmentCount(result), 7);
    EXPECT_NEAR(SignedArea(result), SignedArea(l), 1e-9);
    EXPECT_LT(LargestDifference(Coverage(result, 48, 48), Coverage(l, 48, 48)), 1e-12);
    ExpectBoundaryOnly(result, fills);
}

// Opposite windings in different fills never cancel: a square wound one way over a square
// wound the other way is one square, not a square with a hole; a smaller reversed square
// inside it leaves no hole either.
TEST(RegionUnion, OppositeWindingsInDifferentFillsDoNotCancel) {
    struct Case {
        const char* name;
        Outline second;
        double area;
    };
    const Case cases[] = {
        {"same square reversed", Rectangle({10, 10}, {30, 30}, true), 400.0},
        {"inner square reversed", Rectangle({15, 15}, {25, 25}, true), 400.0},
        {"overlapping square reversed", Rectangle({20, 20}, {40, 40}, true), 700.0},
    };
    for (const Case& k : cases) {
        const std::vector<FilledOutline> fills = {Fill(Rectangle({10, 10}, {30, 30})),
                                                  Fill(k.second)};
        const Outline result = Union(fills);
        ExpectClosedContours(result);
        EXPECT_EQ(result.contours.size(), 1u) << k.name;
        EXPECT_NEAR(SignedArea(result), k.area, 1e-9) << k.name;
        EXPECT_LT(LargestDifference(Coverage(result, 48, 48), FillsCoverage(fills, 48, 48)), 1e-9)
            << k.name;
    }
}

// A field made from the merged outline of touching tiles equals the field of the square they
// tile: no code differs by more than one step.
TEST(RegionUnion, TouchingTilesMergeAndTheirSharedEdgesVanish) {
    std::vector<FilledOutline> tiles;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const Vec2 min{16.0 + 10.0 * column, 16.0 + 10.0 * row};
            tiles.push_back(Fill(Rectangle(min, min + Vec2{10, 10}, (row + column) % 2 == 1)));
        }
    }
    const Outline square = Rectangle({16, 16}, {46, 46});
    const Outline result = Union(tiles);
    ExpectClosedContours(result);
    ASSERT_EQ(result.contours.size(), 1u);
    for (const Segment& s : result.contours[0]) {
        const Vec2 m = s.PointAt(0.5);
        const bool onSide = m.x == 16.0 || m.x == 46.0 || m.y == 16.0 || m.y == 46.0;
        EXPECT_TRUE(onSide) << "inner edge at " << m.x << "," << m.y;
    }
    EXPECT_NEAR(SignedArea(result), 900.0, 1e-9);

    auto codes = [](const Outline& outline) {
        return EncodeField(MultiChannelDistanceField(ColorEdges(outline), 64, 64), 4.0);
    };
    const EncodedField merged = codes(result);
    const EncodedField expected = codes(square);
    for (int c = 0; c < 3; ++c) {
        for (size_t k = 0; k < expected.channel[c].size(); ++k) {
            EXPECT_LE(std::abs(merged.channel[c][k] - expected.channel[c][k]), 1)
                << "channel " << c << " texel " << k;
        }
    }
}

// Even-odd and nonzero fills in one set: a ring drawn as two nested squares wound the same
// way (a hole by even-odd, none by nonzero) and a bar across it, nonzero.
TEST(RegionUnion, EachFillKeepsItsOwnRule) {
    Outline nested = Rectangle({8, 8}, {40, 40});
    const Outline inner = Rectangle({16, 16}, {32, 32});
    nested.contours.push_back(inner.contours[0]);
    for (FillRule rule : {FillRule::kEvenOdd, FillRule::kNonZero}) {
        const std::vector<FilledOutline> fills = {Fill(nested, rule),
                                                  Fill(Rectangle({4, 22}, {44, 26}))};
        const Outline result = Union(fills);
        ExpectClosedContours(result);
        const bool evenOdd = rule == FillRule::kEvenOdd;
        EXPECT_EQ(result.contours.size(), evenOdd ? 3u : 1u);
        const double area = evenOdd ? 32 * 32 - 16 * 16 + 16 * 4 + 8 * 4 : 32 * 32 + 8 * 4;
        EXPECT_NEAR(SignedArea(result), area, 1e-9);
        EXPECT_LT(LargestDifference(Coverage(result, 48, 48), FillsCoverage(fills, 48, 48)), 1e-9);
        ExpectBoundaryOnly(result, fills);
    }
}

// Two circles of cubic arcs: their meeting points lie where the true circles meet (the arcs
// depart from the circles by ~1e-8 texel), and the union's area is the analytic one.
TEST(RegionUnion, OverlappingCirclesMeetWhereTheCurvesCross) {
    const double r = 12.0;
    const double gap = 14.0;  // between the centres
    const Vec2 a{20.0, 31.0};
    const Vec2 b{20.0 + gap, 31.0};
    const Outline result = Union({Fill(Circle(a, r)), Fill(Circle(b, r, 32, true))});
    ExpectClosedContours(result);
    ASSERT_EQ(result.contours.size(), 1u);
    EXPECT_EQ(SegmentCount(result), 2 * (32 - 8));  // 8 arcs of each circle lie inside the other
    for (const Segment& s : result.contours[0]) EXPECT_EQ(s.kind, SegmentKind::kCubic);

    const double h = std::sqrt(r * r - 0.25 * gap * gap);
    const Vec2 crossings[2] = {{a.x + 0.5 * gap, a.y - h}, {a.x + 0.5 * gap, a.y + h}};
    for (const Vec2& c : crossings) {
        double nearest = 1e9;
        for (const Segment& s : result.contours[0]) nearest = std::min(nearest, Length(s.from - c));
        EXPECT_LT(nearest, 1e-6) << c.y;
    }
    const double lens = 2.0 * r * r * std::acos(gap / (2.0 * r)) - 0.5 * gap * 2.0 * h;
    EXPECT_NEAR(SignedArea(result), 2.0 * kPi * r * r - lens, 1e-5);
}

// A contour that crosses itself: a pentagram under nonzero is the star (its centre winds twice),
// under even-odd its five points, which touch only at corners and so stay five contours; a
// figure eight is its two loops.
TEST(RegionUnion, SelfIntersectingContours) {
    std::vector<Vec2> star;
    for (int k = 0; k < 5; ++k) {
        const double angle = kPi / 2 + k * 4.0 * kPi / 5.0;
        star.push_back({32.0 + 20.0 * std::cos(angle), 32.0 + 20.0 * std::sin(angle)});
    }
    // Two S-curves between the same ends, crossing half way.
    OutlineBuilder eight;
    eight.MoveTo({10, 30});
    eight.CubicTo({30, 0}, {50, 60}, {60, 30});
    eight.CubicTo({50, 0}, {30, 60}, {10, 30});
    struct Case {
        const char* name;
        FilledOutline fill;
        size_t contours;  // 0: either one contour through the crossing or two loops
        int segments;
    };
    const Case cases[] = {
        {"pentagram, nonzero", Fill(Polygon(star)), 1, 10},
        {"pentagram, even-odd", Fill(Polygon(star), FillRule::kEvenOdd), 5, 15},
        {"figure eight", Fill(eight.Finish()), 0, 4},
    };
    for (const Case& k : cases) {
        const Outline result = Union({k.fill});
        ExpectClosedContours(result);
        if (k.contours > 0) {
            EXPECT_EQ(result.contours.size(), k.contours) << k.name;
        }
        EXPECT_EQ(SegmentCount(result), k.segments) << k.name;
        EXPECT_LT(LargestDifference(Coverage(result, 64, 64), FillsCoverage({k.fill}, 64, 64)),
                  1e-6)
            << k.name;
        ExpectBoundaryOnly(result, {k.fill});
    }
}

// Meetings that are not plain crossings: curves that coincide, touch, or meet at one point in
// numbers. The union's coverage is the fills' coverage and its area agrees with that coverage
// (an edge left inside, or a contour turned the wrong way, would show in the area).
TEST(RegionUnion, CoincidentTouchingAndConcurrentCurves) {
    // A circle cut into two halves along a diameter; and a cap over the upper half, whose lower
    // side is the half's arcs run backwards (the two share a curved edge and tile a rectangle).
    const Outline circle = Circle({30, 30}, 10);
    Contour top(circle.contours[0].begin(), circle.contours[0].begin() + 16);
    Contour bottom(circle.contours[0].begin() + 16, circle.contours[0].end());
    top.push_back(Segment::Line(top.back().to, top.front().from));
    bottom.push_back(Segment::Line(bottom.back().to, bottom.front().from));
    Contour cap;
    for (auto it = top.rbegin() + 1; it != top.rend(); ++it) cap.push_back(ReversedSegment(*it));
    cap.push_back(Segment::Line({40, 30}, {40, 45}));
    cap.push_back(Segment::Line({40, 45}, {20, 45}));
    cap.push_back(Segment::Line({20, 45}, {20, 30}));
    Outline spike = Polygon({{10, 10}, {40, 10}, {40, 25}, {60, 25}, {40, 25}, {40, 40}, {10, 40}});
    OutlineBuilder spokes;
    for (int k = 0; k < 12; ++k) {
        const Vec2 u{std::cos(k * kPi / 12), std::sin(k * kPi / 12)};
        const Vec2 side = Vec2{u.y, -u.x} * 0.5;
        spokes.MoveTo(Vec2{40, 40} + u * 30);
        spokes.LineTo(Vec2{40, 40} - u * 30 + side);
        spokes.LineTo(Vec2{40, 40} - u * 30 - side);
    }
    OutlineBuilder loop;
    loop.MoveTo({10, 40});
    loop.CubicTo({70, 0}, {0, 0}, {60, 40});
    std::vector<FilledOutline> checkerboard;
    for (int i = 0; i < 6; ++i) {
        for (int j = 0; j < 6; ++j) {
            const Vec2 min{10.0 + 5 * i, 10.0 + 5 * j};
            if ((i + j) % 2 == 0) checkerboard.push_back(Fill(Rectangle(min, min + Vec2{5, 5})));
        }
    }
    struct Case {
        const char* name;
        std::vector<FilledOutline> fills;
        size_t contours;
    };
    const Case cases[] = {
        {"same circle both ways", {Fill(circle), Fill(Circle({30, 30}, 10, 32, true))}, 1},
        {"same circle twice in one fill", {Fill(Join(circle, circle))}, 1},
        {"same circle twice, even-odd", {Fill(Join(circle, circle), FillRule::kEvenOdd)}, 0},
        {"halves sharing the diameter", {Fill(Outline{{top}}), Fill(Outline{{bottom}})}, 1},
        {"cap sharing the arcs", {Fill(Outline{{top}}), Fill(Outline{{cap}})}, 1},
        {"circles touching", {Fill(Circle({20, 30}, 10)), Fill(Circle({40, 30}, 10))}, 0},
        {"circle touching inside", {Fill(circle), Fill(Circle({35, 30}, 5))}, 1},
        {"square touching a circle", {Fill(circle), Fill(Rectangle({40, 20}, {50, 40}))}, 2},
        {"squares touching at corners", checkerboard, 18},
        {"spike out and back", {Fill(spike)}, 1},
        {"twelve bars through one point", {Fill(spokes.Finish())}, 1},
        {"cubic with a loop", {Fill(loop.Finish())}, 2},
    };
    for (const Case& k : cases) {
        const Outline result = Union(k.fills);
        ExpectClosedContours(result);
        if (k.contours > 0) {
            EXPECT_EQ(result.contours.size(), k.contours) << k.name;
        }
        const std::vector<double> expected = FillsCoverage(k.fills, 80, 80);
        double total = 0.0;
        for (double v : expected) total += v;
        EXPECT_LT(LargestDifference(Coverage(result, 80, 80), expected), 1e-6) << k.name;
        EXPECT_NEAR(SignedArea(result), total, 1e-3) << k.name;
    }
}

// An outline that is already clean comes back segment for segment, from the same starts, in the
// same order; a contour that lies wholly inside another of the same winding is dropped.
TEST(RegionUnion, CleanOutlineComesBackUnchanged) {
    Outline clean = TestCircle();
    clean.contours.push_back(Rectangle({50, 10}, {60, 20}).contours[0]);
    clean.contours.push_back(Rectangle({52, 12}, {58, 18}, true).contours[0]);  // a hole
    const Outline result = Union({Fill(clean)});
    ASSERT_EQ(result.contours.size(), clean.contours.size());
    for (size_t c = 0; c < clean.contours.size(); ++c) {
        ASSERT_EQ(result.contours[c].size(), clean.contours[c].size());
        for (size_t s = 0; s < clean.contours[c].size(); ++s) {
            const Segment& want = clean.contours[c][s];
            const Segment& got = result.contours[c][s];
            EXPECT_TRUE(got.kind == want.kind && got.from == want.from && got.c1 == want.c1 &&
                        got.c2 == want.c2 && got.to == want.to)
                << "contour " << c << " segment " << s;
        }
    }
    Outline doubled = clean;
    doubled.contours.push_back(Rectangle({53, 13}, {57, 17}).contours[0]);  // fills the hole
    doubled.contours.push_back(Rectangle({20, 20}, {30, 30}).contours[0]);  // inside the circle
    const Outline cleaned = Union({Fill(doubled)});
    EXPECT_EQ(cleaned.contours.size(), 4u);
    EXPECT_NEAR(SignedArea(cleaned), SignedArea(clean) + 16.0, 1e-6);
}

// Many random shapes (rectangles, circles, triangles, either way round, by either rule) at
// once: the union's coverage equals the coverage of the fills themselves.
TEST(RegionUnion, ManyOverlappingShapesAgreeWithTheirCoverage) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> place(8.0, 60.0);
    std::uniform_real_distribution<double> size(2.0, 14.0);
    for (int trial = 0; trial < 4; ++trial) {
        std::vector<FilledOutline> fills;
        for (int k = 0; k < 40; ++k) {
            const Vec2 p{place(random), place(random)};
            const bool reversed = random() % 2 == 0;
            const FillRule rule = random() % 3 == 0 ? FillRule::kEvenOdd : FillRule::kNonZero;
            switch (random() % 3) {
                case 0:
                    fills.push_back(
                        Fill(Rectangle(p, p + Vec2{size(random), size(random)}, reversed), rule));
                    break;
                case 1:
                    fills.push_back(Fill(Circle(p, 0.5 * size(random), 4, reversed), rule));
                    break;
                default:
                    fills.push_back(Fill(
                        Polygon(
                            {p, {place(random), place(random)}, {place(random), place(random)}}),
                        rule));
            }
        }
        const Outline result = Union(fills);
        ExpectClosedContours(result);
        const std::vector<double> expected = FillsCoverage(fills, 80, 80);
        double total = 0.0;
        for (double v : expected) total += v;
        EXPECT_LT(LargestDifference(Coverage(result, 80, 80), expected), 1e-6) << trial;
        EXPECT_NEAR(SignedArea(result), total, 1e-3) << trial;
    }
}

TEST(RegionUnion, EmptyInputGivesAnEmptyOutlineAndNonFiniteInputAnError) {
    EXPECT_TRUE(Union({}).Empty());
    EXPECT_TRUE(Union({Fill(Outline())}).Empty());
    const double huge = 1e308;
    Outline result;
    std::string error;
    EXPECT_FALSE(UnionOfFills({Fill(Rectangle({0, 0}, {huge * 10, 1})), Fill(TestSquare())},
                              &result, &error));
    EXPECT_NE(error.find("not finite"), std::string::npos) << error;
    EXPECT_TRUE(result.Empty());
    // Not even a single fill, which would otherwise come back as it is when nothing meets.
    EXPECT_FALSE(UnionOfFills({Fill(Rectangle({0, 0}, {huge * 10, 1}))}, &result, &error));
}

}  // namespace
