// The CSS that SVG files carry: declarations in `style` attributes, and style sheets of rules
// with simple selectors in <style> elements.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// "property: value", the property in lower case, the value trimmed and without "!important".
struct CssDeclaration {
    std::string property;
    std::string value;
    bool important = false;
};

// Reads "a: b; c: d !important" (comments allowed); declarations without a colon are dropped.
std::vector<CssDeclaration> ReadCssDeclarations(std::string_view text);

// A compound selector: an element type or "*" (empty for any), an id and classes, all of which
// must match.
struct CssSelector {
    std::string type;
    std::string id;
    std::vector<std::string> classes;

    // (ids, classes, types) packed into one number that orders like CSS's specificity.
    int Specificity() const;
    // Whether an element of that local name, `id` and `class` attribute matches.
    bool Matches(std::string_view localName, std::string_view elementId,
                 std::string_view classList) const;
};

struct CssRule {
    CssSelector selector;
    std::vector<CssDeclaration> declarations;
    size_t order = 0;  // its place among all rules, for ties of specificity
};

struct CssStyleSheet {
    std::vector<CssRule> rules;
    // Selectors that are passed over: combinators, attribute selectors, pseudo-classes.
    size_t unreadSelectors = 0;
};

// Adds the rules of a style sheet's text to *sheet. At-rules (@media, @font-face, ...) are
// skipped with their blocks; a selector list gives one rule per selector it reads.
void AddCssRules(std::string_view text, CssStyleSheet* sheet);
