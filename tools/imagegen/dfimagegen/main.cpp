// dfimagegen: writes the demo's image.tga (coverage in red, a distance field in green, blue and
// alpha), and on request its reference outline and 16× coverage image, from text in a font,
// the paths of an SVG file or a test shape.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "assets/DistanceFieldEncoding.h"
#include "tools/common/CommandLine.h"
#include "tools/imagegen/pipeline/CorrectionSummary.h"
#include "tools/imagegen/pipeline/ImageAssets.h"
#include "tools/imagegen/pipeline/ShapeSource.h"

namespace {

// Printed to stdout for --help or -h, and to stderr when the output folder is missing.
void PrintUsage(std::FILE* to) {
    std::fprintf(to,
                 "usage: dfimagegen (--font FILE | --svg FILE | --shape circle|square) "
                 "--out-dir DIR [options]\n"
                 "  --out-dir DIR          existing folder that receives %s\n"
                 "  --reference-files      also write %s and %s, the exact\n"
                 "                         outline and its 16x coverage, to measure against\n"
                 "  --field msdf|sdf       multi-channel field (default), or the true signed\n"
                 "                         distance in all three channels\n"
                 "  --threads N            threads to compute with, 1 to 64 (default 2); the\n"
                 "                         bytes written do not depend on it\n%s",
                 kImageFileName, kOutlineFileName, kCoverageFileName, ShapeOptionsHelp());
}

// A whole number from 1 to 64, nothing else.
bool ParseThreadCount(const char* text, int* threads) {
    // strtol sets errno only on overflow, so it is cleared first. The test rejects no digits,
    // trailing characters such as "8x", overflow, and values outside 1 to 64. A leading space or
    // plus sign is still accepted.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || errno != 0 || value < 1 || value > 64) return false;
    *threads = static_cast<int>(value);
    return true;
}

// A path that cannot be stat'ed counts as not a directory.
bool IsDirectory(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

int main(int argc, char** argv) {
    ShapeOptions shape;
    FieldOptions field;
    // No option here changes the spread, so image.tga always carries the shipped spread.
    field.spread = kDistanceFieldSpread;
    std::string outDir;
    bool referenceFiles = false;
    std::string error;
    for (int k = 1; k < argc; ++k) {
        if (std::strcmp(argv[k], "--help") == 0 || std::strcmp(argv[k], "-h") == 0) {
            PrintUsage(stdout);
            return 0;
        }
        if (std::strcmp(argv[k], "--out-dir") == 0) {
            const char* value = OptionValue("dfimagegen", argc, argv, &k);
            if (!value) return 2;
            outDir = value;
            continue;
        }
        if (std::strcmp(argv[k], "--reference-files") == 0) {
            referenceFiles = true;
            continue;
        }
        if (std::strcmp(argv[k], "--threads") == 0) {
            // A missing value becomes the empty string, which fails parsing and is echoed as '' in
            // the message.
            const char* value = k + 1 < argc ? argv[++k] : "";
            if (!ParseThreadCount(value, &field.threads)) {
                std::fprintf(stderr,
                             "dfimagegen: --threads needs a whole number from 1 to 64, not '%s'\n",
                             value);
                return 2;
            }
            continue;
        }
        if (std::strcmp(argv[k], "--field") == 0) {
            // As with --threads, a missing value is the empty string and is rejected. When --field
            // is given twice, the last value wins.
            const char* value = k + 1 < argc ? argv[++k] : "";
            if (std::strcmp(value, "msdf") == 0) {
                field.kind = FieldKind::kMultiChannel;
            } else if (std::strcmp(value, "sdf") == 0) {
                field.kind = FieldKind::kSingleChannel;
            } else {
                std::fprintf(stderr, "dfimagegen: --field needs msdf or sdf\n");
                return 2;
            }
            continue;
        }
        switch (ParseShapeOption(argc, argv, &k, &shape, &error)) {
            case ParseResult::kParsed:
                continue;
            case ParseResult::kFailed:
                std::fprintf(stderr, "dfimagegen: %s\n", error.c_str());
                return 2;
            case ParseResult::kNotShapeOption:
                return RefuseArgument("dfimagegen", argv[k], PrintUsage);
        }
    }
    // The output folder is checked before any outline is built. A missing option exits with 2, a
    // nonexistent folder with 1.
    if (outDir.empty()) {
        std::fprintf(stderr, "dfimagegen: no output folder given (--out-dir DIR)\n");
        PrintUsage(stderr);
        return 2;
    }
    if (!IsDirectory(outDir)) {
        std::fprintf(stderr, "dfimagegen: output folder %s does not exist\n", outDir.c_str());
        return 1;
    }
    Outline outline;
    std::vector<std::string> notes;
    ShapePlacement placement;
    // `placement` is filled only as far as the shape source reports it. Its `known` flag decides
    // whether it is printed at the end.
    const bool built = BuildShapeOutline(shape, &outline, &error, &notes, &placement);
    // What was not drawn is told whether or not the image can be made.
    for (const std::string& note : notes) std::fprintf(stderr, "dfimagegen: %s\n", note.c_str());
    if (!built) {
        std::fprintf(stderr, "dfimagegen: %s\n", error.c_str());
        return 1;
    }
    const ImageChannels channels = ComputeImageChannels(outline, field);
    const CorrectionSummary summary = SummarizeCorrection(channels.correction, outline);
    // A failed correction stops the run before WriteImageAssets, so no file in the folder is
    // replaced.
    if (summary.failed) {
        std::fprintf(stderr, "dfimagegen: %s; nothing written\n", summary.message.c_str());
        return 1;
    }
    // A message from a correction that did not fail is printed as a note, and the images are still
    // written.
    if (!summary.message.empty()) std::fprintf(stderr, "dfimagegen: %s\n", summary.message.c_str());
    if (!WriteImageAssets(outline, channels, outDir, referenceFiles, &error)) {
        std::fprintf(stderr, "dfimagegen: %s\n", error.c_str());
        return 1;
    }
    if (placement.known) {
        // Adding zero turns -0 into 0.
        std::printf("placement: scale %.17g offset %.17g %.17g\n", placement.scale,
                    placement.offset.x + 0.0, placement.offset.y + 0.0);
    }
    return 0;
}
