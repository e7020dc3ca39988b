/*
 * Decodes UTF-8 text into code points and lays the glyphs out on one baseline with kerning,
 * advances and letter spacing. FreeType's decomposition callbacks feed each glyph's unscaled
 * outline, shifted by the pen position, into one OutlineBuilder. The FreeType library and face are
 * released on every path after they are opened.
 */
#include "tools/imagegen/font/FontOutline.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

namespace {

// Appends code points as it goes and returns false at the first bad lead byte, cut-off sequence,
// bad continuation byte, overlong form, value above U+10FFFF or surrogate.
bool DecodeUtf8(const std::string& text, std::vector<uint32_t>* codePoints) {
    size_t k = 0;
    while (k < text.size()) {
        const uint8_t lead = static_cast<uint8_t>(text[k]);
        int extra = 0;
        uint32_t cp = 0;
        if (lead < 0x80) {
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            cp = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            cp = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            cp = lead & 0x07;
        } else {
            return false;
        }
        // The last continuation byte would sit at k + extra, which must be inside the text.
        if (k + extra >= text.size()) return false;  // the sequence is cut off
        for (int e = 1; e <= extra; ++e) {
            const uint8_t next = static_cast<uint8_t>(text[k + e]);
            if ((next & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (next & 0x3F);
        }
        // Rejects overlong forms: for example, 0xC0 0x80 decodes to 0, which is below the two-byte
        // minimum 0x80.
        static const uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kSmallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        codePoints->push_back(cp);
        k += extra + 1;
    }
    return true;
}

// Receives the pieces of one glyph from FT_Outline_Decompose, shifted by the pen position.
struct DecomposeTarget {
    OutlineBuilder* builder;
    double penX;
};

// Only x is shifted; y stays as the font gives it, with the baseline at 0.
Vec2 At(const FT_Vector* v, const DecomposeTarget* t) {
    return {static_cast<double>(v->x) + t->penX, static_cast<double>(v->y)};
}

// Returning 0 lets FT_Outline_Decompose go on to the next piece.
int OnMove(const FT_Vector* to, void* user) {
    auto* t = static_cast<DecomposeTarget*>(user);
    t->builder->MoveTo(At(to, t));
    return 0;
}

int OnLine(const FT_Vector* to, void* user) {
    auto* t = static_cast<DecomposeTarget*>(user);
    t->builder->LineTo(At(to, t));
    return 0;
}

int OnConic(const FT_Vector* control, const FT_Vector* to, void* user) {
    auto* t = static_cast<DecomposeTarget*>(user);
    t->builder->QuadTo(At(control, t), At(to, t));
    return 0;
}

int OnCubic(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    auto* t = static_cast<DecomposeTarget*>(user);
    t->builder->CubicTo(At(c1, t), At(c2, t), At(to, t));
    return 0;
}

// At least four hex digits: 0x41 gives "U+0041".
std::string HexCodePoint(uint32_t cp) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(cp));
    return text;
}

}  // namespace

bool LoadTextOutline(const TextOutlineRequest& request, TextOutline* result, std::string* error) {
    std::vector<uint32_t> codePoints;
    if (!DecodeUtf8(request.text, &codePoints)) {
        *error = "the text is not valid UTF-8";
        return false;
    }
    if (codePoints.empty()) {
        *error = "the text is empty";
        return false;
    }
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        *error = "cannot initialise FreeType";
        return false;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(library, request.fontPath.c_str(), 0, &face) != 0) {
        *error = "cannot open font " + request.fontPath;
        FT_Done_FreeType(library);
        return false;
    }
    bool ok = true;
    // An unscalable face skips the glyph loop but still reaches the cleanup below.
    if (!FT_IS_SCALABLE(face)) {
        *error = "font " + request.fontPath + " has no outlines";
        ok = false;
    }
    OutlineBuilder builder;
    double penX = 0.0;
    // Index 0 means no earlier glyph, so the first glyph takes no kerning.
    FT_UInt previous = 0;
    // With shift and delta 0, FreeType passes the coordinates through unchanged.
    const FT_Outline_Funcs funcs = {OnMove, OnLine, OnConic, OnCubic, 0, 0};
    for (size_t k = 0; ok && k < codePoints.size(); ++k) {
        const FT_UInt index = FT_Get_Char_Index(face, codePoints[k]);
        if (index == 0) {
            *error =
                "font " + request.fontPath + " has no glyph for " + HexCodePoint(codePoints[k]);
            ok = false;
            break;
        }
        if (previous != 0 && FT_HAS_KERNING(face)) {
            FT_Vector kerning{0, 0};
            // Unscaled kerning is in font units, like the unscaled outlines.
            if (FT_Get_Kerning(face, previous, index, FT_KERNING_UNSCALED, &kerning) == 0) {
                penX += static_cast<double>(kerning.x);
            }
        }
        // Unscaled and unhinted: the outline exactly as the font stores it, in font units.
        if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) !=
                0 ||
            face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
            *error = "cannot load the outline of " + HexCodePoint(codePoints[k]);
            ok = false;
            break;
        }
        DecomposeTarget target{&builder, penX};
        if (FT_Outline_Decompose(&face->glyph->outline, &funcs, &target) != 0) {
            *error = "cannot read the outline of " + HexCodePoint(codePoints[k]);
            ok = false;
            break;
        }
        builder.Close();
        // With FT_LOAD_NO_SCALE the advance is in font units. The letter spacing is also added
        // after the last glyph.
        penX += static_cast<double>(face->glyph->advance.x) + request.letterSpacing;
        previous = index;
    }
    // On failure *result is left untouched and *error holds the message.
    if (ok) {
        result->outline = builder.Finish();
        result->unitsPerEm = face->units_per_EM;
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return ok;
}
