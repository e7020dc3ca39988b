// dfimagecheck: measures how well the distance encoding keeps the outline for a range of
// spreads, and writes magnified previews of the panels next to the exact shape.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "assets/DistanceFieldEncoding.h"
#include "tools/common/CommandLine.h"
#include "tools/common/FileOutput.h"
#include "tools/imagegen/field/DistanceField.h"
#include "tools/imagegen/io/PngEncoder.h"
#include "tools/imagegen/pipeline/ImageAssets.h"
#include "tools/imagegen/pipeline/ShapeSource.h"
#include "tools/imagegen/reference/PreviewRenderer.h"
#include "tools/imagegen/reference/SpreadMeasurement.h"
#include "tools/imagegen/reference/ViewFeatures.h"

namespace {

constexpr double kLargestMagnification = 49.0;

void PrintUsage(std::FILE* to) {
    std::fprintf(to,
                 "usage: dfimagecheck (--font FILE | --svg FILE | --shape circle|square) "
                 "[options]\n"
                 "  --spread S             spread of the previews (default: the shipped one)\n"
                 "  --preview-dir DIR      existing folder for preview PNGs\n%s",
                 ShapeOptionsHelp());
}

// A spread of 0 is the row for the exact field, so dashes replace the 8-bit step. Otherwise the
// step is 2 × spread over 255 codes: spread 1.5 gives 3/255 ≈ 0.0118 texel, or about 0.576 px at
// 49×.
void PrintMeasurement(const SpreadError& e) {
    const double m = kLargestMagnification;
    if (e.spread > 0.0) {
        const double step = 2.0 * e.spread / 255.0;
        std::printf("%6.3f  %7.4f %6.3f", e.spread, step, step * m);
    } else {
        std::printf(" exact  %7s %6s", "-", "-");
    }
    // Each error appears twice, once in texels and once multiplied into pixels at 49×. The clamped
    // share is printed as a percentage.
    std::printf("  %7.4f %7.4f %6.2f %5.2f  %7.4f %7.4f %6.3f %5.3f  %6.2f%%\n", e.maxError,
                e.rmsError, e.maxError * m, e.rmsError * m, e.maxAdded, e.rmsAdded, e.maxAdded * m,
                e.rmsAdded * m, 100.0 * e.clampedShare);
}

// Encodes one grey channel per pixel and replaces the file in one step. A failure is reported on
// stderr and returned, and the caller stops at the first failed write.
bool WritePreview(const std::string& path, const std::vector<uint8_t>& grey, int width,
                  int height) {
    std::string error;
    if (!WriteFileAtomically(path, EncodePng(grey.data(), width, height, 1), &error)) {
        std::fprintf(stderr, "dfimagecheck: %s\n", error.c_str());
        return false;
    }
    return true;
}

// The four modes side by side, then the difference between the distance panel and the
// exact one, four times amplified.
bool WriteViews(const std::string& path, const Outline& outline, const FieldTexels& field,
                const PreviewView& view, int enlarge) {
    // The panels' order follows the mode list. The difference below relies on the distance panel
    // being at index 2 and the exact panel at index 3.
    std::vector<std::vector<uint8_t>> panels;
    for (PreviewMode mode : {PreviewMode::kBilinear, PreviewMode::kAlphaTest,
                             PreviewMode::kDistance, PreviewMode::kExact}) {
        panels.push_back(RenderPreview(mode, outline, field, view));
    }
    // Each byte is the absolute difference times 4, capped at 255. Panels 30 apart give 120, and
    // anything 64 or more apart gives 255.
    std::vector<uint8_t> difference(panels[2].size());
    for (size_t k = 0; k < difference.size(); ++k) {
        const int d = std::abs(static_cast<int>(panels[2][k]) - static_cast<int>(panels[3][k]));
        difference[k] = static_cast<uint8_t>(std::min(255, 4 * d));
    }
    panels.push_back(difference);
    int width = 0;
    // `width` receives the joined image's width, from which the enlarged size and the PNG's width
    // are both taken.
    std::vector<uint8_t> joined = JoinPanels(panels, view.width, view.height, 4, &width);
    // With `enlarge` at 1 the joined image is written as it is, and the size passed on is
    // unchanged.
    if (enlarge > 1) joined = EnlargeNearest(joined, width, view.height, enlarge);
    return WritePreview(path, joined, width * enlarge, view.height * enlarge);
}

}  // namespace

