/*
 * Reads XML text into a flat list of elements that refer to their parent and children by index.
 * Each attribute keeps its decoded value along with the source offset of every byte, and a table
 * of line starts lets messages give line and column. XmlReader moves m_pos from one '<' to the
 * next, skipping comments, processing instructions and CDATA. It scans the DOCTYPE's internal
 * subset for entity definitions that attribute decoding later expands, and start and end tags push
 * and pop the stack of open elements. Only one root is allowed, text is kept only inside style
 * elements, and the first failure stops the read with a byte offset and a message.
 */
#include "tools/imagegen/svg/XmlDocument.h"

#include <algorithm>
#include <utility>

#include "tools/imagegen/svg/SvgPathReader.h"

namespace {

// Bounds the stack of open elements; a start tag that would go deeper fails.
constexpr size_t kMaxDepth = 256;
// Entity references may repeat a long value many times; the values of all attributes together
// may not grow beyond this.
constexpr size_t kMaxAttributeBytes = 64u << 20;

// XML white space, which unlike IsSvgSpace does not include form feed.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool IsNameStart(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    // Every byte from 0x80 up counts, so names may hold UTF-8 letters without their sequences
    // being checked.
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_' || u == ':' || u >= 0x80;
}

bool IsNameChar(char c) {
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// The character at `pos` as a message shows it.
std::string Describe(std::string_view text, size_t pos) {
    return DescribeCharacter(text, pos, "the end");
}

// Uses one to four bytes depending on the size of code: é, 0xE9, gives C3 A9. AppendEntity passes
// only values from 1 to 0x10FFFF outside the surrogates.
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

class XmlReader {
public:
    XmlReader(std::string_view text, XmlDocument* document) : m_text(text), m_document(document) {}

    bool Read() {
        // lineStarts holds 0 and the offset after each line feed, in increasing order, so that
        // LineOf can binary-search it.
        m_document->lineStarts.push_back(0);
        for (size_t k = 0; k < m_text.size(); ++k) {
            if (m_text[k] == '\n') m_document->lineStarts.push_back(k + 1);
        }
        // A UTF-8 byte order mark is passed over.
        if (m_text.substr(0, 3) == "\xEF\xBB\xBF") m_pos = 3;
        while (true) {
            const size_t open = m_text.find('<', m_pos);
            if (open == std::string_view::npos) break;
            // The bytes up to the next '<' are text of the innermost open element. Text outside
            // the root is dropped, as is any text after the last '<'.
            if (!m_open.empty()) Text(m_pos, open);
            m_pos = open;
            bool ok = true;
            // The longer openings are tested before the bare '<!', which would otherwise catch
            // comments, CDATA and DOCTYPE.
            if (StartsWith("<!--")) {
                ok = SkipPast(4, "-->", "comment");
            } else if (StartsWith("<?")) {
                ok = SkipPast(2, "?>", "processing instruction");
            } else if (StartsWith("<![CDATA[")) {
                const size_t from = m_pos + 9;
                ok = SkipPast(9, "]]>", "CDATA section");
                // m_pos is now past ']]>', so m_pos − 3 is where the content ends.
                if (ok && !m_open.empty()) Text(from, m_pos - 3);
            } else if (StartsWith("<!DOCTYPE")) {
                ok = Doctype();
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
        // kNoElement stands in for the offset here; any root element name passes this check.
        if (m_document->elements.empty()) return Fail(kNoElement, "no <svg> element");
        // Some elements are still open at the end, and the message names the innermost one.
        if (!m_open.empty()) {
            return Fail(m_text.size(),
                        "the file ends before </" + m_document->elements[m_open.back()].name + ">");
        }
        return true;
    }

    size_t ErrorOffset() const { return m_errorAt; }
    const std::string& Error() const { return m_error; }

private:
    // compare stops at the end of the text, so a prefix running past it compares unequal.
    bool StartsWith(std::string_view prefix) const {
        return m_text.compare(m_pos, prefix.size(), prefix) == 0;
    }

    // Character data from..to inside the innermost open element; only style sheets need it.
    void Text(size_t from, size_t to) {
        // The local name follows the first colon, so 'svg:style' counts. With no colon, find gives
        // npos, npos + 1 is 0, and the whole name is used. The text is kept raw, with no
        // references replaced.
        XmlElement& element = m_document->elements[m_open.back()];
        const std::string_view local =
            std::string_view(element.name).substr(element.name.find(':') + 1);
        if (local == "style") element.text.append(m_text.substr(from, to - from));
    }

    // Skips markup whose opening is `opening` bytes long, up to and with its terminator.
    bool SkipPast(size_t opening, std::string_view terminator, const char* what) {
        // The search starts after the opening, so '<!-->' does not close itself.
        const size_t end = m_text.find(terminator, m_pos + opening);
        if (end == std::string_view::npos) {
            return Fail(m_pos, std::string(what) + " not closed ('" + std::string(terminator) +
                                   "' missing)");
        }
        m_pos = end + terminator.size();
        return true;
    }

    // <!DOCTYPE ...> with an optional internal subset in brackets, whose <!ENTITY> definitions
    // of general entities with a quoted value are kept.
    bool Doctype() {
        const size_t start = m_pos;
        // Starts after '<!DOCTYPE'. Quoted strings are skipped byte by byte so that a '>' or '['
        // inside them means nothing. Inside the brackets '>' is ignored as well, which also passes
        // over the '>' that ends each declaration.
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
            } else if (inSubset && m_text.compare(p, 8, "<!ENTITY") == 0) {
                // Entity returns the position just past what it read, and the − 1 offsets the
                // loop's ++p.
                p = Entity(p + 8) - 1;
            } else if (inSubset && m_text.compare(p, 4, "<!--") == 0) {
                const size_t end = m_text.find("-->", p + 4);
                // An unclosed comment ends the scan, and the declaration is then reported as
                // unclosed.
                if (end == std::string_view::npos) break;
                // end + 2 is the closing '>', and ++p steps past it.
                p = end + 2;
            } else if (c == '>' && !inSubset) {
                m_pos = p + 1;
                return true;
            }
        }
        return Fail(start, "document type declaration not closed");
    }

    // Reads "name 'value'>" after <!ENTITY; returns where it ends (parameter entities and
    // external ones are passed over).
    size_t Entity(size_t p) {
        while (p < m_text.size() && IsSpace(m_text[p])) ++p;
        // A '%' for a parameter entity, or anything else that does not start a name, returns here,
        // and the DOCTYPE scan carries on from that point.
        if (p >= m_text.size() || !IsNameStart(m_text[p])) return p;
        size_t q = p;
        while (q < m_text.size() && IsNameChar(m_text[q])) ++q;
        const std::string name(m_text.substr(p, q - p));
        while (q < m_text.size() && IsSpace(m_text[q])) ++q;
        // With no quote, as with SYSTEM or PUBLIC, the definition is left unread and the scan
        // continues at that keyword.
        if (q >= m_text.size() || (m_text[q] != '"' && m_text[q] != '\'')) return q;
        const size_t end = m_text.find(m_text[q], q + 1);
        // An unclosed value returns the text's end, so Doctype fails as unclosed.
        if (end == std::string_view::npos) return m_text.size();
        // The value is kept as written, with its own references unexpanded. When a name is defined
        // twice, AppendEntity finds the first definition.
        m_entities.emplace_back(name, std::string(m_text.substr(q + 1, end - q - 1)));
        return end + 1;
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

    // Pops only the innermost element, and only when the names match exactly, prefixes included.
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
        const std::string& open = m_document->elements[m_open.back()].name;
        if (open != name) {
            return Fail(start,
                        "end tag </" + std::string(name) + "> where </" + open + "> was expected");
        }
        m_open.pop_back();
        // Once the root closes, any further start tag fails.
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
        // A second root element is refused.
        if (m_rootClosed) return Fail(start, "element " + shown + " after the end of <svg>");
        XmlElement element;
        element.name = std::string(name);
        element.offset = start;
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
            // p == before means no space came after the name or the last value, so '<a
            // b="1"c="2">' fails at c.
            if (p == before) {
                return Fail(p, "expected a space, '>' or '/>' in the " + shown + " tag, found " +
                                   Describe(m_text, p));
            }
            if (!ReadAttribute(&p, shown, &element)) return false;
        }
        m_pos = p;
        std::vector<XmlElement>& elements = m_document->elements;
        // The index the element will have once pushed; its parent records it as its next child.
        const size_t index = elements.size();
        if (!m_open.empty()) {
            element.parent = m_open.back();
            elements[m_open.back()].children.push_back(index);
        }
        elements.push_back(std::move(element));
        if (!selfClosing) {
            // The element is already in the list at this point, but the failure ends the read all
            // the same.
            if (m_open.size() >= kMaxDepth) {
                return Fail(start,
                            "elements nested more than " + std::to_string(kMaxDepth) + " deep");
            }
            m_open.push_back(index);
        } else if (m_open.empty()) {
            m_rootClosed = true;  // a root without content
        }
        return true;
    }

    bool ReadAttribute(size_t* p, const std::string& tag, XmlElement* element) {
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
        // The value ends at the next byte equal to its opening quote, so the other kind of quote
        // may appear inside.
        const size_t valueEnd = m_text.find(quote, valueStart);
        if (valueEnd == std::string_view::npos) {
            return Fail(*p,
                        "the value of the attribute " + shown + " of " + tag + " is not closed");
        }
        // '<' may not appear raw in a value; since the search starts at valueStart, any '<' before
        // valueEnd lies inside it.
        const size_t lessThan = m_text.find('<', valueStart);
        if (lessThan < valueEnd) {
            return Fail(lessThan, "'<' in the value of the attribute " + shown + " of " + tag);
        }
        *p = valueEnd + 1;
        // Names compare exactly, and a repeat is caught before its value is decoded.
        if (element->Find(name) != nullptr) {
            return Fail(start, "the attribute " + shown + " appears twice in " + tag);
        }
        XmlAttribute attribute;
        attribute.name = shown;
        if (!Decode(valueStart, valueEnd, &attribute)) return false;
        // The total runs over every attribute of the document, not just this one.
        m_attributeBytes += attribute.value.size();
        if (m_attributeBytes > kMaxAttributeBytes) {
            return Fail(start, "the attribute values grow beyond " +
                                   std::to_string(kMaxAttributeBytes >> 20) +
                                   " MiB through entity references");
        }
        element->attributes.push_back(std::move(attribute));
        return true;
    }

    // Replaces the predefined, numeric and defined references.
    bool Decode(size_t start, size_t end, XmlAttribute* value) {
        // start and end are the raw value's offsets between the quotes.
        value->start = start;
        value->end = end;
        const std::string_view raw = m_text.substr(start, end - start);
        // Without '&' the value is the raw bytes and origins stays empty, so SourceOffset then
        // uses start + k.
        if (raw.find('&') == std::string_view::npos) {
            value->value = std::string(raw);
            return true;
        }
        for (size_t k = 0; k < raw.size(); ++k) {
            const size_t origin = start + k;
            if (raw[k] != '&') {
                value->value += raw[k];
            } else {
                const size_t semicolon = raw.find(';', k);
                // The ';' must come within 64 bytes of the '&'.
                if (semicolon == std::string_view::npos || semicolon - k > 64) {
                    return Fail(origin, "'&' that starts no character reference");
                }
                const std::string_view entity = raw.substr(k + 1, semicolon - k - 1);
                if (!AppendEntity(entity, &value->value)) {
                    return Fail(origin,
                                "unknown character reference '&" + std::string(entity) + ";'");
                }
                // The loop's ++k then moves past the ';'.
                k = semicolon;
            }
            // Each decoded byte maps to the source byte it came from, or to the '&' of its
            // reference: 'a&lt;b' at offset 10 gives origins 10, 11 and 15.
            value->origins.resize(value->value.size(), origin);
        }
        return true;
    }

    bool AppendEntity(std::string_view entity, std::string* out) const {
        static const std::pair<const char*, char> kNamed[] = {
            {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
        // Predefined names are looked up first, so a defined entity named lt cannot replace them;
        // among defined entities the first match wins.
        for (const auto& [name, c] : kNamed) {
            if (entity == name) {
                *out += c;
                return true;
            }
        }
        for (const auto& [name, value] : m_entities) {
            if (entity == name) {
                *out += value;
                return true;
            }
        }
        if (entity.size() < 2 || entity[0] != '#') return false;
        // Only a lowercase x marks hexadecimal, so '&#x41;' and '&#65;' both give 'A'.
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
            // Checked after each digit, so a long run of digits stops before code can overflow.
            if (code > 0x10FFFF) return false;
        }
        // Zero and the UTF-16 surrogate range are not characters.
        if (code == 0 || (code >= 0xD800 && code <= 0xDFFF)) return false;
        AppendUtf8(code, out);
        return true;
    }

    // Callers return its false straight away, so the message kept is that of the first failure.
    bool Fail(size_t at, std::string message) {
        m_errorAt = at;
        m_error = std::move(message);
        return false;
    }

    std::string_view m_text;
    XmlDocument* m_document;
    size_t m_pos = 0;
    std::vector<size_t> m_open;  // indices of the elements open around m_pos
    bool m_rootClosed = false;
    std::vector<std::pair<std::string, std::string>> m_entities;
    size_t m_attributeBytes = 0;
    size_t m_errorAt = kNoElement;
    std::string m_error;
};

}  // namespace

