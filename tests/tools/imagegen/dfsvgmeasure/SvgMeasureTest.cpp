// The arithmetic with which dfsvgmeasure holds an image against a reference rendering, on
// images whose answers can be worked out: edges at known places, see-through blocks beside
// antialiased shapes, and a field whose edge lies at a known texel position.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "tools/imagegen/dfsvgmeasure/CoverageComparison.h"
#include "tools/imagegen/dfsvgmeasure/CrossingDistance.h"
#include "tools/imagegen/dfsvgmeasure/MagnifiedField.h"
#include "tools/imagegen/dfsvgmeasure/Translucency.h"

namespace {

std::vector<double> Image(int width, int height, const std::function<double(int, int)>& value) {
    std::vector<double> image;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) image.push_back(value(x, y));
    }
    return image;
}

// Ink left of a vertical edge in column 20 that covers `part` of that column.
std::vector<double> VerticalEdge(double part) {
    return Image(40, 10, [=](int x, int) { return x < 20 ? 1.0 : x == 20 ? part : 0.0; });
}

TEST(CrossingDistance, EdgesAlongRowsAndColumnsAtTheirInterpolatedPlace) {
    // Between the centres 19.5 (1.0) and 20.5 (0.3) coverage passes 0.5 at 19.5 + 0.5 / 0.7.
    const std::vector<double> edge = VerticalEdge(0.3);
    const std::vector<Vec2> crossings = CoverageCrossings(edge, 40, 10);
    ASSERT_EQ(crossings.size(), 10u);  // one per row, none along the columns
    for (const Vec2& c : crossings) EXPECT_NEAR(c.x, 19.5 + 0.5 / 0.7, 1e-12);

    const std::vector<double> d = CrossingDistance(edge, 40, 10, 3.0);
    const double at = 19.5 + 0.5 / 0.7;
    for (int x : {17, 19, 20, 22}) EXPECT_NEAR(d[5 * 40 + x], std::fabs(x + 0.5 - at), 1e-12) << x;
    EXPECT_EQ(d[5 * 40 + 16], 4.0) << "beyond the limit";  // 3.71 from the edge
    EXPECT_EQ(d[5 * 40 + 23], 4.0) << "beyond the limit";  // 3.29 from the edge

    // A horizontal edge is found along the columns; an image all on one side has none.
    const std::vector<double> horizontal =
        Image(8, 8, [](int, int y) { return y < 3 ? 1.0 : 0.0; });
    const std::vector<Vec2> down = CoverageCrossings(horizontal, 8, 8);
    ASSERT_EQ(down.size(), 8u);
    EXPECT_DOUBLE_EQ(down[0].y, 3.0);
    EXPECT_TRUE(CoverageCrossings(std::vector<double>(64, 0.4), 8, 8).empty());
}

TEST(CoverageComparison, MeanErrorAndShareOffOverTheMeasuredPixels) {
    const std::vector<double> reference = {0.0, 0.5, 1.0, 1.0};
    const std::vector<double> shown = {0.1, 0.2, 1.0, 0.0};
    CoverageError e = CompareCoverage(shown, reference);
    EXPECT_EQ(e.pixels, 4);
    EXPECT_NEAR(e.meanAbsolute, (0.1 + 0.3 + 0.0 + 1.0) / 4, 1e-12);
    EXPECT_NEAR(e.offShare, 2.0 / 4, 1e-12);  // 0.3 and 1.0 exceed 0.25

    e = CompareCoverage(shown, reference, {1, 1, 1, 0});  // the last pixel left out
    EXPECT_EQ(e.pixels, 3);
    EXPECT_NEAR(e.meanAbsolute, 0.4 / 3, 1e-12);
    EXPECT_NEAR(e.offShare, 1.0 / 3, 1e-12);

    EXPECT_EQ(CompareCoverage(shown, {0.0, 1.0}).pixels, 0) << "images of unequal sizes";
}

TEST(CoverageComparison, ReduceAveragesEachTexelsPixels) {
    // 4 x 2 texels at 2x: texel (i, j) holds the pixels (2i..2i+1, 2j..2j+1).
    const std::vector<double> magnified = Image(8, 4, [](int x, int y) {
        return x == 1 && y == 2 ? 1.0 : x >= 6 ? 0.5 : 0.0;
    });
    const std::vector<double> texels = ReduceCoverage(magnified, 4, 2, 2);
    const std::vector<double> want = {0.0, 0.0, 0.0, 0.5, 0.25, 0.0, 0.0, 0.5};
    ASSERT_EQ(texels.size(), want.size());
    for (size_t k = 0; k < want.size(); ++k) EXPECT_DOUBLE_EQ(texels[k], want[k]) << k;
}

TEST(Translucency, SeeThroughBlocksButNotSoftEdgesOrThinLines) {
    constexpr int kSize = 40;
    // An opaque disc with a soft edge a pixel or two wide, and a grey line two pixels wide.
    const auto disc = [](int x, int y) {
        const double r = std::hypot(x + 0.5 - 12.0, y + 0.5 - 20.0);
        return std::clamp(9.0 - r, 0.0, 1.0);
    };
    const std::vector<double> opaque =
        Image(kSize, kSize, [&](int x, int y) { return x >= 30 && x < 32 ? 0.5 : disc(x, y); });
    const Translucency none = FindTranslucency(opaque, kSize, kSize);
    EXPECT_EQ(none.share, 0.0);
    for (uint8_t m : none.mask) ASSERT_EQ(m, 0);

    // A block of alpha 0.3, 10 x 10 pixels at (25, 5): its 6 x 6 inner pixels are centres of
    // 5 x 5 squares of partial alpha, and the mask reaches 5 pixels beyond those.
    std::vector<double> alpha = opaque;
    for (int y = 5; y < 15; ++y) {
        for (int x = 25; x < 35; ++x) alpha[y * kSize + x] = 0.3;
    }
    const Translucency t = FindTranslucency(alpha, kSize, kSize);
    EXPECT_NEAR(t.share, 36.0 / (kSize * kSize), 1e-12);
    const auto masked = [&](int x, int y) { return t.mask[y * kSize + x] == 1; };
    EXPECT_TRUE(masked(27, 7) && masked(32, 12));  // the centres' corners
    EXPECT_TRUE(masked(22, 2) && masked(37, 17));  // 5 pixels beyond them
    EXPECT_FALSE(masked(21, 7) || masked(38, 12) || masked(30, 18));
    EXPECT_FALSE(masked(12, 20)) << "the opaque disc";
}

TEST(MagnifiedField, PixelCentresSampledAtTheirTexelPositions) {
    // Three equal channels of a straight vertical edge at texel x = 2.25, ink on its left.
    FieldTexels field;
    field.width = 4;
    field.height = 2;
    for (std::vector<double>& channel : field.distance) {
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 4; ++x) channel.push_back(2.25 - (x + 0.5));
        }
    }
    field.coverage.assign(8, 0.0);
    const std::vector<double> c = MagnifiedFieldCoverage(field, 4);
    ASSERT_EQ(c.size(), 16u * 8u);
    // At 4x the edge lies at pixel x = 9: pixels 0..8 wholly inside, 9 and after wholly outside.
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 16; ++x) {
            EXPECT_NEAR(c[y * 16 + x], x < 9 ? 1.0 : 0.0, 1e-9) << x << "," << y;
        }
    }
}

}  // namespace
