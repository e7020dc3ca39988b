// The signs of the generated field held against the coverage raster, which shares no code with
// the winding numbers that the generator and its own sign check use: a fault in those (such as
// a lost extremum that turns every sign) cannot hide here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/DistanceFieldEncoding.h"
#include "tests/tools/ToolTestSupport.h"
#include "tools/imagegen/field/FieldTexels.h"
#include "tools/imagegen/geometry/CoverageRaster.h"
#include "tools/imagegen/geometry/TestShapes.h"
#include "tools/imagegen/pipeline/ImageAssets.h"
#include "tools/imagegen/pipeline/ShapeSource.h"

namespace {

constexpr int kFine = 8;  // coverage cells per texel along each axis

struct Disagreement {
    long cells = 0;  // fine cells looked at
    long wrong = 0;  // of them, shown on the other side
    Vec2 first;      // where the first wrong one lies, in texels
};

// Every fine cell wholly inside or wholly outside (its centre at least half a cell, 1/16
// texel, from the outline: beyond the correction's tolerance) must show that side in the
// median of the field's channels, interpolated as the pass does it.
Disagreement CompareWithCoverage(const Outline& outline) {
    FieldOptions options;
    options.spread = kDistanceFieldSpread;
    const FieldTexels field =
        DecodeFieldTexels(ComposeTexels(ComputeImageChannels(outline, options)), kImageWidth,
                          kImageHeight, kDistanceFieldSpread);
    const int w = kImageWidth * kFine;
    const int h = kImageHeight * kFine;
    const std::vector<double> coverage = RasterizeCoverage(
        FlattenOutline(TransformOutline(outline, {kFine, kFine}, {0.0, 0.0}), kFlattenTolerance), w,
        h);
    Disagreement d;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double c = coverage[static_cast<size_t>(y) * w + x];
            const bool full = c == 1.0;
            if (!full && c != 0.0) continue;
            ++d.cells;
            const Vec2 p{(x + 0.5) / kFine, (y + 0.5) / kFine};
            const ChannelSample s = SampleChannels(field, p);
            const bool shownInside = MedianOfThree(s.value[0], s.value[1], s.value[2]) >= 0.0;
            if (shownInside != full) {
                if (d.wrong == 0) d.first = p;
                ++d.wrong;
            }
        }
    }
    return d;
}

Outline FromSvgText(const std::string& name, const std::string& document) {
    ScratchDir dir;
    const std::string path = dir.File(name);
    {
        std::FILE* f = std::fopen(path.c_str(), "w");
        std::fputs(document.c_str(), f);
        std::fclose(f);
    }
    ShapeOptions options;
    options.kind = ShapeKind::kSvg;
    options.svgPath = path;
    Outline outline;
    std::string error;
    EXPECT_TRUE(BuildShapeOutline(options, &outline, &error)) << error;
    return outline;
}

TEST(FieldSigns, AgreeWithTheCoverageRasterOnTheTestShapes) {
    struct Case {
        std::string name;
        Outline outline;
    };
    std::vector<Case> cases = {
        {"square", TestSquare()},
        {"circle", TestCircle()},
        // A symmetric cubic arch placed by its viewBox, and a shape with a hole wound the other
        // way, both through the SVG reader as users give them.
        {"arch", FromSvgText("arch.svg",
                             "<svg xmlns='http://www.w3.org/2000/svg' viewBox='1 7 100 40'>"
                             "<path d='M10 45 C10 5 90 5 90 45 Z'/></svg>")},
        {"ring", FromSvgText("ring.svg",
                             "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 256 64'>"
                             "<path d='M20 8 H120 V56 H20 Z M40 20 V44 H100 V20 Z "
                             "M140 32 C140 4 250 4 250 32 S140 60 140 32 Z'/></svg>")},
    };
    ShapeOptions example;
    example.kind = ShapeKind::kSvg;
    example.svgPath = DF_TEST_SVG_EXAMPLE;
    Outline art;
    std::string error;
    ASSERT_TRUE(BuildShapeOutline(example, &art, &error)) << error;
    cases.push_back({"example art", art});
    if (FileExists(DF_TEST_FONT_BOLD)) {
        ShapeOptions text;
        text.fontPath = DF_TEST_FONT_BOLD;
        Outline shipped;
        ASSERT_TRUE(BuildShapeOutline(text, &shipped, &error)) << error;
        cases.push_back({"shipped text", shipped});
    }
    for (const Case& c : cases) {
        const Disagreement d = CompareWithCoverage(c.outline);
        EXPECT_GT(d.cells, 256L * 64 * kFine * kFine / 2) << c.name;
        EXPECT_EQ(d.wrong, 0) << c.name << ": the first at " << d.first.x << "," << d.first.y;
    }
}

}  // namespace