size_t XmlAttribute::SourceOffset(size_t k) const {
    // An offset at or past the end of the value maps to the closing quote's offset.
    if (k >= value.size()) return end;
    return origins.empty() ? start + k : origins[k];
}

const XmlAttribute* XmlElement::Find(std::string_view attribute) const {
    for (const XmlAttribute& a : attributes) {
        if (a.name == attribute) return &a;
    }
    return nullptr;
}

size_t XmlDocument::LineOf(size_t offset) const {
    return static_cast<size_t>(std::upper_bound(lineStarts.begin(), lineStarts.end(), offset) -
                               lineStarts.begin());
}

std::string XmlDocument::Where(size_t offset) const {
    const size_t line = std::max<size_t>(1, LineOf(offset));
    const size_t column = offset - (lineStarts.empty() ? 0 : lineStarts[line - 1]) + 1;
    return " (line " + std::to_string(line) + ", column " + std::to_string(column) + ")";
}

bool ReadXmlDocument(std::string_view text, XmlDocument* document, size_t* errorOffset,
                     std::string* error) {
    *document = XmlDocument();
    // The document was reset above; on failure it keeps the elements read before the error.
    XmlReader reader(text, document);
    if (reader.Read()) return true;
    *errorOffset = reader.ErrorOffset();
    *error = reader.Error();
    return false;
}
