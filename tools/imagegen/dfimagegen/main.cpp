// dfimagegen: writes the demo's image.tga (coverage in red, a distance field in green, blue and
// alpha) and its reference outline and 16× coverage image, from text in a font, the paths of
// an SVG file or a test shape.
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "assets/DistanceFieldEncoding.h"
#include "tools/imagegen/pipeline/ImageAssets.h"
#include "tools/imagegen/pipeline/ShapeSource.h"

namespace {

void PrintUsage(std::FILE* to) {
    std::fprintf(to,
                 "usage: dfimagegen (--font FILE | --svg FILE | --shape circle|square) "
                 "--out-dir DIR [options]\n"
                 "  --out-dir DIR          existing folder that receives %s, %s, %s\n"
                 "  --field msdf|sdf       multi-channel field (default), or the true signed\n"
                 "                         distance in all three channels\n%s",
                 kImageFileName, kOutlineFileName, kCoverageFileName, ShapeOptionsHelp());
}

bool IsDirectory(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

int main(int argc, char** argv) {
    ShapeOptions shape;
    FieldOptions field;
    field.spread = kDistanceFieldSpread;
    std::string outDir;
    std::string error;
    for (int k = 1; k < argc; ++k) {
        if (std::strcmp(argv[k], "--help") == 0 || std::strcmp(argv[k], "-h") == 0) {
            PrintUsage(stdout);
            return 0;
        }
        if (std::strcmp(argv[k], "--out-dir") == 0) {
            if (k + 1 >= argc) {
                std::fprintf(stderr, "dfimagegen: --out-dir needs a value\n");
                return 2;
            }
            outDir = argv[++k];
            continue;
        }
        if (std::strcmp(argv[k], "--field") == 0) {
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
                std::fprintf(stderr, "dfimagegen: unknown argument '%s'\n", argv[k]);
                PrintUsage(stderr);
                return 2;
        }
    }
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
    const bool built = BuildShapeOutline(shape, &outline, &error, &notes, &placement);
    // What was not drawn is told whether or not the image can be made.
    for (const std::string& note : notes) std::fprintf(stderr, "dfimagegen: %s\n", note.c_str());
    if (!built || !WriteImageAssets(outline, field, outDir, &error)) {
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
