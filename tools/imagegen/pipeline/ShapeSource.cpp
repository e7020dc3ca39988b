/*
 * Turns the shape options of the command line into one outline in texel coordinates.
 * ParseShapeOption consumes one option and its value per call into ShapeOptions. BuildShapeOutline
 * then picks the source: a built-in circle or square, the fills of an SVG drawing, or text from a
 * font. For SVG, PlaceSvgViewBox derives a scale and offset from the viewBox, and PlaceSvgDrawing
 * places the fills, drops contours far outside, refuses far-reaching control points, joins the
 * fills and checks that something is covered. For text, the ink box is scaled to the asked height,
 * flipped from y-up font units and joined under the nonzero rule.
 */
#include "tools/imagegen/pipeline/ShapeSource.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "tools/common/CommandLine.h"
#include "tools/imagegen/font/FontOutline.h"
#include "tools/imagegen/geometry/CoverageRaster.h"
#include "tools/imagegen/geometry/Flatten.h"
#include "tools/imagegen/geometry/RegionUnion.h"
#include "tools/imagegen/geometry/TestShapes.h"
#include "tools/imagegen/geometry/Transform.h"
#include "tools/imagegen/pipeline/ImageAssets.h"
#include "tools/imagegen/svg/SvgDocumentReader.h"

namespace {

// Largest --ink-height accepted, in texels: four times the image's height.
constexpr double kMaxInkHeight = 256.0;
// Largest distance in texels from the image allowed for --ink-left and --ink-top, and for any SVG
// control point.
constexpr double kMaxInkOffset = 1024.0;
// Largest magnitude of --letter-spacing accepted, in font units.
constexpr double kMaxLetterSpacing = 10000.0;

// Texels beyond the image's edge within which a contour can still change the field inside it.
constexpr double kFieldMargin = 4.0;

// The box is the union of the segments' hull bounds. A hull contains its curve, so a box wholly
// past the margin on one side means the whole contour lies there too.
bool OutsideImage(const Contour& contour) {
    Bounds box;
    for (const Segment& s : contour) {
        const Bounds b = HullBounds(s);
        if (!box.valid) {
            box = b;
        } else {
            box.min = {std::min(box.min.x, b.min.x), std::min(box.min.y, b.min.y)};
            box.max = {std::max(box.max.x, b.max.x), std::max(box.max.y, b.max.y)};
        }
    }
    // Example: a contour whose box ends at x = −5 lies beyond the 4-texel margin left of the image
    // and is dropped. One ending at x = −3 is kept.
    return box.max.x < -kFieldMargin || box.min.x > kImageWidth + kFieldMargin ||
           box.max.y < -kFieldMargin || box.min.y > kImageHeight + kFieldMargin;
}

// An SVG drawing's painted regions placed in the image and joined into one outline. Contours
// wholly outside the image are dropped: a contour whose box misses the image adds nothing to
// the winding inside it.
bool PlaceSvgDrawing(const std::string& path, const SvgDrawing& drawing,
                     const ShapePlacement& placement, Outline* outline, std::string* error,
                     std::vector<std::string>* notes) {
    // A uniform scale with no rotation or shear: texel = scale × user + offset, in both axes.
    const Affine2 map{placement.scale,   0.0, 0.0, placement.scale, placement.offset.x,
                      placement.offset.y};
    std::vector<FilledOutline> placed;
    bool dropped = false;
    for (const FilledOutline& fill : drawing.fills) {
        FilledOutline kept;
        kept.rule = fill.rule;
        // The contours of the freshly transformed outline are moved into kept rather than copied.
        // Each fill keeps its own fill rule.
        for (Contour& contour : TransformOutline(fill.outline, map).contours) {
            if (OutsideImage(contour)) {
                dropped = true;
            } else {
                kept.outline.contours.push_back(std::move(contour));
            }
        }
        // A fill left with no contours is not passed on, so the union only sees fills that still
        // have contours.
        if (!kept.outline.Empty()) placed.push_back(std::move(kept));
    }
    // Curves are flattened at the 16× reference scale, so a shape reaching far beyond the
    // image would only cost time and memory. The control points are checked as well as the
    // curves' extent; the comparisons also refuse coordinates that overflowed in the scaling.
    // The check comes before the union, which works to a precision relative to the drawing's
    // size.
    auto near = [](Vec2 p) {
        return p.x >= -kMaxInkOffset && p.x <= kImageWidth + kMaxInkOffset &&
               p.y >= -kMaxInkOffset && p.y <= kImageHeight + kMaxInkOffset;
    };
    bool allNear = true;
    for (const FilledOutline& fill : placed) {
        for (const Contour& contour : fill.outline.contours) {
            for (const Segment& s : contour) {
                // Every control point of every kept segment is tested, not only the end points. A
                // NaN coordinate fails each comparison and so is refused as well.
                for (int k = 0; k < s.PointCount(); ++k) allNear = allNear && near(s.Point(k));
            }
        }
    }
    if (!allNear) {
        *error = path +
                 ": the shapes or their control points reach more than 1024 texels "
                 "beyond the image (far outside the viewBox)";
        return false;
    }
    Outline fitted;
    std::string reason;
    // Each placed fill brings its own fill rule into the union. The result is a single outline.
    if (!UnionOfFills(placed, &fitted, &reason)) {
        *error = path + ": the painted shapes could not be joined into one outline: " + reason;
        return false;
    }
    // Coverage is taken at image resolution with a flattening tolerance of 1e-3 texel. A
    // successful union can still leave nothing inside the image.
    const std::vector<double> coverage =
        RasterizeCoverage(FlattenOutline(fitted, 1e-3), kImageWidth, kImageHeight);
    const double most =
        coverage.empty() ? 0.0 : *std::max_element(coverage.begin(), coverage.end());
    // The threshold is half an 8-bit step, so at least one texel must reach a coverage byte of 1
    // after rounding. Writing the test negated also refuses a NaN maximum.
    if (!(most >= 0.5 / 255.0)) {
        *error = path +
                 ": the shapes cover nothing of the image (they are empty or outside the "
                 "viewBox)";
        return false;
    }
    const Bounds ink = OutlineBounds(fitted);
    // A tolerance of 1e-9 texel, so art that ends exactly on the image's border is not reported as
    // cut off because of tiny floating-point excess.
    const double slack = 1e-9;
    // Dropped contours also count as art cut off, even when the joined outline itself stays inside
    // the image.
    if (dropped || ink.min.x < -slack || ink.min.y < -slack || ink.max.x > kImageWidth + slack ||
        ink.max.y > kImageHeight + slack) {
        notes->push_back(path +
                         ": the art reaches beyond the 256 x 64 image at this placement; what "
                         "lies outside is cut off");
    }
    *outline = std::move(fitted);
    // *outline is written only on success; every failure above leaves it as it was.
    return true;
}

}  // namespace

