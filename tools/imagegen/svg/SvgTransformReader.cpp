/*
 * Parses a transform list into one Affine2 by scanning the text with a single position p. Each
 * item's name is matched against kForms and its parenthesised numbers are read with ScanSvgNumber.
 * Their count is checked against the form's bounds, and ItemMap's matrix is multiplied onto the
 * right of the map so far. The first error ends the read, giving its byte offset and a message
 * through the fail lambda.
 */
#include "tools/imagegen/svg/SvgTransformReader.h"

#include <cctype>

#include "tools/imagegen/svg/SvgPathReader.h"
#include "tools/imagegen/svg/SvgSpace.h"

namespace {

struct Form {
    const char* name;
    int least;  // numbers it takes at least and at most
    int most;
};

constexpr Form kForms[] = {{"matrix", 6, 6}, {"translate", 1, 2}, {"scale", 1, 2},
                           {"rotate", 1, 3}, {"skewX", 1, 1},     {"skewY", 1, 1}};

// The map of one item from its numbers.
Affine2 ItemMap(std::string_view name, const double* v, int count) {
    if (name == "matrix") return {v[0], v[1], v[2], v[3], v[4], v[5]};
    if (name == "translate") return Affine2::Translation(v[0], count > 1 ? v[1] : 0.0);
    // One number scales both axes alike, so scale(2) is scale(2 2).
    if (name == "scale") return Affine2::Scaling(v[0], count > 1 ? v[1] : v[0]);
    if (name == "skewX") return Affine2::SkewX(v[0]);
    if (name == "skewY") return Affine2::SkewY(v[0]);
    // rotate(a) or rotate(a cx cy): about (cx, cy).
    const Affine2 rotation = Affine2::Rotation(v[0]);
    if (count == 1) return rotation;
    // Moves the centre to the origin, rotates, and moves it back, with the rightmost factor
    // applied first: rotate(90 10 0) leaves (10, 0) where it is.
    return Affine2::Translation(v[1], v[2]) * rotation * Affine2::Translation(-v[1], -v[2]);
}

}  // namespace

bool ReadSvgTransform(std::string_view text, Affine2* map, size_t* errorOffset,
                      std::string* error) {
    *map = Affine2();
    auto fail = [&](size_t at, std::string message) {
        *errorOffset = at;
        *error = std::move(message);
        return false;
    };
    auto skipSpace = [&](size_t* p) {
        while (*p < text.size() && IsSvgSpace(text[*p])) ++*p;
    };
    size_t p = 0;
    bool first = true;
    while (true) {
        skipSpace(&p);
        // A comma may stand between items but never before the first.
        if (!first && p < text.size() && text[p] == ',') {
            ++p;
            skipSpace(&p);
        }
        if (p >= text.size()) return true;
        const size_t start = p;
        while (p < text.size() && std::isalpha(static_cast<unsigned char>(text[p]))) ++p;
        const std::string_view name = text.substr(start, p - start);
        const Form* form = nullptr;
        for (const Form& f : kForms) {
            if (name == f.name) form = &f;
        }
        // An empty name means the item began with a non-letter, and the message reports the
        // character found there.
        if (form == nullptr) {
            return fail(start, name.empty() ? "expected a transform, found " +
                                                  DescribeCharacter(text, start, "the end")
                                            : "unknown transform '" + std::string(name) + "'");
        }
        skipSpace(&p);
        if (p >= text.size() || text[p] != '(') {
            return fail(p, "expected '(' after " + std::string(name));
        }
        ++p;
        double v[6] = {};
        int count = 0;
        while (true) {
            skipSpace(&p);
            // A comma may come only after a number, so 'translate(,1)' fails at the comma as not a
            // number.
            if (count > 0 && p < text.size() && text[p] == ',') {
                ++p;
                skipSpace(&p);
            }
            if (p < text.size() && text[p] == ')') break;
            const SvgNumber n = ScanSvgNumber(text, p);
            if (n.status != SvgNumber::kNumber) {
                return fail(p, "expected a number or ')' in " + std::string(name) + "(), found " +
                                   DescribeCharacter(text, p, "the end"));
            }
            // Checked before storing, so v never receives more than `most` numbers (6 for matrix).
            if (count == form->most) {
                return fail(p, std::string(name) + "() takes at most " +
                                   std::to_string(form->most) + " numbers");
            }
            v[count++] = n.value;
            p = n.end;
        }
        // rotate has no form with a single centre coordinate, so 2 numbers are refused even though
        // 2 lies within its bounds of 1 and 3.
        if (count < form->least || (name == "rotate" && count == 2)) {
            return fail(start,
                        std::string(name) + "() takes " +
                            (name == "rotate"            ? std::string("1 or 3")
                             : form->least == form->most ? std::to_string(form->least)
                                                         : std::to_string(form->least) + " or " +
                                                               std::to_string(form->most)) +
                            " numbers, found " + std::to_string(count));
        }
        // Steps past the ')' that ended the number loop. The item's map then goes on the right, so
        // it acts before the items written earlier: in 'translate(10) scale(2)' the point (1, 0)
        // is scaled to (2, 0) and then moved to (12, 0).
        ++p;
        *map = *map * ItemMap(name, v, count);
        first = false;
    }
}
