// dfpanelmeasure: how closely the window's distance-field panel shows the exact shape, at the
// magnifications of chosen frames. Renders the panel on the CPU with the distance-field pass's
// own arithmetic, from a field made in memory (single- and multi-channel) or read from an
// image.tga, and optionally measures real frames captured by dfcapture the same way.
//
//   dfpanelmeasure --font FILE [--image FILE] [--captured DIR] [--frames 1,79,157,471]
#include <stb_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "assets/DistanceFieldEncoding.h"
#include "game/Magnification.h"
#include "game/PanelLayout.h"
#include "tools/common/CommandLine.h"
#include "tools/common/FileInput.h"
#include "tools/common/FileOutput.h"
#include "tools/imagegen/io/PngEncoder.h"
#include "tools/imagegen/pipeline/ImageAssets.h"
#include "tools/imagegen/pipeline/ShapeSource.h"
#include "tools/imagegen/reference/PanelMetrics.h"
#include "tools/imagegen/reference/PreviewRenderer.h"

namespace {

// Where the logo lies in the window.
constexpr int kLogoLeft = kWindowWidth - kLogoOffsetX;
// Window coordinates of the logo's top-left corner. MeasuredPixels uses them to map panel pixels
// onto the logo.
constexpr int kLogoTop = kWindowHeight - kLogoOffsetY;

void PrintUsage(std::FILE* to) {
    std::fprintf(
        to,
        "usage: dfpanelmeasure (--font FILE | --shape circle|square) [options]\n"
        "  --image FILE           measure this image.tga's field instead of fields made here\n"
        "  --field msdf|sdf|both  fields made here (default both)\n"
        "  --spread S             spread of the fields made here (default the shipped one)\n"
        "  --no-fit               keep the nearest codes of the multi-channel field made here\n"
        "  --captured DIR         also measure DIR/frame-N.png, written by dfcapture\n"
        "  --frames LIST          frame numbers (default 1,79,157,471)\n"
        "  --logo FILE            the logo, whose pixels are left out (default %s)\n"
        "  --views DIR            write each panel as shown (cpu-FIELD-N.png, captured-N.png),\n"
        "                         with the exact outline in red\n%s",
        DF_LOGO_PATH, ShapeOptionsHelp());
}

// Four bytes per pixel (red, green, blue, alpha), row-major from the top.
struct Rgba {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

// stbi_load is asked for 4 channels whatever the file holds. The pixels are copied and the buffer
// freed, and on failure `image` is left as it was.
bool LoadRgba(const std::string& path, Rgba* image) {
    int w = 0, h = 0, n = 0;
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) return false;
    image->width = w;
    image->height = h;
    image->pixels.assign(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    return true;
}

// Reads an image.tga as dfimagegen writes it.
bool LoadField(const std::string& path, FieldTexels* field, std::string* error) {
    // The cap is far above the 65554 bytes of a 256 × 64 image (18 header bytes plus 4 per texel),
    // so a larger file is refused before it is parsed.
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

// Standard sRGB decoding: linear below 0.04045, a 2.4 power curve above it.
double SrgbToLinear(double encoded) {
    return encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
}

// The panel's pixels that count: inside the image's quad, below the captions, clear of the
// logo.
std::vector<uint8_t> MeasuredPixels(const PreviewView& view, const Rgba& logo) {
    // A 1 marks a pixel that counts. Excluded are rows above kCaptionRows, pixels whose texel lies
    // outside the image, and pixels over a logo pixel with nonzero alpha.
    std::vector<uint8_t> measured(static_cast<size_t>(view.width) * view.height, 0);
    for (int y = kCaptionRows; y < view.height; ++y) {
        for (int x = 0; x < view.width; ++x) {
            const Vec2 p = view.TexelAt(x, y);
            if (p.x < 0.0 || p.y < 0.0 || p.x >= kImageWidth || p.y >= kImageHeight) continue;
            // Panel x plus kRightPanelLeft is the window x, and subtracting kLogoLeft gives x
            // within the logo.
            const int lx = x + kRightPanelLeft - kLogoLeft;
            const int ly = y - kLogoTop;
            if (lx >= 0 && ly >= 0 && lx < logo.width && ly < logo.height &&
                logo.pixels[(static_cast<size_t>(ly) * logo.width + lx) * 4 + 3] != 0) {
                continue;
            }
            measured[static_cast<size_t>(y) * view.width + x] = 1;
        }
    }
    return measured;
}

// The panel as shown, with the exact outline drawn over it as a thin red line: a CPU render
// in grey, encoded for display as the window encodes it, or a captured frame's own pixels.
bool WriteView(const std::string& path, const PanelImages& images, const Rgba* frame = nullptr) {
    // The red line weighs 1 on the outline and fades to 0 at 0.75 px. At 0.3 px the weight is 0.6:
    // red moves 60% of the way to 255, while green and blue keep 40%.
    std::vector<uint8_t> rgba(images.shown.size() * 4);
    for (int y = 0; y < images.height; ++y) {
        for (int x = 0; x < images.width; ++x) {
            const size_t k = static_cast<size_t>(y) * images.width + x;
            double rgb[3];
            if (frame) {
                const uint8_t* p =
                    &frame->pixels[(static_cast<size_t>(y) * frame->width + x + kRightPanelLeft) *
                                   4];
                for (int c = 0; c < 3; ++c) rgb[c] = p[c];
            } else {
                // A CPU render's coverage is clamped to 0..1 and sRGB-encoded into equal grey
                // channels. A captured frame's bytes are used as they are.
                const double c = std::clamp(images.shown[k], 0.0, 1.0);
                const double encoded =
                    c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
                rgb[0] = rgb[1] = rgb[2] = 255.0 * encoded;
            }
            const double line = std::clamp(1.0 - images.edgeDistance[k] / 0.75, 0.0, 1.0);
            rgba[4 * k + 0] = static_cast<uint8_t>(std::lround(rgb[0] + (255.0 - rgb[0]) * line));
            rgba[4 * k + 1] = static_cast<uint8_t>(std::lround(rgb[1] * (1.0 - line)));
            rgba[4 * k + 2] = static_cast<uint8_t>(std::lround(rgb[2] * (1.0 - line)));
            rgba[4 * k + 3] = 255;
        }
    }
    std::string error;
    if (!WriteFileAtomically(path, EncodePng(rgba.data(), images.width, images.height, 4),
                             &error)) {
        std::fprintf(stderr, "dfpanelmeasure: %s\n", error.c_str());
        return false;
    }
    return true;
}

void PrintHeader() {
    std::printf("%-22s %5s %6s  %8s %8s  %6s %6s %6s  %5s\n", "source", "frame", "scale",
                "mismatch", "band", "p50", "p95", "max", "ramp");
}

void PrintRow(const std::string& source, unsigned frame, double scale, const PanelMetrics& m) {
    std::printf("%-22s %5u %6.2f  %7.3f%% %7.2f%%  %6.2f %6.2f %6.1f  %5.2f\n", source.c_str(),
                frame, scale, 100.0 * m.mismatch, 100.0 * m.bandMismatch, m.edgeP50, m.edgeP95,
                m.edgeMax, m.ramp);
}

// Parses comma-separated numbers from 1 to 1000000. "1,,2" and "1;2" fail, "1," is accepted as
// {1}, and an empty string fails because the list stays empty.
bool ParseFrames(const char* text, std::vector<unsigned>* frames) {
    frames->clear();
    const char* p = text;
    while (*p) {
        char* end = nullptr;
        const long n = std::strtol(p, &end, 10);
        // strtol clamps an overflow to LONG_MAX, so it also fails the upper bound.
        if (end == p || n < 1 || n > 1000000) return false;
        frames->push_back(static_cast<unsigned>(n));
        p = end;
        if (*p == ',')
            ++p;
        else if (*p)
            return false;
    }
    return !frames->empty();
}

// What the command line asks for.
struct Options {
    ShapeOptions shape;
    std::string imagePath, capturedDir, viewDir, logoPath = DF_LOGO_PATH, fields = "both";
    std::vector<unsigned> frames = {1, 79, 157, 471};
    double spread = kDistanceFieldSpread;
    bool noFit = false;
};

// Reads the command line into `options`; returns the exit code when the run ends here, or -1.
int ParseArguments(int argc, char** argv, Options* options) {
    std::string error;
    for (int k = 1; k < argc; ++k) {
        const std::string name = argv[k];
        if (name == "--help") {
            PrintUsage(stdout);
            return 0;
        }
        if (name == "--no-fit") {
            options->noFit = true;
            continue;
        }
        // Options whose value is kept as text. --spread and --frames also take a value, but it is
        // parsed below.
        std::string* text = name == "--image"      ? &options->imagePath
                            : name == "--views"    ? &options->viewDir
                            : name == "--captured" ? &options->capturedDir
                            : name == "--logo"     ? &options->logoPath
                            : name == "--field"    ? &options->fields
                                                   : nullptr;
        if (text || name == "--spread" || name == "--frames") {
            const char* value = OptionValue("dfpanelmeasure", argc, argv, &k);
            if (!value) return 2;
            if (text) *text = value;
            if (name == "--spread" && !ParseSpread(value, &options->spread)) {
                std::fprintf(stderr, "dfpanelmeasure: --spread needs a positive number, not '%s'\n",
                             value);
                return 2;
            }
            if (name == "--frames" && !ParseFrames(value, &options->frames)) {
                std::fprintf(stderr, "dfpanelmeasure: --frames needs a list such as 1,157\n");
                return 2;
            }
            continue;
        }
        switch (ParseShapeOption(argc, argv, &k, &options->shape, &error)) {
            case ParseResult::kParsed:
                continue;
            case ParseResult::kFailed:
                std::fprintf(stderr, "dfpanelmeasure: %s\n", error.c_str());
                return 2;
            case ParseResult::kNotShapeOption:
                return RefuseArgument("dfpanelmeasure", argv[k], PrintUsage);
        }
    }
    // --field is checked only after the loop, so only the last value given has to be valid.
    const std::string& fields = options->fields;
    if (fields != "both" && fields != "msdf" && fields != "sdf") {
        std::fprintf(stderr, "dfpanelmeasure: --field needs msdf, sdf or both\n");
        return 2;
    }
    return -1;
}

// A field whose panel is measured, and the name its rows carry.
struct Source {
    std::string name;
    FieldTexels field;
};

// The fields to measure: the image's, or those made here from the outline (with what the
// multi-channel field's code fit and correction did printed).
bool MakeSources(const Options& options, const Outline& outline, std::vector<Source>* sources,
                 std::string* error) {
    // With --image, that file's field is the only source. Its row name is the part after the last
    // '/', or the whole path if it has none, since npos + 1 wraps to 0.
    const std::string& imagePath = options.imagePath;
    if (!imagePath.empty()) {
        Source s{"cpu " + imagePath.substr(imagePath.find_last_of('/') + 1), {}};
        if (!LoadField(imagePath, &s.field, error)) return false;
        sources->push_back(std::move(s));
        return true;
    }
    // The single-channel field comes first, so its rows print before the multi-channel ones.
    // --field sdf or msdf skips the other kind.
    for (FieldKind kind : {FieldKind::kSingleChannel, FieldKind::kMultiChannel}) {
        const bool single = kind == FieldKind::kSingleChannel;
        if (options.fields != "both" && (options.fields == "sdf") != single) continue;
        FieldOptions field;
        field.kind = kind;
        field.spread = options.spread;
        field.fitCodes = !options.noFit;
        const ImageChannels channels = ComputeImageChannels(outline, field);
        if (!single) {
            const SignCheck& c = channels.correction.final;
            std::printf(
                "msdf: codes fitted at %d points of the outline: %d moved, interpolated "
                "median there %.5f texel rms before, %.5f after\n",
                channels.fit.points, channels.fit.codesChanged, channels.fit.rmsBefore,
                channels.fit.rmsAfter);
            std::printf(
                "msdf: %d texels corrected in %d checks; %ld of %ld sample points on the "
                "wrong side, the farthest %.4f texel from the outline\n",
                channels.correction.texelsReplaced, channels.correction.passes, c.disagreements,
                c.samples, c.farthest);
        }
        // Encoded to 8-bit texels and decoded with the same spread, so the made fields are
        // measured as the image would carry them.
        sources->push_back({single ? "cpu sdf" : "cpu msdf",
                            DecodeFieldTexels(ComposeTexels(channels), kImageWidth, kImageHeight,
                                              options.spread)});
    }
    return true;
}

// Replaces the panel's shown coverage with a captured frame's, read back to linear light.
bool LoadCapturedPanel(const std::string& path, const PreviewView& view, Rgba* captured,
                       PanelImages* images) {
    // A frame must be exactly 1024 × 320. Only its red byte is read, and it is decoded from sRGB
    // to linear light.
    if (!LoadRgba(path, captured) || captured->width != 1024 || captured->height != 320) {
        std::fprintf(stderr, "dfpanelmeasure: cannot read a 1024 x 320 frame from %s\n",
                     path.c_str());
        return false;
    }
    images->shown.assign(images->exact.size(), 0.0);
    for (int y = 0; y < view.height; ++y) {
        for (int x = 0; x < view.width; ++x) {
            const uint8_t red =
                captured
                    ->pixels[(static_cast<size_t>(y) * captured->width + x + kRightPanelLeft) * 4];
            images->shown[static_cast<size_t>(y) * view.width + x] = SrgbToLinear(red / 255.0);
        }
    }
    return true;
}

// Measures every source's panel, and the captured frame's, at one frame's magnification.
bool MeasureFrame(unsigned frame, const Options& options, const Outline& outline,
                  const std::vector<Source>& sources, const Rgba& logo) {
    // The exact coverage, edge distances and mask depend only on the frame's magnification. They
    // are computed once and shared, and only `shown` is replaced for each source.
    const double scale = MagnificationForFrame(frame);
    const PreviewView view = RightPanelView(scale);
    const std::string& viewDir = options.viewDir;
    PanelImages images;
    images.width = view.width;
    images.height = view.height;
    images.exact = PanelCoverage(PreviewMode::kExact, outline, FieldTexels(), view);
    images.edgeDistance = PanelEdgeDistance(outline, view);
    images.measured = MeasuredPixels(view, logo);
    for (const Source& source : sources) {
        images.shown = PanelCoverage(PreviewMode::kDistance, outline, source.field, view);
        PrintRow(source.name, frame, scale, MeasurePanel(images));
        std::string file = source.name;
        // Characters other than letters and digits become '-'. For example, "cpu msdf" at frame 79
        // is written as cpu-msdf-79.png.
        std::replace_if(
            file.begin(), file.end(), [](char c) { return !std::isalnum(c); }, '-');
        if (!viewDir.empty() &&
            !WriteView(viewDir + "/" + file + "-" + std::to_string(frame) + ".png", images)) {
            return false;
        }
    }
    // The captured frame is measured after every source because it overwrites `images.shown`.
    if (!options.capturedDir.empty()) {
        Rgba captured;
        const std::string path = options.capturedDir + "/frame-" + std::to_string(frame) + ".png";
        if (!LoadCapturedPanel(path, view, &captured, &images)) return false;
        PrintRow("frame-" + std::to_string(frame) + ".png", frame, scale, MeasurePanel(images));
        if (!viewDir.empty() && !WriteView(viewDir + "/captured-" + std::to_string(frame) + ".png",
                                           images, &captured)) {
            return false;
        }
    }
    // Flushed so each frame's rows appear before the next, slower frame is computed.
    std::fflush(stdout);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    // A value of 0 or more is an exit code that ParseArguments has already chosen.
    const int exitCode = ParseArguments(argc, argv, &options);
    if (exitCode >= 0) return exitCode;
    std::string error;
    Outline outline;
    if (!BuildShapeOutline(options.shape, &outline, &error)) {
        std::fprintf(stderr, "dfpanelmeasure: %s\n", error.c_str());
        return 1;
    }
    Rgba logo;
    // The logo is needed even without --views, since every frame's mask leaves its pixels out.
    if (!LoadRgba(options.logoPath, &logo)) {
        std::fprintf(stderr, "dfpanelmeasure: cannot read the logo %s\n", options.logoPath.c_str());
        return 1;
    }
    std::vector<Source> sources;
    // The sources are made once and reused for every frame.
    if (!MakeSources(options, outline, &sources, &error)) {
        std::fprintf(stderr, "dfpanelmeasure: %s\n", error.c_str());
        return 1;
    }
    PrintHeader();
    for (unsigned frame : options.frames) {
        if (!MeasureFrame(frame, options, outline, sources, logo)) return 1;
    }
    return 0;
}