// Any other argument returns kNotShapeOption with *index unchanged, so the caller can try its own
// options. A match moves *index onto the option's value.
ParseResult ParseShapeOption(int argc, char** argv, int* index, ShapeOptions* options,
                             std::string* error) {
    const std::string name = argv[*index];
    struct NumberOption {
        const char* name;
        double* target;
    };
    const NumberOption numbers[] = {
        {"--letter-spacing", &options->letterSpacing},
        {"--ink-left", &options->inkLeft},
        {"--ink-top", &options->inkTop},
        {"--ink-height", &options->inkHeight},
    };
    // Number options are recognised through the same table that is used below to store their
    // values.
    const bool known = name == "--font" || name == "--text" || name == "--shape" ||
                       name == "--svg" || name == "--focus" ||
                       std::any_of(std::begin(numbers), std::end(numbers),
                                   [&](const NumberOption& n) { return name == n.name; });
    if (!known) return ParseResult::kNotShapeOption;
    // A known option given as the last argument is an error, not something to skip.
    if (*index + 1 >= argc) {
        *error = name + " needs a value";
        return ParseResult::kFailed;
    }
    // *index now points at the value, so the caller's own step moves past both the option and its
    // value.
    const char* value = argv[++*index];
    if (name == "--font") {
        options->fontPath = value;
    } else if (name == "--svg") {
        options->kind = ShapeKind::kSvg;
        options->svgPath = value;
    } else if (name == "--focus") {
        const std::string text = value;
        // The text is split at the first comma: "12.5,-3" gives x = 12.5 and y = −3. With no comma
        // the option fails.
        const size_t comma = text.find(',');
        double x = 0.0;
        double y = 0.0;
        if (comma == std::string::npos || !ParseNumber(text.substr(0, comma).c_str(), &x) ||
            !ParseNumber(text.substr(comma + 1).c_str(), &y)) {
            *error = "--focus needs a point X,Y in the SVG's user units, not '" + text + "'";
            return ParseResult::kFailed;
        }
        // hasFocus is set only once both numbers have parsed.
        options->hasFocus = true;
        options->focus = {x, y};
    } else if (name == "--text") {
        options->text = value;
    } else if (name == "--shape") {
        // Only the exact lowercase names are accepted. The kind set here decides the source in
        // BuildShapeOutline.
        if (std::strcmp(value, "circle") == 0) {
            options->kind = ShapeKind::kCircle;
        } else if (std::strcmp(value, "square") == 0) {
            options->kind = ShapeKind::kSquare;
        } else {
            *error = std::string("unknown shape '") + value + "' (circle or square)";
            return ParseResult::kFailed;
        }
    } else {
        // Here the name is known to be one of the table's entries, so exactly one entry matches
        // and receives the number.
        for (const NumberOption& n : numbers) {
            if (name != n.name) continue;
            if (!ParseNumber(value, n.target)) {
                *error = name + " needs a number, not '" + value + "'";
                return ParseResult::kFailed;
            }
        }
    }
    return ParseResult::kParsed;
}

