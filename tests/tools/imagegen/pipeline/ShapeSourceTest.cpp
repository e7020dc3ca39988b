#include "tools/imagegen/pipeline/ShapeSource.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>

#include "tools/imagegen/geometry/CoverageRaster.h"
#include "tools/imagegen/geometry/Flatten.h"

namespace {

// Twice the enclosed area by the shoelace formula over a fine polyline, counted positive where
// the region lies on the left of the segments.
double SignedArea(const Outline& outline) {
    double area = 0.0;
    for (const Edge& e : FlattenOutline(outline, 1e-5)) area += Cross(e.a, e.b);
    return 0.5 * area;
}

// Glyphs pulled together until they overlap still give one clean outline: its area, counted
// along its contours, equals the area it covers, which an edge left inside the overlaps (or a
// contour wound against the rest) would break.
TEST(ShapeSource, OverlappingGlyphsGiveTheBoundaryOfTheirUnion) {
    for (double spacing : {220.0, -700.0}) {
        ShapeOptions options;
        options.fontPath = DF_TEST_FONT_BOLD;
        options.letterSpacing = spacing;
        Outline outline;
        std::string error;
        ASSERT_TRUE(BuildShapeOutline(options, &outline, &error)) << error;
        const std::vector<double> coverage =
            RasterizeCoverage(FlattenOutline(outline, 1e-5), 256, 64);
        const double covered = std::accumulate(coverage.begin(), coverage.end(), 0.0);
        EXPECT_NEAR(SignedArea(outline), covered, 1e-2) << spacing;
    }
}

}  // namespace
