// Reading SVG path data (the `d` attribute of a <path>) into an outline.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "tools/imagegen/geometry/Outline.h"

// Where the data could not be read: the offset of the offending character (the data's length
// when it ended too early) and what was wrong.
struct SvgPathError {
    size_t offset = 0;
    std::string message;
};

// The character at `pos` of `text` as a message shows it ('x', or byte 0xNN for one that does
// not print), or `atEnd` when pos lies at or past the end.
std::string DescribeCharacter(std::string_view text, size_t pos, const char* atEnd);

// One number read by the SVG grammar: an optional sign, digits with an optional fraction, an
// optional exponent ("-1", "1.", ".5", "1e-3").
struct SvgNumber {
    enum Status {
        kNone,       // no number starts here
        kNumber,     // `value` holds it
        kMalformed,  // something that begins like a number is not one ("-", ".", "1e")
        kOutOfRange  // a number too large for a double
    };
    Status status = kNone;
    double value = 0.0;
    size_t end = 0;  // just past the characters read
};

// Reads the number at text[pos], skipping nothing before it.
SvgNumber ScanSvgNumber(std::string_view text, size_t pos);

// Limits the pieces one outline takes from path data: every move, line, curve and close uses
// one, and data needing more than `limit` in all is refused.
struct SvgSegmentBudget {
    size_t limit = static_cast<size_t>(-1);
    size_t used = 0;
};

// Reads path data into *builder: M, L, H, V, Q, T, C, S, A and Z in absolute (upper case) and
// relative (lower case) form, each letter followed by any number of argument groups, a move's
// further pairs being lines. Numbers are separated by whitespace, a comma or nothing where the
// next one starts with a sign or a dot ("1-2", ".5.5"); an arc's flags are single digits.
// Every subpath is closed for filling. Arcs become cubic curves within `arcTolerance` of the
// true arc (in the data's units), each counted in the budget. Empty data draws nothing and is
// no error.
//
// Returns false at the first error, with the pieces before it already given to the builder.
bool ReadSvgPathData(std::string_view data, OutlineBuilder* builder, SvgSegmentBudget* budget,
                     SvgPathError* error, double arcTolerance = 1e-3);
