/*
 * Reads the small part of CSS that SVG styling needs. ReadCssDeclarations splits a "property:
 * value; ..." list. AddCssRules splits a style sheet into rule blocks, skips at-rules, and appends
 * one CssRule per readable comma-separated selector, each sharing the block's declarations.
 * CssSelector then matches an element by type, id and classes, and reports a specificity. Both
 * readers strip comments first, and each rule records its position in the sheet.
 */
#include "tools/imagegen/svg/CssStyle.h"

#include <cctype>

#include "tools/imagegen/svg/SvgSpace.h"

namespace {

std::string Trim(std::string_view s) {
    return std::string(TrimSvgSpace(s));
}

std::string Lower(std::string s) {
    // The cast to unsigned char keeps tolower defined for bytes above 127.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The text with /* comments */ replaced by a space.
std::string WithoutComments(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t k = 0; k < text.size(); ++k) {
        if (text.compare(k, 2, "/*") == 0) {
            const size_t end = text.find("*/", k + 2);
            // An unclosed comment drops the rest of the text.
            if (end == std::string_view::npos) break;
            out += ' ';
            k = end + 1;
        } else {
            out += text[k];
        }
    }
    return out;
}

bool IsIdentChar(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    // Bytes from 0x80 up count as name characters, so multibyte UTF-8 names stay whole.
    return std::isalnum(u) || c == '-' || c == '_' || u >= 0x80;
}

// Reads one compound selector; false for anything else.
bool ReadSelector(std::string_view text, CssSelector* selector) {
    const std::string s = Trim(text);
    if (s.empty()) return false;
    size_t p = 0;
    auto ident = [&]() {
        const size_t start = p;
        while (p < s.size() && IsIdentChar(s[p])) ++p;
        return s.substr(start, p - start);
    };
    // A leading '*' sets no type, so "*.a" matches like ".a".
    if (s[0] == '*') {
        ++p;
    } else if (IsIdentChar(s[0])) {
        selector->type = ident();
    }
    while (p < s.size()) {
        // After the type, each part must be '.' or '#' followed by a name. For example, "p.a#b"
        // gives type p, class a and id b. "a b", "a:hover" and a bare "#" fail, and a second '#'
        // overwrites the id.
        const char c = s[p++];
        const std::string name = ident();
        if (name.empty()) return false;
        if (c == '.') {
            selector->classes.push_back(name);
        } else if (c == '#') {
            selector->id = name;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

std::vector<CssDeclaration> ReadCssDeclarations(std::string_view text) {
    std::vector<CssDeclaration> out;
    const std::string clean = WithoutComments(text);
    size_t start = 0;
    // The bound allows the text after the last ';' to be read; empty or colon-less pieces are
    // skipped.
    while (start <= clean.size()) {
        size_t end = clean.find(';', start);
        if (end == std::string::npos) end = clean.size();
        const std::string_view item = std::string_view(clean).substr(start, end - start);
        const size_t colon = item.find(':');
        if (colon != std::string_view::npos) {
            CssDeclaration d;
            d.property = Lower(Trim(item.substr(0, colon)));
            d.value = Trim(item.substr(colon + 1));
            const size_t bang = d.value.find('!');
            // For example, "red !important" gives value "red" with important set; "red !foo" gives
            // "red" with important unset.
            if (bang != std::string::npos) {
                d.important =
                    Lower(Trim(std::string_view(d.value).substr(bang + 1))) == "important";
                d.value = Trim(std::string_view(d.value).substr(0, bang));
            }
            // A piece such as ": red" has no property and is dropped.
            if (!d.property.empty()) out.push_back(std::move(d));
        }
        start = end + 1;
    }
    return out;
}

int CssSelector::Specificity() const {
    // Weights are 10000 for an id, 100 per class and 1 for a type; "p.a.b" scores 201 and "#x"
    // scores 10000.
    return (id.empty() ? 0 : 10000) + static_cast<int>(classes.size()) * 100 +
           (type.empty() ? 0 : 1);
}

bool CssSelector::Matches(std::string_view localName, std::string_view elementId,
                          std::string_view classList) const {
    // The type comparison is case-sensitive.
    if (!type.empty() && type != localName) return false;
    if (!id.empty() && id != elementId) return false;
    for (const std::string& wanted : classes) {
        bool found = false;
        size_t p = 0;
        while (p < classList.size() && !found) {
            while (p < classList.size() && IsSvgSpace(classList[p])) ++p;
            const size_t start = p;
            while (p < classList.size() && !IsSvgSpace(classList[p])) ++p;
            // Whole whitespace-separated tokens are compared, so class "a" does not match "ab".
            found = classList.substr(start, p - start) == wanted;
        }
        if (!found) return false;
    }
    return true;
}

void AddCssRules(std::string_view text, CssStyleSheet* sheet) {
    const std::string clean = WithoutComments(text);
    size_t p = 0;
    while (p < clean.size()) {
        const size_t open = clean.find('{', p);
        if (open == std::string::npos) break;
        const std::string prelude = Trim(std::string_view(clean).substr(p, open - p));
        // The block's end, nested blocks included.
        size_t close = open + 1;
        int depth = 1;
        // On exit, close is one past the matching '}'. In an unbalanced sheet it is the text's
        // end, with depth still above zero.
        for (; close < clean.size() && depth > 0; ++close) {
            if (clean[close] == '{') ++depth;
            if (clean[close] == '}') --depth;
        }
        const std::string_view body =
            std::string_view(clean).substr(open + 1, close - open - 2 + (depth > 0 ? 1 : 0));
        p = close;
        // At-rules are skipped together with their nested blocks.
        if (!prelude.empty() && prelude[0] == '@') continue;
        // Characters that may only stand in this prelude's earlier statements (a stray ';').
        const size_t semicolon = prelude.rfind(';');
        const std::string_view selectors = semicolon == std::string::npos
                                               ? std::string_view(prelude)
                                               : std::string_view(prelude).substr(semicolon + 1);
        const std::vector<CssDeclaration> declarations = ReadCssDeclarations(body);
        size_t start = 0;
        while (start <= selectors.size()) {
            size_t end = selectors.find(',', start);
            if (end == std::string_view::npos) end = selectors.size();
            CssRule rule;
            if (ReadSelector(selectors.substr(start, end - start), &rule.selector)) {
                rule.declarations = declarations;
                // The order is the rule's index in the sheet, across all calls that add to it.
                rule.order = sheet->rules.size();
                sheet->rules.push_back(std::move(rule));
            } else {
                // Each selector that cannot be read is counted, and the others in the same list
                // are still added.
                ++sheet->unreadSelectors;
            }
            start = end + 1;
        }
    }
}
