// Reading the filled shape of an SVG document: the path data of its <path> elements and the
// region of the drawing its viewBox frames.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "tools/imagegen/geometry/Outline.h"

// Bounds that keep the work finite: every texel's distance is measured to every segment, so
// the segment count sets the time a drawing takes (about a minute for 5000 cubic segments).
constexpr size_t kMaxSvgFileBytes = 16u << 20;
constexpr size_t kMaxSvgSegments = 5000;

// The rectangle of user space that is shown, y down.
struct SvgViewBox {
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;
};

struct SvgDrawing {
    // The contours of all <path> elements in document order, in user units, as one shape
    // filled by the nonzero rule (whatever each path's fill, stroke or fill-rule says).
    Outline outline;
    // The root's viewBox, or 0 0 width height from its width and height when it has none.
    SvgViewBox viewBox;
    // Drawing elements that were passed over (<rect>, <circle>, <text>, ...), one line each,
    // e.g. "1 <rect> element is not read (only <path> elements are)".
    std::vector<std::string> notes;
};

// Reads an SVG document. This is not a general XML reader: it takes elements, attributes in
// single or double quotes, comments, CDATA, processing instructions and a document type
// declaration, and the predefined and numeric character references in attribute values.
// Elements in another namespace (with a prefix) and the contents of <defs>, <symbol>,
// <clipPath>, <mask>, <marker>, <pattern>, <metadata> and the like are skipped, since they are
// not drawn where they stand. A `transform` on the root, a group or a path, a nested <svg>,
// and a preserveAspectRatio other than the default are refused rather than drawn in the wrong
// place. On failure *error says what is wrong and, where that has a place, ends with
// " (line L, column C)".
bool ReadSvgDocument(const std::string& text, SvgDrawing* drawing, std::string* error);

// Reads the file at `path` (at most kMaxSvgFileBytes) and the document in it; an error message
// starts with the path.
bool LoadSvgFile(const std::string& path, SvgDrawing* drawing, std::string* error);
