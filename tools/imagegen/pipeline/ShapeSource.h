// Which shape the image is made from, as chosen on the command line, and its outline in
// texel coordinates.
#pragma once

#include <string>
#include <vector>

#include "tools/imagegen/geometry/Outline.h"
#include "tools/imagegen/svg/SvgValues.h"

enum class ShapeKind { kText, kCircle, kSquare, kSvg };

// The defaults make the shipped image: the word below in DejaVu Sans Bold, slightly spaced
// out to fill the width, its ink box placed so that the fixed point (32, 32) lies in the
// notch of the 'a' between the shoulder's inner curve and the corner where the bowl meets
// the stem.
struct ShapeOptions {
    ShapeKind kind = ShapeKind::kText;
    std::string fontPath;
    std::string svgPath;
    std::string text = "atlas";
    double letterSpacing = 220.0;  // font units after every glyph
    double inkLeft = 6.0;          // texels from the image's left edge to the leftmost ink
    double inkTop = 3.0;           // texels from the top edge to the topmost ink
    double inkHeight = 58.0;       // texels from the topmost to the lowest ink
    // --focus X,Y: the point of the SVG's user space that is placed at texel (32, 32).
    bool hasFocus = false;
    Vec2 focus;
};

// Where an SVG drawing lands in the image: texel = scale × user + offset, user being the
// root's user space (its viewBox's coordinates).
struct ShapePlacement {
    bool known = false;  // only SVG drawings have one
    double scale = 1.0;
    Vec2 offset;
};

enum class ParseResult { kNotShapeOption, kParsed, kFailed };

// Reads the shape option at argv[*index] (with its value, advancing *index past it):
// --font FILE, --text WORD, --shape circle|square, --svg FILE, --letter-spacing UNITS,
// --ink-left X, --ink-top Y, --ink-height H, --focus X,Y.
ParseResult ParseShapeOption(int argc, char** argv, int* index, ShapeOptions* options,
                             std::string* error);

// One line per option, for usage texts.
const char* ShapeOptionsHelp();

// The scale and offset that frame an SVG viewBox in the image: the whole viewBox fitted with
// its aspect kept, against the left edge (SVG's "xMinYMid meet") so that texel (32, 32) falls
// on the art, or centred (xMidYMid meet) when it is 4:1 or wider; with a focus, the same scale
// and that user-space point at texel (32, 32).
ShapePlacement PlaceSvgViewBox(const SvgViewBox& box, const ShapeOptions& options);

// The outline in texel coordinates (x right, y down, texel (i, j) covering
// [i, i + 1] × [j, j + 1]). An SVG file's painted regions are placed by PlaceSvgViewBox and
// joined by UnionOfFills; a file that cannot be read, or whose shapes show nothing in the
// image, is refused. Things about the input that do not stop the build (parts of an SVG file
// that are not drawn) are added to *notes, one line each, also when the build fails.
// *placement receives an SVG drawing's placement.
bool BuildShapeOutline(const ShapeOptions& options, Outline* outline, std::string* error,
                       std::vector<std::string>* notes = nullptr,
                       ShapePlacement* placement = nullptr);