// One string literal, indented for the caller's usage text, with one line per option.
const char* ShapeOptionsHelp() {
    return "  --font FILE            TrueType font for the text (required unless --shape or "
           "--svg)\n"
           "  --text WORD            text to draw (default atlas)\n"
           "  --letter-spacing U     font units added after each glyph (default 220)\n"
           "  --ink-left X           texels left of the text's ink (default 6)\n"
           "  --ink-top Y            texels above the text's ink (default 3)\n"
           "  --ink-height H         texels from the top to the bottom of the ink (default 58)\n"
           "  --shape circle|square  a test shape with known distances instead of text\n"
           "  --svg FILE             the filled shapes of an SVG (or .svgz) file instead of\n"
           "                         text, as tools/README.md lists; the viewBox (or 0 0\n"
           "                         width height) is fitted whole into the 256 x 64 image,\n"
           "                         aspect kept, against the left edge (centred when 4:1 or\n"
           "                         wider); dfimagegen prints where it went as\n"
           "                         'placement: scale S offset X Y' (texel = S user + X,Y)\n"
           "  --focus X,Y            with --svg: the same scale, but user-space point (X, Y)\n"
           "                         placed at texel (32, 32), where the demo magnifies most\n";
}

// The scale is the smaller of the two ratios, so the whole viewBox fits. For a 100 × 100 box at
// origin 0 it is min(2.56, 0.64) = 0.64, giving art 64 texels square against the left edge. For a
// 400 × 50 box it is min(0.64, 1.28) = 0.64, giving 256 × 32, which is centred with a vertical
// offset of (64 − 32) / 2 = 16.
ShapePlacement PlaceSvgViewBox(const SvgViewBox& box, const ShapeOptions& options) {
    ShapePlacement placement;
    placement.known = true;
    const double scale = std::min(kImageWidth / box.width, kImageHeight / box.height);
    placement.scale = scale;
    if (options.hasFocus) {
        // This offset makes scale × focus + offset = (32, 32), so the focus point lands on texel
        // (32, 32).
        placement.offset = Vec2{32.0, 32.0} - options.focus * scale;
    } else if (box.width >= 4.0 * box.height) {
        placement.offset = {0.5 * (kImageWidth - scale * box.width) - scale * box.x,
                            0.5 * (kImageHeight - scale * box.height) - scale * box.y};
    } else {
        placement.offset = {-scale * box.x,
                            0.5 * (kImageHeight - scale * box.height) - scale * box.y};
    }
    return placement;
}

