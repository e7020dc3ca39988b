// dfsvgmeasure: holds an image.tga made from an SVG file against an independent rendering of
// the same file at the same placement, 16 times the image's size (the alpha of a 4096 × 1024
// PNG image, e.g. from rsvg-convert): the red channel's coverage texel by texel against the
// rendering's mean over each texel, and the distance field's 16× reconstruction pixel by pixel,
// overall and near the rendering's edges. Prints one line of figures for bench/svg_corpus.sh.
//
//   dfsvgmeasure --image image.tga --reference-16x ref16.png [--diff FILE]
#include <stb_image.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "assets/DistanceFieldEncoding.h"
#include "tools/common/CommandLine.h"
#include "tools/common/FileInput.h"
#include "tools/common/FileOutput.h"
#include "tools/imagegen/dfsvgmeasure/CoverageComparison.h"
#include "tools/imagegen/dfsvgmeasure/CrossingDistance.h"
#include "tools/imagegen/dfsvgmeasure/MagnifiedField.h"
#include "tools/imagegen/dfsvgmeasure/Translucency.h"
#include "tools/imagegen/io/PngEncoder.h"
#include "tools/imagegen/reference/PanelMetrics.h"

namespace {

constexpr int kMagnification = 16;

void PrintUsage(std::FILE* to) {
    std::fprintf(to,
                 "usage: dfsvgmeasure --image image.tga --reference-16x REF.png [--diff FILE]\n"
                 "  --image FILE          image.tga written by dfimagegen\n"
                 "  --reference-16x FILE  the same art rendered at 16 times the image's size;\n"
                 "                        its alpha is the coverage due\n"
                 "  --diff FILE           write the 16x comparison as a PNG: grey where both\n"
                 "                        show ink, red where only the field does, blue where\n"
                 "                        only the reference does, yellow where left out\n"
                 "Prints: coverage-mae, coverage-off (share of texels off by more than 0.25),\n"
                 "field-mismatch and field-band-mismatch (share of 16x pixels off by more than\n"
                 "0.25, overall and within 3 pixels of the reference's edge), field-band-pixels,\n"
                 "edge-p95 (16x pixels from the reference's edge crossings to the field's),\n"
                 "translucent (share of 16x pixels inside see-through art of the reference) and\n"
                 "measured (share of 16x pixels compared: all but those in and beside\n"
                 "see-through art).\n");
}

// The alpha channel of a PNG file as coverage 0..1, row-major from the top.
bool LoadAlpha(const std::string& path, int width, int height, std::vector<double>* alpha,
               std::string* error) {
    int w = 0, h = 0, n = 0;
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (data == nullptr) {
        *error = path + ": cannot read it as an image: " + stbi_failure_reason();
        return false;
    }
    const bool sized = w == width && h == height;
    if (sized) {
        alpha->resize(static_cast<size_t>(w) * h);
        for (size_t k = 0; k < alpha->size(); ++k) (*alpha)[k] = data[4 * k + 3] / 255.0;
    }
    stbi_image_free(data);
    if (!sized) {
        *error = path + " is " + std::to_string(w) + " x " + std::to_string(h) + ", not " +
                 std::to_string(width) + " x " + std::to_string(height);
    }
    return sized;
}

// Reads an image.tga as dfimagegen writes it.
bool LoadField(const std::string& path, FieldTexels* field, std::string* error) {
    std::vector<uint8_t> bytes;
    constexpr size_t kLargestImage = 1 << 20;  // 256 × 64 texels take 65554 bytes
    if (!ReadWholeFile(path, kLargestImage, &bytes, error)) return false;
    std::vector<Rgba8> texels;
    int width = 0, height = 0;
    if (!DecodeTga32(bytes, &texels, &width, &height)) {
        *error = path + " is not an uncompressed 32-bit TGA with its origin at the bottom left";
        return false;
    }
    *field = DecodeFieldTexels(texels, width, height, kDistanceFieldSpread);
    return true;
}

// The 16× comparison as a picture: grey where both show ink, red where only the field does,
// blue where only the reference does, yellow over the pixels left out.
bool WriteDiff(const std::string& path, const PanelImages& images, std::string* error) {
    std::vector<uint8_t> rgba(images.shown.size() * 4, 255);
    auto level = [](double v) { return static_cast<uint8_t>(std::clamp(v, 0.0, 255.0)); };
    for (size_t k = 0; k < images.shown.size(); ++k) {
        const double shown = images.shown[k], reference = images.exact[k];
        const double onlyShown = std::max(0.0, shown - reference);
        const double onlyReference = std::max(0.0, reference - shown);
        const double grey = 255.0 * (1.0 - 0.6 * std::min(shown, reference));
        const double tint = images.measured[k] ? 0.0 : 96.0;
        rgba[4 * k + 0] = level(grey - 255.0 * onlyReference);
        rgba[4 * k + 1] = level(grey - 255.0 * (onlyShown + onlyReference));
        rgba[4 * k + 2] = level(grey - 255.0 * onlyShown - tint);
    }
    return WriteFileAtomically(path, EncodePng(rgba.data(), images.width, images.height, 4), error);
}

}  // namespace

