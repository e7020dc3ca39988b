// The shipped image and its two reference files, made from an outline in texel coordinates.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/imagegen/field/CodeFit.h"
#include "tools/imagegen/field/FieldCorrection.h"
#include "tools/imagegen/field/FieldEncoding.h"
#include "tools/imagegen/field/MultiChannelField.h"
#include "tools/imagegen/geometry/Outline.h"
#include "tools/imagegen/io/TgaEncoder.h"

constexpr int kImageWidth = 256;
constexpr int kImageHeight = 64;
// Points along the outline at which the distance codes are fitted.
constexpr double kCodeFitSpacing = 1.0 / 16.0;
// The reference coverage image has this many pixels per texel in each direction.
constexpr int kCoverageMagnification = 16;

constexpr const char* kImageFileName = "image.tga";
constexpr const char* kOutlineFileName = "image_outline.svg";
constexpr const char* kCoverageFileName = "image_coverage_16x.png";

// What the three distance channels of the image hold.
enum class FieldKind {
    kMultiChannel,   // pseudo-distances of coloured edges, whose median keeps corners sharp
    kSingleChannel,  // the true signed distance, the same in all three
};

struct FieldOptions {
    FieldKind kind = FieldKind::kMultiChannel;
    double spread = 1.0;  // texels at which the 8-bit encoding reaches 0 or 255
    double cornerDegrees = kDefaultCornerDegrees;
    bool fitCodes = true;  // FitCodesToOutline (CodeFit.h)
    int threads = 2;       // to compute with; the bytes do not depend on it
};

// Per texel, row-major from the top: the exact nonzero area coverage and the three distance
// channels as stored (texels, positive inside, from the texel centre), checked against the
// exact shape.
struct ImageChannels {
    std::vector<double> coverage;
    EncodedField distance;
    // What the multi-channel field's stages did; empty for a single channel.
    CodeFitReport fit;
    CorrectionReport correction;
};

ImageChannels ComputeImageChannels(const Outline& outline, const FieldOptions& options);

// round(255 × coverage) in red; the distance channels' codes in green, blue and alpha.
std::vector<Rgba8> ComposeTexels(const ImageChannels& channels);

// 8-bit grey coverage at kCoverageMagnification pixels per texel, row-major from the top.
std::vector<uint8_t> MagnifiedCoverage(const Outline& outline);

// Writes image.tga of `channels` into `directory`, which must exist, and with `referenceFiles`
// also image_outline.svg and image_coverage_16x.png of `outline`, the files the image is
// measured against. The bytes depend only on the outline and the options the channels were
// computed with (not on the thread count).
bool WriteImageAssets(const Outline& outline, const ImageChannels& channels,
                      const std::string& directory, bool referenceFiles, std::string* error);
