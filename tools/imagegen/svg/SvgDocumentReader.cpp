#include "tools/imagegen/svg/SvgDocumentReader.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>

#include "tools/imagegen/svg/SvgPathReader.h"

namespace {

constexpr size_t kNoPosition = static_cast<size_t>(-1);
constexpr size_t kMaxDepth = 256;

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool IsNameStart(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_' || u == ':' || u >= 0x80;
}

bool IsNameChar(char c) {
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// The character at `pos` as a message shows it.
std::string Describe(std::string_view text, size_t pos) {
    return DescribeCharacter(text, pos, "the end");
}

void AppendUtf8(unsigned long code, std::string* out) {
    if (code < 0x80) {
        *out += static_cast<char>(code);
    } else if (code < 0x800) {
        *out += static_cast<char>(0xC0 | (code >> 6));
        *out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        *out += static_cast<char>(0xE0 | (code >> 12));
        *out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        *out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        *out += static_cast<char>(0xF0 | (code >> 18));
        *out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        *out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        *out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The attributes the reader looks at.
enum Attribute { kD, kTransform, kViewBox, kWidth, kHeight, kPreserveAspectRatio, kAttributeCount };
constexpr const char* kAttributeNames[kAttributeCount] = {
    "d", "transform", "viewBox", "width", "height", "preserveAspectRatio"};

// An attribute's value with its character references replaced, and where in the document each
// of its bytes came from, so that errors inside it point into the file.
struct AttributeValue {
    bool present = false;
    std::string text;
    size_t start = 0;             // the raw value's first byte
    size_t end = 0;               // just past its last byte
    std::vector<size_t> origins;  // per byte of `text`; empty when `text` is the raw value

    size_t SourceOffset(size_t k) const {
        if (k >= text.size()) return end;
        return origins.empty() ? start + k : origins[k];
    }
    bool Blank() const {
        for (char c : text) {
            if (!IsSpace(c)) return false;
        }
        return true;
    }
};

using Attributes = std::array<AttributeValue, kAttributeCount>;

enum class ElementRole {
    kGroup,        // drawn with its children: <g>, <a>, <switch>
    kPath,         // read
    kNotRead,      // drawn, but not read: the note says so
    kNestedSvg,    // refused
    kNotDrawnHere  // skipped with everything inside it
};

ElementRole RoleOf(std::string_view name) {
    if (name.find(':') != std::string_view::npos) return ElementRole::kNotDrawnHere;
    if (name == "path") return ElementRole::kPath;
    if (name == "g" || name == "a" || name == "switch") return ElementRole::kGroup;
    if (name == "svg") return ElementRole::kNestedSvg;
    for (const char* drawn : {"rect", "circle", "ellipse", "line", "polyline", "polygon", "text",
                              "image", "use", "foreignObject"}) {
        if (name == drawn) return ElementRole::kNotRead;
    }
    // <defs>, <symbol>, <clipPath>, <mask>, <marker>, <pattern>, gradients, filters,
    // <metadata>, <title>, <desc>, <style>, <script>, animations and anything unknown.
    return ElementRole::kNotDrawnHere;
}

class DocumentReader {
public:
    DocumentReader(std::string_view text, SvgDrawing* drawing) : m_text(text), m_drawing(drawing) {
        m_budget.limit = kMaxSvgSegments;
    }

    bool Read() {
        if (m_text.substr(0, 3) == "\xEF\xBB\xBF") m_pos = 3;
        while (true) {
            const size_t open = m_text.find('<', m_pos);
            if (open == std::string_view::npos) break;
            m_pos = open;
            bool ok = true;
            if (StartsWith("<!--")) {
                ok = SkipPast(4, "-->", "comment");
            } else if (StartsWith("<?")) {
                ok = SkipPast(2, "?>", "processing instruction");
            } else if (StartsWith("<![CDATA[")) {
                ok = SkipPast(9, "]]>", "CDATA section");
            } else if (StartsWith("<!DOCTYPE")) {
                ok = SkipDoctype();
            } else if (StartsWith("<!")) {
                ok =
                    Fail(m_pos, "unreadable markup " + Describe(m_text, m_pos + 2) + " after '<!'");
            } else if (StartsWith("</")) {
                ok = EndTag();
            } else {
                ok = StartTag();
            }
            if (!ok) return false;
        }
        if (!m_sawRoot) return Fail(kNoPosition, "no <svg> element");
        if (!m_open.empty()) {
            return Fail(m_text.size(),
                        "the file ends before </" + std::string(m_open.back()) + ">");
        }
        if (m_pathsWithData == 0) return Fail(kNoPosition, "no <path> element with path data");
        m_drawing->outline = m_builder.Finish();
        if (m_drawing->outline.Empty()) return Fail(kNoPosition, "the paths draw nothing");
        for (const auto& [name, count] : m_notRead) {
            m_drawing->notes.push_back(std::to_string(count) + " <" + name + "> element" +
                                       (count == 1 ? " is" : "s are") +
                                       " not read (only <path> elements are)");
        }
        return true;
    }

    std::string ErrorMessage() const {
        if (m_errorAt == kNoPosition) return m_error;
        size_t line = 1;
        size_t lineStart = 0;
        for (size_t k = 0; k < m_errorAt && k < m_text.size(); ++k) {
            if (m_text[k] == '\n') {
                ++line;
                lineStart = k + 1;
            }
        }
        return m_error + " (line " + std::to_string(line) + ", column " +
               std::to_string(m_errorAt - lineStart + 1) + ")";
    }

private:
    bool StartsWith(std::string_view prefix) const {
        return m_text.compare(m_pos, prefix.size(), prefix) == 0;
    }

    // Skips markup whose opening is `opening` bytes long, up to and with its terminator.
    bool SkipPast(size_t opening, std::string_view terminator, const char* what) {
        const size_t end = m_text.find(terminator, m_pos + opening);
        if (end == std::string_view::npos) {
            return Fail(m_pos, std::string(what) + " not closed ('" + std::string(terminator) +
                                   "' missing)");
        }
        m_pos = end + terminator.size();
        return true;
    }

    // <!DOCTYPE ...> with an optional internal subset in brackets.
    bool SkipDoctype() {
        const size_t start = m_pos;
        size_t p = m_pos + 9;
        char quote = 0;
        bool inSubset = false;
        for (; p < m_text.size(); ++p) {
            const char c = m_text[p];
            if (quote != 0) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '[') {
                inSubset = true;
            } else if (c == ']') {
                inSubset = false;
            } else if (c == '>' && !inSubset) {
                m_pos = p + 1;
                return true;
            }
        }
        return Fail(start, "document type declaration not closed");
    }

    void SkipSpace(size_t* p) const {
        while (*p < m_text.size() && IsSpace(m_text[*p])) ++*p;
    }

    bool ReadName(size_t* p, std::string_view* name) {
        const size_t start = *p;
        if (start >= m_text.size() || !IsNameStart(m_text[start])) {
            return Fail(start, "expected a name, found " + Describe(m_text, start));
        }
        size_t q = start + 1;
        while (q < m_text.size() && IsNameChar(m_text[q])) ++q;
        *name = m_text.substr(start, q - start);
        *p = q;
        return true;
    }

    bool EndTag() {
        const size_t start = m_pos;
        size_t p = m_pos + 2;
        std::string_view name;
        if (!ReadName(&p, &name)) return false;
        SkipSpace(&p);
        if (p >= m_text.size() || m_text[p] != '>') {
            return Fail(p, "expected '>' to end </" + std::string(name) + ">, found " +
                               Describe(m_text, p));
        }
        if (m_open.empty()) {
            return Fail(start, "end tag </" + std::string(name) + "> without a start tag");
        }
        if (m_open.back() != name) {
            return Fail(start, "end tag </" + std::string(name) + "> where </" +
                                   std::string(m_open.back()) + "> was expected");
        }
        m_open.pop_back();
        if (m_skipFrom > m_open.size()) m_skipFrom = 0;
        if (m_open.empty()) m_rootClosed = true;
        m_pos = p + 1;
        return true;
    }

    bool StartTag() {
        const size_t start = m_pos;
        size_t p = m_pos + 1;
        std::string_view name;
        if (!ReadName(&p, &name)) return false;
        const std::string shown = "<" + std::string(name) + ">";
        Attributes attributes;
        bool selfClosing = false;
        while (true) {
            const size_t before = p;
            SkipSpace(&p);
            if (p >= m_text.size()) return Fail(start, "the " + shown + " tag is not closed");
            if (m_text[p] == '>') {
                ++p;
                break;
            }
            if (m_text.compare(p, 2, "/>") == 0) {
                p += 2;
                selfClosing = true;
                break;
            }
            if (p == before) {
                return Fail(p, "expected a space, '>' or '/>' in the " + shown + " tag, found " +
                                   Describe(m_text, p));
            }
            if (!ReadAttribute(&p, shown, &attributes)) return false;
        }
        m_pos = p;
        if (!Element(name, start, attributes)) return false;
        if (!selfClosing) {
            if (m_open.size() >= kMaxDepth) {
                return Fail(start,
                            "elements nested more than " + std::to_string(kMaxDepth) + " deep");
            }
            m_open.push_back(name);
            if (m_skipFrom == 0 && m_skipThis) m_skipFrom = m_open.size();
        } else if (m_open.empty()) {
            m_rootClosed = true;  // a root without content
        }
        return true;
    }

    bool ReadAttribute(size_t* p, const std::string& tag, Attributes* attributes) {
        const size_t start = *p;
        std::string_view name;
        if (!ReadName(p, &name)) return false;
        const std::string shown(name);
        SkipSpace(p);
        if (*p >= m_text.size() || m_text[*p] != '=') {
            return Fail(*p, "expected '=' after the attribute " + shown + " of " + tag);
        }
        ++*p;
        SkipSpace(p);
        if (*p >= m_text.size() || (m_text[*p] != '"' && m_text[*p] != '\'')) {
            return Fail(*p, "expected a quoted value for the attribute " + shown + " of " + tag);
        }
        const char quote = m_text[*p];
        const size_t valueStart = *p + 1;
        const size_t valueEnd = m_text.find(quote, valueStart);
        if (valueEnd == std::string_view::npos) {
            return Fail(*p,
                        "the value of the attribute " + shown + " of " + tag + " is not closed");
        }
        const size_t lessThan = m_text.find('<', valueStart);
        if (lessThan < valueEnd) {
            return Fail(lessThan, "'<' in the value of the attribute " + shown + " of " + tag);
        }
        *p = valueEnd + 1;
        for (int k = 0; k < kAttributeCount; ++k) {
            if (name != kAttributeNames[k]) continue;
            AttributeValue& value = (*attributes)[k];
            if (value.present) {
                return Fail(start, "the attribute " + shown + " appears twice in " + tag);
            }
            return Decode(valueStart, valueEnd, &value);
        }
        return true;
    }

    // Replaces the predefined entities and numeric character references.
    bool Decode(size_t start, size_t end, AttributeValue* value) {
        value->present = true;
        value->start = start;
        value->end = end;
        const std::string_view raw = m_text.substr(start, end - start);
        if (raw.find('&') == std::string_view::npos) {
            value->text = std::string(raw);
            return true;
        }
        for (size_t k = 0; k < raw.size(); ++k) {
            const size_t origin = start + k;
            if (raw[k] != '&') {
                value->text += raw[k];
            } else {
                const size_t semicolon = raw.find(';', k);
                if (semicolon == std::string_view::npos || semicolon - k > 12) {
                    return Fail(origin, "'&' that starts no character reference");
                }
                const std::string_view entity = raw.substr(k + 1, semicolon - k - 1);
                if (!AppendEntity(entity, &value->text)) {
                    return Fail(origin,
                                "unknown character reference '&" + std::string(entity) + ";'");
                }
                k = semicolon;
            }
            value->origins.resize(value->text.size(), origin);
        }
        return true;
    }

    static bool AppendEntity(std::string_view entity, std::string* out) {
        static const std::pair<const char*, char> kNamed[] = {
            {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
        for (const auto& [name, c] : kNamed) {
            if (entity == name) {
                *out += c;
                return true;
            }
        }
        if (entity.size() < 2 || entity[0] != '#') return false;
        const bool hex = entity[1] == 'x';
        const std::string_view digits = entity.substr(hex ? 2 : 1);
        if (digits.empty()) return false;
        unsigned long code = 0;
        for (char c : digits) {
            int d = -1;
            if (c >= '0' && c <= '9') d = c - '0';
            if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
            if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
            if (d < 0) return false;
            code = code * (hex ? 16 : 10) + d;
            if (code > 0x10FFFF) return false;
        }
        if (code == 0 || (code >= 0xD800 && code <= 0xDFFF)) return false;
        AppendUtf8(code, out);
        return true;
    }

    // What a start tag means for the drawing; sets m_skipThis when its content is skipped.
    bool Element(std::string_view name, size_t start, const Attributes& attributes) {
        m_skipThis = false;
        const std::string shown = "<" + std::string(name) + ">";
        if (m_rootClosed) return Fail(start, "element " + shown + " after the end of <svg>");
        if (!m_sawRoot) {
            if (name != "svg") return Fail(start, "the root element is " + shown + ", not <svg>");
            m_sawRoot = true;
            return RefuseTransform(shown, start, attributes) && ReadViewport(start, attributes);
        }
        if (m_skipFrom != 0) return true;
        switch (RoleOf(name)) {
            case ElementRole::kGroup:
                return RefuseTransform(shown, start, attributes);
            case ElementRole::kPath:
                return RefuseTransform(shown, start, attributes) && ReadPath(attributes);
            case ElementRole::kNotRead: {
                auto counted = m_notRead.begin();
                while (counted != m_notRead.end() && counted->first != name) ++counted;
                if (counted == m_notRead.end()) {
                    m_notRead.emplace_back(std::string(name), 1);
                } else {
                    ++counted->second;
                }
                m_skipThis = true;
                return true;
            }
            case ElementRole::kNestedSvg:
                return Fail(start, "nested <svg> elements are not read");
            case ElementRole::kNotDrawnHere:
                m_skipThis = true;
                return true;
        }
        return true;
    }

    bool RefuseTransform(const std::string& shown, size_t start, const Attributes& attributes) {
        const AttributeValue& transform = attributes[kTransform];
        if (!transform.present || transform.Blank()) return true;
        return Fail(start, shown +
                               " has a transform, which is not read: apply it to the paths "
                               "first");
    }

    bool ReadPath(const Attributes& attributes) {
        const AttributeValue& d = attributes[kD];
        if (!d.present) return true;
        ++m_pathsWithData;
        SvgPathError error;
        if (!ReadSvgPathData(d.text, &m_builder, &m_budget, &error)) {
            return Fail(d.SourceOffset(error.offset), "path data: " + error.message);
        }
        return true;
    }

    bool ReadViewport(size_t start, const Attributes& attributes) {
        const AttributeValue& aspect = attributes[kPreserveAspectRatio];
        if (aspect.present) {
            std::string words;
            for (size_t k = 0; k < aspect.text.size(); ++k) {
                const char c = aspect.text[k];
                if (!IsSpace(c)) {
                    words += c;
                } else if (!words.empty() && words.back() != ' ') {
                    words += ' ';
                }
            }
            if (!words.empty() && words.back() == ' ') words.pop_back();
            if (!words.empty() && words != "xMidYMid" && words != "xMidYMid meet") {
                return Fail(aspect.start, "preserveAspectRatio \"" + aspect.text +
                                              "\" is not read: the viewBox is always fitted "
                                              "whole and centred (xMidYMid meet)");
            }
        }
        SvgViewBox& box = m_drawing->viewBox;
        const AttributeValue& viewBox = attributes[kViewBox];
        if (viewBox.present) {
            double v[4];
            size_t p = 0;
            const std::string& t = viewBox.text;
            for (int k = 0; k < 4; ++k) {
                while (p < t.size() && IsSpace(t[p])) ++p;
                if (k > 0 && p < t.size() && t[p] == ',') {
                    ++p;
                    while (p < t.size() && IsSpace(t[p])) ++p;
                }
                const SvgNumber n = ScanSvgNumber(t, p);
                if (n.status != SvgNumber::kNumber) {
                    return Fail(viewBox.SourceOffset(p),
                                "viewBox needs four numbers (min-x min-y width height)");
                }
                v[k] = n.value;
                p = n.end;
            }
            while (p < t.size() && IsSpace(t[p])) ++p;
            if (p < t.size()) {
                return Fail(viewBox.SourceOffset(p),
                            "viewBox needs four numbers (min-x min-y width height), found more");
            }
            if (!(v[2] > 0.0 && v[3] > 0.0)) {
                return Fail(viewBox.start, "viewBox width and height must be positive");
            }
            box = {v[0], v[1], v[2], v[3]};
            return true;
        }
        if (!attributes[kWidth].present || !attributes[kHeight].present) {
            return Fail(start, "the <svg> element has no viewBox, nor a width and height");
        }
        double width = 0.0;
        double height = 0.0;
        if (!ReadLength(attributes[kWidth], "width", &width) ||
            !ReadLength(attributes[kHeight], "height", &height)) {
            return false;
        }
        box = {0.0, 0.0, width, height};
        return true;
    }

    // A positive length in user units: a number with no unit or an absolute one.
    bool ReadLength(const AttributeValue& value, const char* name, double* length) {
        const std::string& t = value.text;
        size_t p = 0;
        while (p < t.size() && IsSpace(t[p])) ++p;
        const SvgNumber n = ScanSvgNumber(t, p);
        size_t unitEnd = t.size();
        while (unitEnd > n.end && IsSpace(t[unitEnd - 1])) --unitEnd;
        const std::string_view unit = std::string_view(t).substr(n.end, unitEnd - n.end);
        static const std::pair<const char*, double> kUnits[] = {
            {"", 1.0},          {"px", 1.0},         {"in", 96.0}, {"cm", 96.0 / 2.54},
            {"mm", 9.6 / 2.54}, {"pt", 96.0 / 72.0}, {"pc", 16.0}};
        double perUnit = 0.0;
        for (const auto& [u, factor] : kUnits) {
            if (unit == u) perUnit = factor;
        }
        if (n.status != SvgNumber::kNumber || perUnit == 0.0) {
            return Fail(value.start, std::string("the <svg> element's ") + name + " \"" + t +
                                         "\" is not an absolute length; give it a viewBox");
        }
        *length = n.value * perUnit;
        if (!(*length > 0.0)) {
            return Fail(value.start,
                        std::string("the <svg> element's ") + name + " must be positive");
        }
        return true;
    }

    bool Fail(size_t at, std::string message) {
        m_errorAt = at;
        m_error = std::move(message);
        return false;
    }

    std::string_view m_text;
    SvgDrawing* m_drawing;
    size_t m_pos = 0;
    std::vector<std::string_view> m_open;  // names of the elements open around m_pos
    size_t m_skipFrom = 0;                 // depth of the skipped element being inside, or 0
    bool m_skipThis = false;
    bool m_sawRoot = false;
    bool m_rootClosed = false;
    int m_pathsWithData = 0;
    std::vector<std::pair<std::string, int>> m_notRead;
    OutlineBuilder m_builder;
    SvgSegmentBudget m_budget;
    size_t m_errorAt = kNoPosition;
    std::string m_error;
};

}  // namespace

bool ReadSvgDocument(const std::string& text, SvgDrawing* drawing, std::string* error) {
    *drawing = SvgDrawing();
    DocumentReader reader(text, drawing);
    if (reader.Read()) return true;
    *error = reader.ErrorMessage();
    *drawing = SvgDrawing();
    return false;
}

bool LoadSvgFile(const std::string& path, SvgDrawing* drawing, std::string* error) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        *error = path + ": cannot open: " + std::strerror(errno);
        return false;
    }
    std::string text;
    char chunk[65536];
    bool tooLarge = false;
    while (true) {
        const size_t got = std::fread(chunk, 1, sizeof chunk, file);
        text.append(chunk, got);
        if (text.size() > kMaxSvgFileBytes) {
            tooLarge = true;
            break;
        }
        if (got < sizeof chunk) break;
    }
    const bool failed = std::ferror(file) != 0;
    const int readErrno = errno;
    std::fclose(file);
    if (failed) {
        *error = path + ": cannot read: " + std::strerror(readErrno);
        return false;
    }
    if (tooLarge) {
        *error = path + ": larger than " + std::to_string(kMaxSvgFileBytes >> 20) +
                 " MiB, the most an SVG file may have here";
        return false;
    }
    if (text.compare(0, 2, "\x1F\x8B") == 0) {
        *error = path + ": a compressed (.svgz) file; unpack it first";
        return false;
    }
    if (text.compare(0, 2, "\xFE\xFF") == 0 || text.compare(0, 2, "\xFF\xFE") == 0) {
        *error = path + ": UTF-16 text; save the file as UTF-8";
        return false;
    }
    std::string message;
    if (!ReadSvgDocument(text, drawing, &message)) {
        *error = path + ": " + message;
        return false;
    }
    return true;
}
