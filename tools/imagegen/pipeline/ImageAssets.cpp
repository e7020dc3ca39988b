/*
 * Turns an outline in texel coordinates into the shipped image and its reference files.
 * ComputeImageChannels rasterises the exact coverage and computes the true signed distance. From
 * that it builds either a single-channel field, or a multi-channel one from coloured edges whose
 * codes are optionally fitted and then corrected against the true distances. ComposeTexels packs
 * coverage and the three codes into RGBA. WriteImageAssets encodes everything before writing the
 * TGA, and with reference files also the SVG outline and a 16× coverage PNG.
 */
#include "tools/imagegen/pipeline/ImageAssets.h"

#include <algorithm>
#include <cmath>

#include "tools/common/FileOutput.h"
#include "tools/common/UnitToByte.h"
#include "tools/imagegen/field/DistanceField.h"
#include "tools/imagegen/geometry/CoverageRaster.h"
#include "tools/imagegen/geometry/Flatten.h"
#include "tools/imagegen/io/PngEncoder.h"
#include "tools/imagegen/pipeline/CorrectionSummary.h"
#include "tools/imagegen/svg/SvgWriter.h"

ImageChannels ComputeImageChannels(const Outline& outline, const FieldOptions& options) {
    ImageChannels channels;
    channels.coverage =
        RasterizeCoverage(FlattenOutline(outline, kFlattenTolerance), kImageWidth, kImageHeight);
    // Beyond the spread only the side of a texel is stored, and beyond one texel the sign check
    // needs no more than that either. Half a texel more keeps every texel that the pass blends
    // near the outline (within √2 of it) measured exactly; the others take the side alone, in
    // all three channels.
    const double far = std::max(options.spread, 1.0) + 0.5;
    // Worked values for far: with the default spread of 1 it is 1.5 texels, and with spread 4 it
    // is 4.5. The one true-distance grid serves the single channel, the multi-channel construction
    // and the correction.
    const std::vector<double> trueDistance =
        SignedDistanceField(outline, kImageWidth, kImageHeight, options.threads, far);
    if (options.kind == FieldKind::kSingleChannel) {
        ChannelField field;
        field.width = kImageWidth;
        field.height = kImageHeight;
        // All three channels hold the same distances, so their median is the true distance itself.
        for (std::vector<double>& channel : field.channel) channel = trueDistance;
        channels.distance = EncodeField(field, options.spread);
        // This path returns before code fitting and correction, so fit and correction keep their
        // default-constructed values.
        return channels;
    }
    const ColoredOutline colored = ColorEdges(outline, options.cornerDegrees);
    channels.distance = EncodeField(MultiChannelDistanceField(colored, kImageWidth, kImageHeight,
                                                              options.threads, &trueDistance, far),
                                    options.spread);
    // Fitting rewrites channels.distance in place. The correction below then works on the fitted
    // codes, not the raw ones.
    if (options.fitCodes) {
        channels.fit = FitCodesToOutline(&channels.distance, outline, kCodeFitSpacing,
                                         kMaxCodeSteps, options.threads);
    }
    CorrectionSettings correction;
    correction.threads = options.threads;
    // Once more points are known to stay on the wrong side than the run may keep, it fails
    // whatever further passes do.
    correction.allowedBeyond = AllowedFarWrongPoints(outline);
    // The correction edits the stored codes in place. Its report is kept alongside the codes it
    // produced.
    channels.correction = CorrectField(&channels.distance, outline, trueDistance, correction);
    return channels;
}

std::vector<Rgba8> ComposeTexels(const ImageChannels& channels) {
    // Relies on each distance channel holding as many texels as the coverage, both kImageWidth ×
    // kImageHeight in row-major order from the top.
    std::vector<Rgba8> texels(channels.coverage.size());
    for (size_t k = 0; k < texels.size(); ++k) {
        // Channel order in the texel is coverage as red, then distance channels 0, 1 and 2 as
        // green, blue and alpha.
        texels[k] = {UnitToByte(channels.coverage[k]), channels.distance.channel[0][k],
                     channels.distance.channel[1][k], channels.distance.channel[2][k]};
    }
    return texels;
}

std::vector<uint8_t> MagnifiedCoverage(const Outline& outline) {
    // Scaling about the origin by 16 maps texel point (x, y) to pixel point (16x, 16y). This lines
    // the 4096 × 1024 raster up with the 256 × 64 image.
    constexpr double m = kCoverageMagnification;
    const Outline magnified = TransformOutline(outline, {m, m}, {0.0, 0.0});
    const std::vector<double> coverage = RasterizeCoverage(
        FlattenOutline(magnified, kFlattenTolerance), kImageWidth * kCoverageMagnification,
        kImageHeight * kCoverageMagnification);
    std::vector<uint8_t> grey(coverage.size());
    for (size_t k = 0; k < grey.size(); ++k) grey[k] = UnitToByte(coverage[k]);
    return grey;
}

bool WriteImageAssets(const Outline& outline, const ImageChannels& channels,
                      const std::string& directory, bool referenceFiles, std::string* error) {
    // An empty directory writes into the current directory; otherwise "out" gives "out/image.tga".
    const std::string prefix = directory.empty() ? std::string() : directory + "/";
    const std::vector<uint8_t> tga =
        EncodeTga32(ComposeTexels(channels), kImageWidth, kImageHeight);
    // From EncodeTga32's checks, this fails only for sizes outside 1 to 65535 or a pixel count
    // other than width × height.
    if (tga.empty()) {
        *error = "cannot encode the TGA image";
        return false;
    }
    if (!referenceFiles) return WriteFileAtomically(prefix + kImageFileName, tga, error);
    // Both images are encoded before anything is written, so an encoding failure leaves every file
    // untouched.
    const std::vector<uint8_t> magnified = MagnifiedCoverage(outline);
    const std::vector<uint8_t> png =
        EncodePng(magnified.data(), kImageWidth * kCoverageMagnification,
                  kImageHeight * kCoverageMagnification, 1);
    if (png.empty()) {
        *error = "cannot encode the coverage PNG";
        return false;
    }
    // The writes run in order and stop at the first failure. A failure there can leave the earlier
    // files written and the later ones not.
    return WriteFileAtomically(prefix + kImageFileName, tga, error) &&
           WriteFileAtomically(prefix + kOutlineFileName,
                               SvgDocument(outline, kImageWidth, kImageHeight), error) &&
           WriteFileAtomically(prefix + kCoverageFileName, png, error);
}
