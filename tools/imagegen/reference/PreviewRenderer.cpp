/*
 * Builds the magnified panels and the per-pixel data that the panel measurements use.
 * PanelCoverage yields coverage 0..1 per panel pixel in one of four modes, RenderPreview turns
 * that into grey bytes, and PanelEdgeDistance gives each pixel's distance to the outline.
 * JoinPanels and EnlargeNearest then lay finished panels side by side and blow them up. Every
 * per-pixel step maps a panel pixel to a texel point through PreviewView::TexelAt, so the panels
 * and arrays built from one view line up pixel for pixel.
 */
#include "tools/imagegen/reference/PreviewRenderer.h"

#include <algorithm>
#include <cmath>

#include "tools/common/UnitToByte.h"
#include "tools/imagegen/field/DistanceField.h"
#include "tools/imagegen/field/TexelSampler.h"
#include "tools/imagegen/geometry/CoverageRaster.h"
#include "tools/imagegen/geometry/Flatten.h"

// Size and anchor come from the third entry of kPanelPlaces, with the anchor made relative to the
// panel's own top-left corner; fixedTexel keeps the PreviewView default.
PreviewView RightPanelView(double scale) {
    const PanelPlace& place = kPanelPlaces[2];
    PreviewView view;
    view.width = place.right - place.left;
    view.height = place.bottom - place.top;
    view.scale = scale;
    view.fixedScreen = {place.anchorX - place.left, place.anchorY - place.top};
    return view;
}

std::vector<double> PanelCoverage(PreviewMode mode, const Outline& outline,
                                  const FieldTexels& field, const PreviewView& view) {
    if (mode == PreviewMode::kExact) {
        const double s = view.scale;
        // Screen = s × texel + offset, with the offset chosen so fixedTexel lands on fixedScreen.
        // For example, at scale 49 with fixedTexel x 32 and fixedScreen x 100, the offset is 100 −
        // 1568 = −1468, and texel 32 maps back to 100.
        const Vec2 offset = view.fixedScreen - view.fixedTexel * s;
        const Outline onScreen = TransformOutline(outline, {s, s}, offset);
        return RasterizeCoverage(FlattenOutline(onScreen, kFlattenTolerance), view.width,
                                 view.height);
    }
    std::vector<double> coverage(static_cast<size_t>(view.width) * view.height);
    for (int y = 0; y < view.height; ++y) {
        for (int x = 0; x < view.width; ++x) {
            const Vec2 p = view.TexelAt(x, y);
            // Texel points outside [0, width) × [0, height) keep the vector's initial zero.
            if (p.x < 0.0 || p.y < 0.0 || p.x >= field.width || p.y >= field.height) continue;
            double value = 0.0;
            switch (mode) {
                case PreviewMode::kBilinear:
                    value = SampleBilinear(field.coverage, field.width, field.height, p).value;
                    break;
                case PreviewMode::kAlphaTest:
                    value =
                        SampleBilinear(field.coverage, field.width, field.height, p).value >= 0.5;
                    break;
                case PreviewMode::kDistance:
                    // A screen pixel spans the inverse of the scale in texels, for example 1/49
                    // texel at scale 49.
                    value = DistanceFieldCoverage(field, p, 1.0 / view.scale);
                    break;
                // Handled before the loop; listed so the switch names every mode.
                case PreviewMode::kExact:
                    break;
            }
            coverage[static_cast<size_t>(y) * view.width + x] = value;
        }
    }
    return coverage;
}

std::vector<double> PanelEdgeDistance(const Outline& outline, const PreviewView& view) {
    std::vector<double> distance(static_cast<size_t>(view.width) * view.height);
    const CurveDistance curves(outline);
    for (int y = 0; y < view.height; ++y) {
        for (int x = 0; x < view.width; ++x) {
            distance[static_cast<size_t>(y) * view.width + x] =
                curves.At(view.TexelAt(x, y)) * view.scale;
        }
    }
    return distance;
}

std::vector<uint8_t> RenderPreview(PreviewMode mode, const Outline& outline,
                                   const FieldTexels& field, const PreviewView& view) {
    const std::vector<double> coverage = PanelCoverage(mode, outline, field, view);
    std::vector<uint8_t> grey(coverage.size());
    for (int y = 0; y < view.height; ++y) {
        for (int x = 0; x < view.width; ++x) {
            const size_t k = static_cast<size_t>(y) * view.width + x;
            const Vec2 p = view.TexelAt(x, y);
            // Outside the image the panel shows nothing.
            const bool outside =
                p.x < 0.0 || p.y < 0.0 || p.x >= field.width || p.y >= field.height;
            // Exact mode draws the outline beyond the image too, so only the sampled modes cover
            // outside pixels with 0.25.
            grey[k] = UnitToByte(outside && mode != PreviewMode::kExact ? 0.25 : coverage[k]);
        }
    }
    return grey;
}

std::vector<uint8_t> JoinPanels(const std::vector<std::vector<uint8_t>>& panels, int panelWidth,
                                int height, int gap, int* joinedWidth) {
    const int count = static_cast<int>(panels.size());
    // Count panels plus count − 1 gaps; the max keeps an empty list at width 0. For example, 3
    // panels of 200 with gap 8 give 616.
    const int width = count * panelWidth + std::max(0, count - 1) * gap;
    // The fill value 128 stays only in the gaps, because every panel column is overwritten. Each
    // panel must hold panelWidth × height bytes.
    std::vector<uint8_t> joined(static_cast<size_t>(width) * height, 128);
    for (int k = 0; k < count; ++k) {
        const int left = k * (panelWidth + gap);
        for (int y = 0; y < height; ++y) {
            std::copy_n(&panels[k][static_cast<size_t>(y) * panelWidth], panelWidth,
                        &joined[static_cast<size_t>(y) * width + left]);
        }
    }
    *joinedWidth = width;
    return joined;
}

std::vector<uint8_t> EnlargeNearest(const std::vector<uint8_t>& grey, int width, int height,
                                    int factor) {
    const int w = width * factor;
    std::vector<uint8_t> big(static_cast<size_t>(w) * height * factor);
    for (int y = 0; y < height * factor; ++y) {
        for (int x = 0; x < w; ++x) {
            big[static_cast<size_t>(y) * w + x] =
                grey[static_cast<size_t>(y / factor) * width + x / factor];
        }
    }
    return big;
}