// Usage errors exit with 2. Failures to build the outline or write a preview exit with 1.
int main(int argc, char** argv) {
    ShapeOptions shape;
    std::string previewDir;
    // The spread only changes the previews. The measurement table always runs over the fixed
    // candidate spreads.
    double spread = kDistanceFieldSpread;
    std::string error;
    for (int k = 1; k < argc; ++k) {
        if (std::strcmp(argv[k], "--help") == 0) {
            PrintUsage(stdout);
            return 0;
        }
        // Both options take a value. OptionValue advances k past it, and a missing value ends the
        // run with 2.
        if (std::strcmp(argv[k], "--preview-dir") == 0 || std::strcmp(argv[k], "--spread") == 0) {
            const bool isSpread = std::strcmp(argv[k], "--spread") == 0;
            const char* value = OptionValue("dfimagecheck", argc, argv, &k);
            if (!value) return 2;
            if (!isSpread) {
                previewDir = value;
            } else if (!ParseSpread(value, &spread)) {
                std::fprintf(stderr, "dfimagecheck: --spread needs a positive number, not '%s'\n",
                             value);
                return 2;
            }
            continue;
        }
        // Any other argument must be a shape option; one that is not is refused with the usage
        // text.
        switch (ParseShapeOption(argc, argv, &k, &shape, &error)) {
            case ParseResult::kParsed:
                continue;
            case ParseResult::kFailed:
                std::fprintf(stderr, "dfimagecheck: %s\n", error.c_str());
                return 2;
            case ParseResult::kNotShapeOption:
                return RefuseArgument("dfimagecheck", argv[k], PrintUsage);
        }
    }
    Outline outline;
    std::vector<std::string> notes;
    // The notes are printed before the result is checked, so they appear even when no outline
    // could be built.
    const bool built = BuildShapeOutline(shape, &outline, &error, &notes);
    for (const std::string& note : notes) std::fprintf(stderr, "dfimagecheck: %s\n", note.c_str());
    if (!built) {
        std::fprintf(stderr, "dfimagecheck: %s\n", error.c_str());
        return 1;
    }
    const Bounds ink = OutlineBounds(outline);
    std::printf("ink box: x %.2f to %.2f, y %.2f to %.2f (texels)\n", ink.min.x, ink.max.x,
                ink.min.y, ink.max.y);
    // The default view's window gives the region whose corners and curved edges are counted for
    // the 49× heading.
    const PreviewView panel;
    const ViewWindow window =
        PanelWindow(panel.width, panel.height, panel.scale, panel.fixedTexel, panel.fixedScreen);
    const ViewFeatures features = FeaturesInWindow(outline, window);
    std::printf(
        "49x view (x %.2f to %.2f, y %.2f to %.2f): %d corners, %d curved edges (largest turn "
        "%.1f degrees)\n",
        window.min.x, window.max.x, window.min.y, window.max.y, features.corners,
        features.curvedEdges, features.largestCurveTurn);
    // The exact signed distance over the whole image, and points along the outline at a step of
    // 1/64. Every candidate row is measured against these same two.
    const std::vector<double> distance = SignedDistanceField(outline, kImageWidth, kImageHeight);
    const std::vector<Vec2> samples = OutlineSamples(outline, 1.0 / 64.0);

    std::printf(
        "single-channel field (the true signed distance): bilinear interpolation of the decoded "
        "distance at %zu points on the outline\n",
        samples.size());
    std::printf(
        "error: |interpolated decoded distance| (0 on the outline); added: |decoded - exact|"
        " after interpolation\n");
    std::printf(
        "        8-bit step      error texels  error px@49x    added texels  added px@49x\n");
    std::printf(
        "spread  texels px@49x     max     rms    max   rms      max     rms    max   rms"
        "  clamped\n");
    // The first candidate, 0.0, produces the "exact" row in PrintMeasurement.
    const double candidates[] = {0.0,  0.75, 1.0, 1.25, 1.3, 1.35, 1.42, 1.5,
                                 1.75, 2.0,  2.5, 3.0,  4.0, 6.0,  8.0};
    for (double candidate : candidates) {
        PrintMeasurement(MeasureSpread(samples, distance, kImageWidth, kImageHeight, candidate));
    }
    std::printf("shipped spread: %.3f\n", static_cast<double>(kDistanceFieldSpread));

    // Without a preview folder the run ends after the table.
    if (previewDir.empty()) return 0;
    FieldOptions options;
    options.spread = spread;
    // The field is composed into 8-bit texels and decoded with the same spread, so the previews
    // show the codes' rounding and clamping.
    const FieldTexels field = DecodeFieldTexels(
        ComposeTexels(ComputeImageChannels(outline, options)), kImageWidth, kImageHeight, spread);
    const std::string dir = previewDir + "/";
    // Three views are written: the default 49× one, the same at scale 12, and a 264 × 72 view at
    // scale 1 that is enlarged fourfold by nearest texel.
    PreviewView close;  // the 49× view of a panel
    PreviewView middle = close;
    middle.scale = 12.0;
    PreviewView whole;
    whole.width = 264;
    whole.height = 72;
    whole.scale = 1.0;
    whole.fixedScreen = {36.0, 36.0};
    // The && chain stops at the first failed write, so later files are not attempted.
    const bool ok = WriteViews(dir + "view_49x.png", outline, field, close, 1) &&
                    WriteViews(dir + "view_12x.png", outline, field, middle, 1) &&
                    WriteViews(dir + "view_1x_enlarged4.png", outline, field, whole, 4);
    return ok ? 0 : 1;
}
