/*
 * Writes an outline as SVG path data and wraps it in a minimal document. Number and Point format
 * the coordinates, and SvgPathData walks each contour's segments once. SvgDocument places the
 * result in a white nonzero fill on a black root.
 */
#include "tools/imagegen/svg/SvgWriter.h"

#include <cmath>
#include <cstdio>

namespace {

// Six decimals without trailing zeros; never "-0".
std::string Number(double v) {
    // Anything that prints as zero at six decimals becomes 0, so -1e-7 gives '0' rather than
    // '-0.000000' trimmed to '-0'.
    if (std::fabs(v) < 5e-7) v = 0.0;
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", v);
    std::string s = text;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

std::string Point(Vec2 p) {
    return Number(p.x) + " " + Number(p.y);
}

}  // namespace

std::string SvgPathData(const Outline& outline) {
    std::string d;
    for (const Contour& contour : outline.contours) {
        // Empty contours are skipped so that no lone M is written.
        if (contour.empty()) continue;
        if (!d.empty()) d += "\n";
        d += "M" + Point(contour.front().from);
        for (size_t k = 0; k < contour.size(); ++k) {
            const Segment& s = contour[k];
            // The closing line back to the start is what Z draws.
            if (s.IsLine() && k + 1 == contour.size()) break;
            switch (s.kind) {
                case SegmentKind::kLine:
                    d += " L" + Point(s.to);
                    break;
                case SegmentKind::kQuadratic:
                    d += " Q" + Point(s.c1) + " " + Point(s.to);
                    break;
                case SegmentKind::kCubic:
                    d += " C" + Point(s.c1) + " " + Point(s.c2) + " " + Point(s.to);
                    break;
            }
        }
        d += " Z";
    }
    return d;
}

// Width and height serve as both the size and the viewBox, so one outline unit is one pixel.
std::string SvgDocument(const Outline& outline, int width, int height) {
    const std::string w = std::to_string(width);
    const std::string h = std::to_string(height);
    std::string svg;
    svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" + h +
           "\" viewBox=\"0 0 " + w + " " + h + "\" style=\"background:black\">\n";
    svg += "<path fill=\"white\" fill-rule=\"nonzero\" d=\"" + SvgPathData(outline) + "\"/>\n";
    svg += "</svg>\n";
    return svg;
}
