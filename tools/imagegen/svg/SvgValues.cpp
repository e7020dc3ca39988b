/*
 * Reads the attribute and property values the document reader needs: lengths in user units, number
 * lists, paints, opacities, viewBox and preserveAspectRatio. ViewBoxMap then turns a viewBox and
 * an aspect into an affine map. Every reader returns false on text it cannot read and uses
 * ScanSvgNumber for the numbers. For colours, only the alpha is worked out; ReadColorAlpha checks
 * their form but does not read their components.
 */
#include "tools/imagegen/svg/SvgValues.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "tools/imagegen/svg/SvgPathReader.h"
#include "tools/imagegen/svg/SvgSpace.h"

namespace {

// Folds ASCII case byte by byte through tolower; texts of different lengths never match.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t k = 0; k < a.size(); ++k) {
        if (std::tolower(static_cast<unsigned char>(a[k])) !=
            std::tolower(static_cast<unsigned char>(b[k]))) {
            return false;
        }
    }
    return true;
}

bool StartsWithIgnoringCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && EqualsIgnoringCase(s.substr(0, prefix.size()), prefix);
}

// The value of one hex digit in either case, or -1 for any other byte.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The colour's alpha, or false when the text is no colour this reader knows the form of
// (names are taken as opaque colours without checking them).
bool ReadColorAlpha(std::string_view text, double* alpha) {
    *alpha = 1.0;
    if (text.empty()) return false;
    if (text[0] == '#') {
        const std::string_view hex = text.substr(1);
        // Every byte after '#' must be a hex digit, and only 3, 4, 6 or 8 of them make a colour;
        // the length is checked after alpha is set.
        for (char c : hex) {
            if (HexDigit(c) < 0) return false;
        }
        // A single digit d stands for dd, so its value is d × 17: '8' gives 136 / 255, about 0.53.
        if (hex.size() == 4) *alpha = HexDigit(hex[3]) * 17 / 255.0;
        // With two digits, '80' gives 128 / 255, about 0.50.
        if (hex.size() == 8) *alpha = (HexDigit(hex[6]) * 16 + HexDigit(hex[7])) / 255.0;
        return hex.size() == 3 || hex.size() == 4 || hex.size() == 6 || hex.size() == 8;
    }
    if (EqualsIgnoringCase(text, "transparent")) {
        *alpha = 0.0;
        return true;
    }
    const size_t open = text.find('(');
    if (open != std::string_view::npos) {
        const std::string_view function = TrimSvgSpace(text.substr(0, open));
        // The function form must end with ')', so the inner text is everything between '(' and the
        // last byte.
        if (text.back() != ')') return false;
        std::string inside(text.substr(open + 1, text.size() - open - 2));
        // Commas and the slash become spaces, so 'rgba(0, 0, 0, 0.5)' and 'rgb(0 0 0 / 50%)' both
        // count four words, the last of which is the alpha.
        for (char& c : inside) {
            if (c == ',' || c == '/') c = ' ';
        }
        size_t count = 0;
        std::string_view last;
        size_t p = 0;
        while (p < inside.size()) {
            while (p < inside.size() && IsSvgSpace(inside[p])) ++p;
            const size_t start = p;
            while (p < inside.size() && !IsSvgSpace(inside[p])) ++p;
            if (p > start) {
                ++count;
                last = std::string_view(inside).substr(start, p - start);
            }
        }
        // Only the function name and the number of words are checked; the colour components
        // themselves are not read.
        const bool known =
            EqualsIgnoringCase(function, "rgb") || EqualsIgnoringCase(function, "rgba") ||
            EqualsIgnoringCase(function, "hsl") || EqualsIgnoringCase(function, "hsla");
        if (!known || (count != 3 && count != 4)) return false;
        // The fourth word is read as an opacity, so '50%' gives 0.5 and values outside 0..1 are
        // clamped.
        if (count == 4 && !ReadSvgOpacity(last, alpha)) return false;
        return true;
    }
    // Anything else must be a run of letters, taken as an opaque named colour.
    for (char c : text) {
        if (!std::isalpha(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

}  // namespace

bool ReadSvgLength(std::string_view text, double percentBase, double* value) {
    text = TrimSvgSpace(text);
    // "1em" would read as a malformed exponent.
    for (const auto& [unit, factor] : {std::pair<const char*, double>{"em", 16.0}, {"ex", 8.0}}) {
        // size > 2 requires something before the unit. '1.5em' gives 1.5 × 16 = 24 and '2ex' gives
        // 2 × 8 = 16 user units.
        if (text.size() > 2 && EqualsIgnoringCase(text.substr(text.size() - 2), unit)) {
            const std::string_view number = TrimSvgSpace(text.substr(0, text.size() - 2));
            const SvgNumber n = ScanSvgNumber(number, 0);
            // The number must take up all the text before the unit, so '1.5xem' fails.
            if (n.status != SvgNumber::kNumber || n.end != number.size()) return false;
            *value = n.value * factor;
            // isfinite refuses values that overflowed to infinity, here and in the returns below.
            return std::isfinite(*value);
        }
    }
    const SvgNumber n = ScanSvgNumber(text, 0);
    if (n.status != SvgNumber::kNumber) return false;
    // Space between number and unit is allowed, so '10 px' reads as 10.
    const std::string_view unit = TrimSvgSpace(text.substr(n.end));
    // Factors assume 96 user units per inch: 1 cm is 96 / 2.54, about 37.8; 1 pt is 96 / 72, about
    // 1.33; 1 pc is 16. The empty unit stands for a bare number.
    static const std::pair<const char*, double> kUnits[] = {
        {"", 1.0},          {"px", 1.0},         {"in", 96.0}, {"cm", 96.0 / 2.54},
        {"mm", 9.6 / 2.54}, {"pt", 96.0 / 72.0}, {"pc", 16.0}};
    // '50%' with percentBase 200 gives 100.
    if (unit == "%") {
        *value = n.value * percentBase / 100.0;
        return std::isfinite(*value);
    }
    for (const auto& [name, factor] : kUnits) {
        if (EqualsIgnoringCase(unit, name)) {
            *value = n.value * factor;
            return std::isfinite(*value);
        }
    }
    return false;
}

// Appends to *numbers without clearing it, and numbers read before a failure stay there.
bool ReadSvgNumbers(std::string_view text, std::vector<double>* numbers) {
    size_t p = 0;
    bool first = true;
    while (true) {
        while (p < text.size() && IsSvgSpace(text[p])) ++p;
        // One comma may stand between two numbers; a leading comma or a second comma reaches
        // ScanSvgNumber and fails.
        if (!first && p < text.size() && text[p] == ',') {
            ++p;
            while (p < text.size() && IsSvgSpace(text[p])) ++p;
            // A comma with nothing after it is refused.
            if (p >= text.size()) return false;
        }
        if (p >= text.size()) return true;
        const SvgNumber n = ScanSvgNumber(text, p);
        if (n.status != SvgNumber::kNumber) return false;
        numbers->push_back(n.value);
        p = n.end;
        first = false;
    }
}

bool ReadSvgPaint(std::string_view text, SvgPaint* paint) {
    text = TrimSvgSpace(text);
    *paint = SvgPaint();
    // The reset above keeps fields from an earlier read from carrying over; 'none' is matched in
    // any case.
    if (EqualsIgnoringCase(text, "none")) {
        paint->kind = SvgPaint::kNone;
        return true;
    }
    if (StartsWithIgnoringCase(text, "url(")) {
        // The first ')' ends the reference, and anything after it is the fallback.
        const size_t close = text.find(')');
        if (close == std::string_view::npos) return false;
        std::string_view target = TrimSvgSpace(text.substr(4, close - 4));
        // A quote at the front is taken to be matched at the back, and both are stripped.
        if (target.size() >= 2 && (target.front() == '"' || target.front() == '\'')) {
            target = target.substr(1, target.size() - 2);
        }
        paint->kind = SvgPaint::kReference;
        // The id is what follows the first '#'. With no '#', npos + 1 wraps to 0 and the whole
        // target becomes the id, so url(#a) and url(a) both give 'a'.
        paint->id = std::string(target.substr(target.find('#') + 1));
        const std::string_view fallback = TrimSvgSpace(text.substr(close + 1));
        // An empty or 'none' fallback leaves fallback at kNone; any other fallback must read as a
        // colour.
        if (!fallback.empty() && !EqualsIgnoringCase(fallback, "none")) {
            if (!ReadColorAlpha(fallback, &paint->fallbackAlpha)) return false;
            paint->fallback = SvgPaint::kColor;
        }
        return true;
    }
    // Everything else is taken as a colour, and ReadColorAlpha fills in its alpha.
    paint->kind = SvgPaint::kColor;
    return ReadColorAlpha(text, &paint->alpha);
}

bool ReadSvgOpacity(std::string_view text, double* value) {
    text = TrimSvgSpace(text);
    const SvgNumber n = ScanSvgNumber(text, 0);
    if (n.status != SvgNumber::kNumber) return false;
    const std::string_view rest = text.substr(n.end);
    // The value is clamped after the percentage is applied, so '150%' and '1.5' both give 1.
    double v = n.value;
    // The '%' must follow the number directly: '50%' gives 0.5, while '50 %' is refused.
    if (rest == "%") {
        v /= 100.0;
    } else if (!rest.empty()) {
        return false;
    }
    *value = std::clamp(v, 0.0, 1.0);
    return true;
}

bool ReadSvgViewBox(std::string_view text, SvgViewBox* box) {
    std::vector<double> v;
    // Width and height must be positive because ViewBoxMap divides by them; NaN fails the
    // comparison too.
    if (!ReadSvgNumbers(text, &v) || v.size() != 4 || !(v[2] > 0.0 && v[3] > 0.0)) return false;
    *box = {v[0], v[1], v[2], v[3]};
    return true;
}

bool ReadSvgAspect(std::string_view text, SvgAspect* aspect) {
    *aspect = SvgAspect();
    text = TrimSvgSpace(text);
    // A leading 'defer' is passed over.
    if (StartsWithIgnoringCase(text, "defer")) text = TrimSvgSpace(text.substr(5));
    // The alignment word ends at the first space, tab, CR or LF. The rest, trimmed, is the mode,
    // which is matched case-sensitively.
    const size_t space = text.find_first_of(" \t\r\n");
    const std::string_view align = text.substr(0, space);
    const std::string_view mode =
        space == std::string_view::npos ? std::string_view() : TrimSvgSpace(text.substr(space));
    // 'meet', or no mode at all, leaves slice false.
    if (mode == "slice") {
        aspect->slice = true;
    } else if (!mode.empty() && mode != "meet") {
        return false;
    }
    // 'none' is accepted with either mode, and ViewBoxMap then ignores slice.
    if (align == "none") {
        aspect->none = true;
        return true;
    }
    // The 'xMinYMax' style takes 8 bytes, with 'x' at 0 and 'Y' at 4, and the two position words
    // at 1..3 and 5..7.
    if (align.size() != 8 || align[0] != 'x' || align[4] != 'Y') return false;
    auto position = [](std::string_view word) {
        return word == "Min" ? 0 : word == "Mid" ? 1 : word == "Max" ? 2 : -1;
    };
    aspect->alignX = position(align.substr(1, 3));
    aspect->alignY = position(align.substr(5, 3));
    return aspect->alignX >= 0 && aspect->alignY >= 0;
}

Affine2 ViewBoxMap(const SvgViewBox& box, double x, double y, double width, double height,
                   const SvgAspect& aspect) {
    // Fitting box 0 0 100 50 into a 200 × 200 viewport gives sx 2 and sy 4. meet takes the
    // smaller, 2, making the box 200 × 100; slice takes 4 and makes it 400 × 200.
    double sx = width / box.width;
    double sy = height / box.height;
    if (!aspect.none) {
        sx = sy = aspect.slice ? std::max(sx, sy) : std::min(sx, sy);
    }
    double tx = x - box.x * sx;
    double ty = y - box.y * sy;
    if (!aspect.none) {
        // The leftover space times 0.5 × align places the box at none, half or all of it. For meet
        // above, mid puts the box's top at y (200 − 100) × 0.5 = 50; for slice, tx gets (200 −
        // 400) × 0.5 = −100.
        tx += (width - box.width * sx) * 0.5 * aspect.alignX;
        ty += (height - box.height * sy) * 0.5 * aspect.alignY;
    }
    return {sx, 0.0, 0.0, sy, tx, ty};
}
