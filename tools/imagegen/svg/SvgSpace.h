// White space as SVG's attribute and style syntax counts it.
#pragma once

#include <string_view>

// Space, tab, line feed, carriage return and form feed.
inline bool IsSvgSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// The text without the white space at its ends.
inline std::string_view TrimSvgSpace(std::string_view s) {
    while (!s.empty() && IsSvgSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSvgSpace(s.back())) s.remove_suffix(1);
    return s;
}