int main(int argc, char** argv) {
    std::string imagePath, magnifiedPath, diffPath;
    for (int k = 1; k < argc; ++k) {
        const std::string name = argv[k];
        if (name == "--help" || name == "-h") {
            PrintUsage(stdout);
            return 0;
        }
        std::string* target = name == "--image"           ? &imagePath
                              : name == "--reference-16x" ? &magnifiedPath
                              : name == "--diff"          ? &diffPath
                                                          : nullptr;
        if (target == nullptr) return RefuseArgument("dfsvgmeasure", argv[k], PrintUsage);
        const char* value = OptionValue("dfsvgmeasure", argc, argv, &k);
        if (!value) return 2;
        *target = value;
    }
    if (imagePath.empty() || magnifiedPath.empty()) {
        std::fprintf(stderr, "dfsvgmeasure: --image and --reference-16x are needed\n");
        PrintUsage(stderr);
        return 2;
    }

    std::string error;
    FieldTexels field;
    std::vector<double> magnifiedReference;
    if (!LoadField(imagePath, &field, &error) ||
        !LoadAlpha(magnifiedPath, field.width * kMagnification, field.height * kMagnification,
                   &magnifiedReference, &error)) {
        std::fprintf(stderr, "dfsvgmeasure: %s\n", error.c_str());
        return 1;
    }

    const int width = field.width * kMagnification;
    const int height = field.height * kMagnification;
    const Translucency translucency = FindTranslucency(magnifiedReference, width, height);

    // rsvg's own antialiasing at the image's size strays from the exact area coverage by up to
    // 0.1 at a texel; the mean of its 16× rendering keeps within 0.01. Texels with any
    // see-through pixel are left out.
    std::vector<uint8_t> measuredTexels(field.coverage.size(), 1);
    const std::vector<double> leftOut =
        ReduceCoverage(std::vector<double>(translucency.mask.begin(), translucency.mask.end()),
                       field.width, field.height, kMagnification);
    for (size_t k = 0; k < leftOut.size(); ++k) measuredTexels[k] = leftOut[k] == 0.0;
    const CoverageError coverage = CompareCoverage(
        field.coverage,
        ReduceCoverage(magnifiedReference, field.width, field.height, kMagnification),
        measuredTexels);

    PanelImages magnified;
    magnified.width = width;
    magnified.height = height;
    magnified.shown = MagnifiedFieldCoverage(field, kMagnification);
    magnified.exact = magnifiedReference;
    magnified.edgeDistance = CrossingDistance(magnifiedReference, width, height, kBandPixels);
    magnified.measured.resize(translucency.mask.size());
    for (size_t k = 0; k < translucency.mask.size(); ++k) {
        magnified.measured[k] = !translucency.mask[k];
    }
    const PanelMetrics m = MeasurePanel(magnified);

    std::printf(
        "coverage-mae %.6f coverage-off %.6f field-mismatch %.6f field-band-mismatch %.6f "
        "field-band-pixels %d edge-p95 %.2f translucent %.6f measured %.6f\n",
        coverage.meanAbsolute, coverage.offShare, m.mismatch, m.bandMismatch, m.bandPixels,
        m.edgeP95, translucency.share, static_cast<double>(m.pixels) / (width * height));
    if (!diffPath.empty() && !WriteDiff(diffPath, magnified, &error)) {
        std::fprintf(stderr, "dfsvgmeasure: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
