/*
 * Builds the logo's picture by compositing colours through coverage masks, one over another, in
 * premultiplied RGBA doubles, and finally turns it into straight 8-bit RGBA. Each Paint call
 * layers on top of everything painted before it, so the order of calls is the order of layers from
 * back to front.
 */
#include "tools/logogen/LogoCanvas.h"

#include <algorithm>
#include <cmath>

#include "tools/common/UnitToByte.h"

LogoCanvas::LogoCanvas(int width, int height)
    : m_width(width), m_height(height), m_premultiplied(static_cast<size_t>(width) * height * 4) {}

void LogoCanvas::Paint(const std::vector<double>& mask, const ColourAt& colour) {
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            const size_t k = static_cast<size_t>(y) * m_width + x;
            // The mask is read row-major at y * width + x; a mask shorter than the canvas leaves
            // the remaining pixels untouched, and pixels with zero or negative coverage are
            // skipped.
            if (k >= mask.size() || mask[k] <= 0.0) continue;
            const Colour c = colour(x + 0.5, y + 0.5);
            const double alpha = std::clamp(mask[k], 0.0, 1.0) * c.a;
            double* p = &m_premultiplied[k * 4];
            // Premultiplied "over": for example, red 1.0 at alpha 0.5 over a stored red of 0.2
            // gives 0.5 + 0.2 * 0.5 = 0.6.
            p[0] = c.r * alpha + p[0] * (1.0 - alpha);
            p[1] = c.g * alpha + p[1] * (1.0 - alpha);
            p[2] = c.b * alpha + p[2] * (1.0 - alpha);
            p[3] = alpha + p[3] * (1.0 - alpha);
        }
    }
}

void LogoCanvas::Paint(const std::vector<double>& mask, Colour colour) {
    Paint(mask, [colour](double, double) { return colour; });
}

std::vector<uint8_t> LogoCanvas::ToRgba8() const {
    std::vector<uint8_t> rgba(m_premultiplied.size());
    for (size_t k = 0; k < m_premultiplied.size(); k += 4) {
        const double alpha = m_premultiplied[k + 3];
        const uint8_t a = UnitToByte(alpha);
        // Pixels whose alpha rounds to byte 0 stay zero, which also keeps the division below away
        // from a vanishing alpha.
        if (a == 0) continue;  // stays (0, 0, 0, 0)
        // Dividing by alpha undoes the premultiplication to get straight colour.
        for (int c = 0; c < 3; ++c) rgba[k + c] = UnitToByte(m_premultiplied[k + c] / alpha);
        rgba[k + 3] = a;
    }
    return rgba;
}