// The test shapes ignore notes and placement. *placement is written only for a successfully placed
// SVG.
bool BuildShapeOutline(const ShapeOptions& options, Outline* outline, std::string* error,
                       std::vector<std::string>* notes, ShapePlacement* placement) {
    if (options.kind == ShapeKind::kCircle) {
        *outline = TestCircle();
        return true;
    }
    if (options.kind == ShapeKind::kSquare) {
        *outline = TestSquare();
        return true;
    }
    if (options.kind == ShapeKind::kSvg) {
        SvgDrawing drawing;
        SvgReadOptions read;
        read.fitWidth = kImageWidth;
        read.fitHeight = kImageHeight;
        const bool loaded = LoadSvgFile(options.svgPath, &drawing, error, read);
        std::vector<std::string> told;
        // Each of the reader's notes is prefixed with the file's path.
        for (const std::string& note : drawing.notes) told.push_back(options.svgPath + ": " + note);
        bool ok = loaded;
        if (ok) {
            const ShapePlacement placed = PlaceSvgViewBox(drawing.viewBox, options);
            // The placement comes from the viewBox alone. The drawing's contours are then mapped
            // through it.
            ok = PlaceSvgDrawing(options.svgPath, drawing, placed, outline, error, &told);
            if (ok && placement != nullptr) *placement = placed;
        }
        // Notes are handed on even when loading or placing failed.
        if (notes != nullptr) notes->insert(notes->end(), told.begin(), told.end());
        return ok;
    }
    // Only text needs a font, so this check comes after the other sources have returned.
    if (options.fontPath.empty()) {
        *error = "no font given (--font FILE)";
        return false;
    }
    // Bounds that keep the work finite: the curves are flattened at the 16× reference scale,
    // so a shape many times the image's size would only cost time and memory.
    if (!(options.inkHeight > 0.0 && options.inkHeight <= kMaxInkHeight)) {
        *error = "--ink-height must be positive and at most 256 texels";
        return false;
    }
    // fabs bounds both directions: an offset of −1024 is accepted, −1025 is refused.
    if (std::fabs(options.inkLeft) > kMaxInkOffset || std::fabs(options.inkTop) > kMaxInkOffset) {
        *error = "--ink-left and --ink-top must lie within 1024 texels of the image";
        return false;
    }
    if (std::fabs(options.letterSpacing) > kMaxLetterSpacing) {
        *error = "--letter-spacing must lie within 10000 font units";
        return false;
    }
    TextOutline text;
    if (!LoadTextOutline({options.fontPath, options.text, options.letterSpacing}, &text, error)) {
        return false;
    }
    // A missing or zero-height ink box is refused here, before it is used as the divisor of the
    // scale.
    const Bounds ink = OutlineBounds(text.outline);
    if (!ink.valid || ink.Height() <= 0.0) {
        *error = "the text '" + options.text + "' has no visible outline";
        return false;
    }
    // Font units have y up; texels have y down, so the font's top maps to inkTop.
    const double scale = options.inkHeight / ink.Height();
    // Example: ink from y = −200 to 1400 font units with inkHeight 58 gives scale 58 / 1600 =
    // 0.03625. Font y 1400 then maps to inkTop, and y −200 to inkTop + 58. ink.min.x maps to
    // inkLeft.
    const Vec2 offset{options.inkLeft - scale * ink.min.x, options.inkTop + scale * ink.max.y};
    // Glyphs may overlap each other, and a glyph's own contours may overlap (variable fonts
    // build glyphs from overlapping parts): the field takes only the boundary of their union.
    std::string why;
    // The flip is a y scale of −scale, which together with the offset above maps the font's top to
    // inkTop. The single fill uses the nonzero rule, so overlapping glyph parts merge into one
    // boundary.
    if (!UnionOfFills(
            {{TransformOutline(text.outline, {scale, -scale}, offset), FillRule::kNonZero}},
            outline, &why)) {
        *error = "the outline of '" + options.text + "' in " + options.fontPath +
                 " has overlapping contours that cannot be merged: " + why;
        return false;
    }
    // On success *outline holds the joined outline. Text produces no notes and no placement.
    return true;
}
