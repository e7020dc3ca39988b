// The multi-channel field: which channels the segments feed, the pseudo-distances and their
// signs on shapes whose answers are known, corners kept sharp where one channel rounds them,
// and the shipped image held against the exact shape.
#include "tools/imagegen/field/MultiChannelField.h"

#include <gtest/gtest.h>

#include <bitset>
#include <cmath>

#include "assets/DistanceFieldEncoding.h"
#include "tests/tools/ToolTestSupport.h"
#include "tests/tools/imagegen/OutlineFixtures.h"
#include "tools/imagegen/field/DistanceField.h"
#include "tools/imagegen/field/FieldCorrection.h"
#include "tools/imagegen/field/FieldSignCheck.h"
#include "tools/imagegen/geometry/TestShapes.h"
#include "tools/imagegen/pipeline/ImageAssets.h"
#include "tools/imagegen/pipeline/ShapeSource.h"
#include "tools/imagegen/reference/PanelMetrics.h"
#include "tools/imagegen/reference/PreviewRenderer.h"

namespace {

int Channels(ChannelMask mask) {
    return static_cast<int>(std::bitset<3>(mask).count());
}

// A drop: one sharp corner at (10, 20), the rest one smooth curve.
Outline Teardrop() {
    OutlineBuilder b;
    b.MoveTo({10, 20});
    b.CubicTo({0, 10}, {20, 10}, {10, 20});
    return b.Finish();
}

// A lens: two arcs meeting in two corners.
Outline Lens() {
    OutlineBuilder b;
    b.MoveTo({0, 10});
    b.QuadTo({10, 0}, {20, 10});
    b.QuadTo({10, 20}, {0, 10});
    return b.Finish();
}

TEST(EdgeColoring, SegmentsMeetingInACornerShareAtMostOneChannel) {
    struct Case {
        const char* what;
        Outline outline;
        int corners;
    };
    const Case cases[] = {
        {"square", TestSquare(), 4},
        {"triangle", Polygon({{0, 0}, {10, 0}, {5, 8}}), 3},
        {"pentagon", Polygon({{0, 0}, {10, 0}, {13, 8}, {5, 13}, {-3, 8}}), 5},
        {"teardrop (one segment)", Teardrop(), 1},
        {"lens", Lens(), 2},
        {"circle", TestCircle(), 0},
    };
    for (const Case& c : cases) {
        const ColoredOutline colored = ColorEdges(c.outline);
        ASSERT_EQ(colored.outline.contours.size(), 1u) << c.what;
        const Contour& contour = colored.outline.contours[0];
        const std::vector<ChannelMask>& colors = colored.colors[0];
        ASSERT_EQ(colors.size(), contour.size()) << c.what;
        // A contour with one corner is cut into at least three pieces.
        EXPECT_GE(contour.size(), c.corners == 1 ? 3u : 1u) << c.what;
        int corners = 0;
        for (size_t k = 0; k < contour.size(); ++k) {
            const size_t before = (k + contour.size() - 1) % contour.size();
            // Every segment feeds two channels at least, so it decides the median.
            EXPECT_GE(Channels(colors[k]), 2) << c.what << " segment " << k;
            if (!IsCorner(contour[before].EndDirection(), contour[k].StartDirection(),
                          kDefaultCornerDegrees)) {
                continue;
            }
            ++corners;
            EXPECT_LE(Channels(colors[before] & colors[k]), 1) << c.what << " corner " << k;
        }
        EXPECT_EQ(corners, c.corners) << c.what;
        if (c.corners == 0) {
            for (ChannelMask color : colors) EXPECT_EQ(color, kAllChannels) << c.what;
        }
    }
}

// The square [16.5, 47.5]²: near its sides all channels that carry the side give the true
// distance; beyond a corner the median is the distance to the sides' continuations, which meet
// at the corner itself, not the distance to the corner point.
TEST(MultiChannelField, SquarePseudoDistancesAndSigns) {
    // Both orientations: the fill side comes from the shape, not from the winding direction.
    const Outline clockwise = TestSquare();
    const Outline anticlockwise = TransformOutline(clockwise, {-1, 1}, {64, 0});
    for (const Outline* square : {&clockwise, &anticlockwise}) {
        const ChannelDistances distances(ColorEdges(*square));
        struct Case {
            Vec2 p;
            double median;
        };
        const Case cases[] = {
            {{32, 20}, 3.5},     // inside, nearest the top side
            {{32, 10}, -6.5},    // outside, above the top side
            {{17.5, 40}, 1.0},   // inside, near the left side
            {{10, 10}, -6.5},    // beyond the top-left corner, on its diagonal
            {{10, 14}, -6.5},    // beyond the corner, nearer the left side's continuation
            {{12, 15.5}, -4.5},  // beyond the corner: the left side's continuation
            {{17, 17}, 0.5},     // inside the corner
        };
        for (const Case& c : cases) {
            double channels[3];
            distances.At(c.p, channels);
            const double median = MedianOfThree(channels[0], channels[1], channels[2]);
            EXPECT_NEAR(median, c.median, 1e-9) << c.p.x << "," << c.p.y;
            // The sign always agrees with the exact shape.
            EXPECT_EQ(median > 0, SignedDistance(*square, c.p) > 0) << c.p.x << "," << c.p.y;
        }
    }
}

TEST(MultiChannelField, ASmoothContourGivesThreeEqualChannels) {
    const ChannelField field = MultiChannelDistanceField(ColorEdges(TestCircle()), 64, 64);
    const std::vector<double> exact = SignedDistanceField(TestCircle(), 64, 64);
    for (size_t k = 0; k < exact.size(); ++k) {
        ASSERT_EQ(field.channel[0][k], field.channel[1][k]) << k;
        ASSERT_EQ(field.channel[0][k], field.channel[2][k]) << k;
        ASSERT_NEAR(field.channel[0][k], exact[k], 1e-9) << k;
    }
}

// The corners of a square seen at the largest magnification, drawn with the distance-field
// pass's arithmetic: the multi-channel field keeps them within a few pixels, the
// single-channel field cuts them off. The square is turned by 30 degrees so that its corners
// lie between texel centres (where one channel would hold a corner on a centre exactly).
TEST(MultiChannelField, SquareCornersStaySharpAtTheLargestMagnification) {
    const double c = std::cos(0.5235987755982988), s = std::sin(0.5235987755982988);
    std::vector<Vec2> corners;
    for (Vec2 d : {Vec2{-13, -13}, Vec2{13, -13}, Vec2{13, 13}, Vec2{-13, 13}}) {
        corners.push_back({32.3 + c * d.x - s * d.y, 32.1 + s * d.x + c * d.y});
    }
    const Outline square = Polygon({corners[0], corners[1], corners[2], corners[3]});
    for (Vec2 corner : corners) {
        PreviewView view;
        view.width = 160;
        view.height = 160;
        view.scale = 49.0;
        view.fixedTexel = corner;
        view.fixedScreen = {80.0, 80.0};
        PanelImages images;
        images.width = view.width;
        images.height = view.height;
        images.exact = PanelCoverage(PreviewMode::kExact, square, FieldTexels(), view);
        images.edgeDistance = PanelEdgeDistance(square, view);
        images.measured.assign(images.exact.size(), 1);
        PanelMetrics metrics[2];
        for (FieldKind kind : {FieldKind::kMultiChannel, FieldKind::kSingleChannel}) {
            FieldOptions options;
            options.kind = kind;
            options.spread = kDistanceFieldSpread;
            const FieldTexels field =
                DecodeFieldTexels(ComposeTexels(ComputeImageChannels(square, options)), kImageWidth,
                                  kImageHeight, kDistanceFieldSpread);
            images.shown = PanelCoverage(PreviewMode::kDistance, square, field, view);
            metrics[kind == FieldKind::kSingleChannel] = MeasurePanel(images);
        }
        const std::string where = std::to_string(corner.x) + "," + std::to_string(corner.y);
        EXPECT_LE(metrics[0].edgeMax, 3.0) << where;
        EXPECT_LE(metrics[0].mismatch, 0.002) << where;
        // What one channel does at the same corner: the rounding is a dozen pixels or more.
        EXPECT_GE(metrics[1].edgeMax, 10.0) << where;
    }
}

// A field whose channels, once interpolated, put points well away from the outline on the
// wrong side: the correction finds them against the exact shape and gives the texels around
// them the true distance, after which none is left.
TEST(FieldCorrection, TexelsAroundWrongSidedPointsFallBackToTheTrueDistance) {
    const Outline square = TestSquare();
    const std::vector<double> exact = SignedDistanceField(square, 64, 64);
    ChannelField field = MultiChannelDistanceField(ColorEdges(square), 64, 64);
    // Two channels of a texel deep inside and one far outside claim the other side.
    const int inside = 32 * 64 + 32;
    const int outside = 5 * 64 + 5;
    field.channel[0][inside] = field.channel[1][inside] = -1.0;
    field.channel[1][outside] = field.channel[2][outside] = 1.0;
    EncodedField encoded = EncodeField(field, kDistanceFieldSpread);
    const CorrectionReport report = CorrectField(&encoded, square, exact, CorrectionSettings());
    EXPECT_GE(report.passes, 2);
    EXPECT_GT(report.texelsReplaced, 0);
    EXPECT_TRUE(report.final.beyond.empty());
    for (int texel : {inside, outside}) {
        for (const std::vector<uint8_t>& channel : encoded.channel) {
            EXPECT_EQ(channel[texel], EncodeDistance(exact[texel], kDistanceFieldSpread));
        }
    }
    // Texels far from both keep their own codes.
    EXPECT_EQ(encoded.channel[0][20 * 64 + 40],
              EncodeDistance(field.channel[0][20 * 64 + 40], kDistanceFieldSpread));
}

// Over the whole shipped image, sampled 16 × 16 times per texel, the median of the stored
// channels puts no point on the wrong side of the outline farther than a fiftieth of a texel
// from it (one pixel at the largest magnification).
TEST(MultiChannelField, ShippedImageAgreesWithTheExactShapeEverywhere) {
    if (!FileExists(DF_TEST_FONT_BOLD)) GTEST_SKIP() << "the font is not installed";
    ShapeOptions options;
    options.fontPath = DF_TEST_FONT_BOLD;
    Outline outline;
    std::string error;
    ASSERT_TRUE(BuildShapeOutline(options, &outline, &error)) << error;
    std::vector<Rgba8> texels;
    int width = 0, height = 0;
    ASSERT_TRUE(DecodeTga32(ReadBytes(std::string(DF_TEST_ASSET_DIR) + "/image.tga"), &texels,
                            &width, &height));
    const FieldTexels field = DecodeFieldTexels(texels, width, height, kDistanceFieldSpread);
    const SignCheck check =
        CheckFieldSigns(field, outline, SignedDistanceField(outline, width, height), 16, 0.02);
    EXPECT_EQ(check.samples, 256L * 64 * 256);
    EXPECT_TRUE(check.beyond.empty())
        << check.beyond.size() << " points on the wrong side, the farthest " << check.farthest
        << " texel from the outline at " << check.farthestAt.x << "," << check.farthestAt.y;
    EXPECT_LE(check.farthest, 0.02);
}

}  // namespace
