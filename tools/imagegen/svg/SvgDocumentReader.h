// Reading what an SVG document paints: the filled regions of its paths and basic shapes, each
// under its own fill rule, in the user space of its root, and the region its viewBox frames.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "tools/imagegen/geometry/Outline.h"
#include "tools/imagegen/svg/SvgValues.h"

// Bounds that keep the work finite: the file's size (also unpacked), the segments of all
// painted regions together, and the elements drawn, each copy that <use> makes counted, so
// that references that multiply each other cannot make the reading run for ever.
constexpr size_t kMaxSvgFileBytes = 16u << 20;
constexpr size_t kMaxSvgSegments = 100000;
constexpr size_t kMaxSvgElementInstances = 200000;

struct SvgReadOptions {
    // The viewBox is fitted into this many output units (aspect kept); that scale says how
    // finely arcs and rounded shapes are cut into cubic curves.
    double fitWidth = 256.0;
    double fitHeight = 64.0;
    // How far, in output units, a cubic curve may stray from the arc it stands for.
    double arcTolerance = 1e-3;
};

struct SvgDrawing {
    // One region per painted element in document order (a <use> copy being an element), in
    // the root's user space (its viewBox's coordinates).
    std::vector<FilledOutline> fills;
    // The root's viewBox, or 0 0 width height from its width and height when it has none.
    SvgViewBox viewBox;
    // What is painted by a browser but not here, or left out on purpose, one line each, e.g.
    // "2 elements left out: effective opacity below one half (<path> line 4, <rect> line 9)".
    std::vector<std::string> notes;
};

// Reads an SVG document (see XmlDocument.h for the XML it takes). What counts as painted:
// <path>, <rect>, <circle>, <ellipse>, <polygon> and <polyline> with a fill that is not none
// and an effective opacity (opacity through the groups × fill-opacity × the colour's alpha)
// of at least one half, not hidden (display, visibility), with every transform applied, also
// through <use> (of elements and <symbol>s) and nested <svg> viewports. Properties come from
// presentation attributes, <style> sheets (type, .class and #id selectors) and style
// attributes, inherited through groups. The contents of <defs>, <symbol>, <clipPath>, <mask>,
// <pattern>, <marker> and of elements in another namespace are drawn only through <use>.
// Strokes, text and images are left out with a note. Clip paths of one rectangle that stays
// parallel to the axes are applied; filters, masks and other clip paths are not, with a note.
//
// On failure *error says what is wrong and, where that has a place, ends with
// " (line L, column C)"; drawing->notes still holds the notes about what was left out.
bool ReadSvgDocument(const std::string& text, SvgDrawing* drawing, std::string* error,
                     const SvgReadOptions& options = SvgReadOptions());

// Reads the file at `path` (at most kMaxSvgFileBytes, also when gzip-compressed as .svgz) and
// the document in it; an error message starts with the path.
bool LoadSvgFile(const std::string& path, SvgDrawing* drawing, std::string* error,
                 const SvgReadOptions& options = SvgReadOptions());
