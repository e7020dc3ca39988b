// The values of SVG attributes and properties that the document reader uses: lengths, number
// lists, paints, opacities, viewBox and preserveAspectRatio.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/imagegen/geometry/Transform.h"

// A length in user units: a number with no unit, px, pt, pc, mm, cm, in, em or ex (at the
// default font size of 16 px), or a percentage of `percentBase`. False when it is none of
// these.
bool ReadSvgLength(std::string_view text, double percentBase, double* value);

// Numbers separated by whitespace and at most one comma. Reads as many as it can into *numbers
// and says whether that was all of the text.
bool ReadSvgNumbers(std::string_view text, std::vector<double>* numbers);

// A fill or stroke: nothing, a colour (with its alpha), or a reference to a paint server
// (a gradient or pattern) with what is painted when the reference leads nowhere.
struct SvgPaint {
    enum Kind { kNone, kColor, kReference };
    Kind kind = kColor;
    double alpha = 1.0;          // of a colour; rgba(), hsla(), #RGBA, #RRGGBBAA, transparent
    std::string id;              // of a reference: the id in url(#id)
    Kind fallback = kNone;       // of a reference: kNone or kColor
    double fallbackAlpha = 1.0;  // of a reference whose fallback is a colour
};

// Reads a paint value ("inherit" and "currentColor" are the caller's to handle); false when
// it is not one.
bool ReadSvgPaint(std::string_view text, SvgPaint* paint);

// A number or a percentage, clamped to [0, 1]; false when it is neither.
bool ReadSvgOpacity(std::string_view text, double* value);

// The rectangle of user space that a viewport shows, y down.
struct SvgViewBox {
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;
};

// Four numbers, width and height positive; false otherwise.
bool ReadSvgViewBox(std::string_view text, SvgViewBox* box);

// How a viewBox is fitted into a viewport of another aspect.
struct SvgAspect {
    bool none = false;  // stretched to fill
    int alignX = 1;     // 0 min, 1 mid, 2 max
    int alignY = 1;
    bool slice = false;  // cover the viewport rather than fit inside it
};

// "xMidYMid meet", "none", "xMinYMax slice", ...; false when unreadable.
bool ReadSvgAspect(std::string_view text, SvgAspect* aspect);

// The map from the viewBox's user space to the viewport (x, y, width, height).
Affine2 ViewBoxMap(const SvgViewBox& box, double x, double y, double width, double height,
                   const SvgAspect& aspect);
