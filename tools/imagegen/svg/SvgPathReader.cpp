/*
 * Turns SVG path data into calls on an OutlineBuilder, reading it character by character and
 * stopping at the first error with its offset and a message. ReadSvgPathData makes a PathReader
 * whose Read finds each command letter, ReadCommand reads that command's argument groups, and Draw
 * turns each group into one move, line, curve or close. The reader keeps the current point, the
 * subpath's start and the last control point so that relative, closing and smooth commands can be
 * resolved. Every segment is counted in a budget passed in by pointer, so several calls can share
 * one limit. The number scanner and character describer are also used for the messages.
 */
#include "tools/imagegen/svg/SvgPathReader.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "tools/imagegen/geometry/Arc.h"
#include "tools/imagegen/svg/SvgSpace.h"

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsFinite(Vec2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// The character at `pos` as a message shows it.
std::string Describe(std::string_view text, size_t pos) {
    return DescribeCharacter(text, pos, "the end of the data");
}

// How many numbers one segment of a command takes; -1 for letters that are no path command.
int ArgumentCount(char upper) {
    // T needs only its end point and S only two points, because Draw derives their first control
    // point; -1 makes Read refuse the letter as an unknown command.
    switch (upper) {
        case 'M':
        case 'L':
        case 'T':
            return 2;
        case 'H':
        case 'V':
            return 1;
        case 'Q':
        case 'S':
            return 4;
        case 'C':
            return 6;
        case 'A':
            return 7;
        case 'Z':
            return 0;
        default:
            return -1;
    }
}

class PathReader {
public:
    PathReader(std::string_view data, OutlineBuilder* builder, SvgSegmentBudget* budget,
               double arcTolerance, SvgPathError* error)
        : m_data(data),
          m_builder(builder),
          m_budget(budget),
          m_arcTolerance(arcTolerance),
          m_error(error) {}

    // Each pass starts at a command letter, because ReadCommand returns only where no number
    // starts. Data that is empty or only whitespace never enters the loop and succeeds with
    // nothing drawn.
    bool Read() {
        SkipSpace();
        bool first = true;
        while (m_pos < m_data.size()) {
            const size_t at = m_pos;
            const char letter = m_data[at];
            const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
            const bool isLetter = std::isalpha(static_cast<unsigned char>(letter)) != 0;
            // Leading whitespace was skipped, so "  m1 2" is accepted, while "L1 2" and "1 2" both
            // fail here.
            if (first && (!isLetter || upper != 'M')) {
                return Fail(at, "path data must start with a move ('M' or 'm'), not " +
                                    Describe(m_data, at));
            }
            if (!isLetter)
                return Fail(at, "expected a command letter, found " + Describe(m_data, at));
            if (ArgumentCount(upper) < 0) {
                return Fail(at, "unknown path command " + Describe(m_data, at));
            }
            first = false;
            ++m_pos;
            SkipSpace();
            if (!ReadCommand(letter, upper)) return false;
        }
        return true;
    }

private:
    // Reads argument groups until no number follows, keeping the command's relative flag
    // throughout. For "m1 2 3 4" the reader moves to (1,2) and then draws a line to (4,6), because
    // the second pair is relative to (1,2).
    bool ReadCommand(char letter, char upper) {
        const int count = ArgumentCount(upper);
        // A close takes no groups, so "Z 5" fails here, while "ZZ" is read as two commands.
        if (count == 0) {
            if (ScanSvgNumber(m_data, m_pos).status != SvgNumber::kNone) {
                return Fail(m_pos, std::string("'") + letter + "' takes no numbers");
            }
            return Draw(m_pos, 'Z', false, nullptr);
        }
        const bool relative = letter != upper;
        char drawing = upper;
        while (true) {
            const size_t groupStart = m_pos;
            // Seven slots fit the largest command, the arc.
            double args[7];
            for (int k = 0; k < count; ++k) {
                // An arc's two flags are single digits, which need nothing between them and
                // the next number ("a1 1 0 0110 10").
                if (upper == 'A' && (k == 3 || k == 4)) {
                    if (m_pos >= m_data.size() || (m_data[m_pos] != '0' && m_data[m_pos] != '1')) {
                        return Fail(m_pos, std::string("'") + letter +
                                               "' needs a flag (0 or 1) as " +
                                               (k == 3 ? "its fourth" : "its fifth") +
                                               " number, found " + Describe(m_data, m_pos));
                    }
                    args[k] = m_data[m_pos] == '1' ? 1.0 : 0.0;
                    ++m_pos;
                } else {
                    const SvgNumber n = ScanSvgNumber(m_data, m_pos);
                    if (!NumberRead(n, letter, count, k)) return false;
                    args[k] = n.value;
                    m_pos = n.end;
                }
                // A separator is skipped after every number, including a group's last, so
                // "L1,2,3,4" is accepted but "L1,2,Z" and "1,,2" fail at the check below.
                const bool comma = SkipSeparator();
                // A comma separates two numbers; it may not end a command's arguments.
                if (comma && ScanSvgNumber(m_data, m_pos).status == SvgNumber::kNone) {
                    return Fail(m_pos,
                                "expected a number after ',', found " + Describe(m_data, m_pos));
                }
            }
            // An error in drawing points to the start of the group, not to its last number.
            if (!Draw(groupStart, drawing, relative, args)) return false;
            // A move's further pairs draw lines.
            if (drawing == 'M') drawing = 'L';
            // A malformed token such as "-x" does count as a start, so the loop goes on and
            // NumberRead reports it instead of Read calling it a bad command letter.
            if (ScanSvgNumber(m_data, m_pos).status == SvgNumber::kNone) return true;
        }
    }

    // Says what is wrong when `n`, the k-th of a segment's `count` numbers, is no number.
    bool NumberRead(const SvgNumber& n, char letter, int count, int k) {
        // The message quotes the token from its start to where the scanner stopped, e.g.
        // "malformed number '1e'". When no number starts, it counts what was found: "L1 Z" gives
        // "'L' takes 2 numbers per segment, found 1 before 'Z'".
        switch (n.status) {
            case SvgNumber::kNumber:
                return true;
            case SvgNumber::kMalformed:
                return Fail(m_pos, "malformed number '" +
                                       std::string(m_data.substr(m_pos, n.end - m_pos)) + "'");
            case SvgNumber::kOutOfRange:
                return Fail(m_pos, "number '" + std::string(m_data.substr(m_pos, n.end - m_pos)) +
                                       "' is out of range");
            case SvgNumber::kNone:
                break;
        }
        return Fail(m_pos, std::string("'") + letter + "' takes " + std::to_string(count) +
                               " numbers per segment, found " + std::to_string(k) + " before " +
                               Describe(m_data, m_pos));
    }

    // Gives one segment of command `upper` to the builder.
    bool Draw(size_t at, char upper, bool relative, const double* args) {
        // The segment is counted before anything is drawn. That includes closes and arcs that turn
        // out to draw nothing.
        if (!Spend(at, 1)) return false;
        const Vec2 base = relative ? m_current : Vec2{};
        auto point = [&](int k) { return Vec2{args[k], args[k + 1]} + base; };
        // Without a curve of the same kind just before it, a smooth curve's first control
        // point is the current point.
        const bool afterQuadratic = m_previous == 'Q' || m_previous == 'T';
        const bool afterCubic = m_previous == 'C' || m_previous == 'S';
        // The last control point mirrored through the current point: with current (10,10) and last
        // control (8,6) this is (12,14). It is used only when m_previous is a curve of the same
        // kind. After an arc, m_previous is 'A', so an S that follows uses the current point.
        const Vec2 reflected = m_current * 2.0 - m_lastControl;
        bool ok = true;
        switch (upper) {
            case 'M':
                ok = MoveTo(at, point(0));
                break;
            case 'L':
                ok = LineTo(at, point(0));
                break;
            case 'H':
                ok = LineTo(at, {relative ? m_current.x + args[0] : args[0], m_current.y});
                break;
            case 'V':
                ok = LineTo(at, {m_current.x, relative ? m_current.y + args[0] : args[0]});
                break;
            case 'Q':
                ok = QuadTo(at, point(0), point(2));
                break;
            case 'T':
                ok = QuadTo(at, afterQuadratic ? reflected : m_current, point(0));
                break;
            case 'C':
                ok = CubicTo(at, point(0), point(2), point(4));
                break;
            case 'S':
                ok = CubicTo(at, afterCubic ? reflected : m_current, point(0), point(2));
                break;
            case 'A':
                ok = ArcTo(at, args, point(5));
                break;
            case 'Z':
                m_builder->Close();
                // Relative commands after a close start from the subpath's first point.
                m_current = m_subpathStart;
                break;
        }
        // For a move's further pairs this records 'L', because `drawing` was switched before the
        // call.
        m_previous = upper;
        return ok;
    }

    bool MoveTo(size_t at, Vec2 end) {
        // Each number read is finite, but relative sums can still overflow. For example, two
        // successive "m1e308 0" moves give an x of infinity.
        if (!IsFinite(end)) return Fail(at, "coordinates out of range");
        m_builder->MoveTo(end);
        // Kept so that Z can return here.
        m_subpathStart = end;
        m_current = end;
        return true;
    }

    bool LineTo(size_t at, Vec2 end) {
        if (!IsFinite(end)) return Fail(at, "coordinates out of range");
        m_builder->LineTo(end);
        m_current = end;
        return true;
    }

    bool QuadTo(size_t at, Vec2 control, Vec2 end) {
        if (!IsFinite(control) || !IsFinite(end)) return Fail(at, "coordinates out of range");
        m_builder->QuadTo(control, end);
        m_lastControl = control;
        m_current = end;
        return true;
    }

    bool CubicTo(size_t at, Vec2 c1, Vec2 c2, Vec2 end) {
        if (!IsFinite(c1) || !IsFinite(c2) || !IsFinite(end)) {
            return Fail(at, "coordinates out of range");
        }
        m_builder->CubicTo(c1, c2, end);
        m_lastControl = c2;
        m_current = end;
        return true;
    }

    // args: rx ry x-axis-rotation large-arc-flag sweep-flag, then the end point.
    bool ArcTo(size_t at, const double* args, Vec2 end) {
        if (!IsFinite(end)) return Fail(at, "coordinates out of range");
        CentreArc arc;
        // When the helper gives kNothing, nothing is drawn and the current point stays. When it
        // gives kLine, the arc is drawn as a straight line to its end.
        switch (ArcFromEndpoints(m_current, args[0], args[1], args[2], args[3] != 0.0,
                                 args[4] != 0.0, end, &arc)) {
            case ArcShape::kNothing:
                return true;
            case ArcShape::kLine:
                return LineTo(at, end);
            case ArcShape::kArc:
                break;
        }
        std::vector<Segment> pieces;
        AppendArcCubics(arc, m_arcTolerance, &pieces);
        // The first piece was counted with the command.
        if (!Spend(at, pieces.size() - 1)) return false;
        for (size_t k = 0; k < pieces.size(); ++k) {
            const Segment& s = pieces[k];
            // The last piece ends exactly where the command says.
            if (!CubicTo(at, s.c1, s.c2, k + 1 == pieces.size() ? end : s.to)) return false;
        }
        return true;
    }

    // Takes `count` pieces from the budget.
    bool Spend(size_t at, size_t count) {
        // Nothing is added when the request is refused. With a limit of 10 and 9 used, one more
        // piece brings the count to 10, and the next fails.
        if (m_budget->used + count > m_budget->limit) {
            return Fail(at, "more than " + std::to_string(m_budget->limit) + " segments");
        }
        m_budget->used += count;
        return true;
    }

    void SkipSpace() {
        while (m_pos < m_data.size() && IsSvgSpace(m_data[m_pos])) ++m_pos;
    }

    // Skips whitespace with at most one comma in it; says whether there was a comma.
    bool SkipSeparator() {
        // Allows "1 , 2" but only one comma; a second comma is left for the caller's check.
        SkipSpace();
        if (m_pos >= m_data.size() || m_data[m_pos] != ',') return false;
        ++m_pos;
        SkipSpace();
        return true;
    }

    // Callers return false at once, so the recorded error is always the first one.
    bool Fail(size_t at, std::string message) {
        m_error->offset = at;
        m_error->message = std::move(message);
        return false;
    }

    std::string_view m_data;
    OutlineBuilder* m_builder;
    SvgSegmentBudget* m_budget;
    double m_arcTolerance;
    SvgPathError* m_error;
    size_t m_pos = 0;
    Vec2 m_current;
    Vec2 m_subpathStart;
    // Meaningful only when m_previous names a curve of the kind that reads it.
    Vec2 m_lastControl;
    // Zero before the first segment, which is neither curve kind.
    char m_previous = 0;
};

}  // namespace

std::string DescribeCharacter(std::string_view text, size_t pos, const char* atEnd) {
    if (pos >= text.size()) return atEnd;
    const unsigned char c = static_cast<unsigned char>(text[pos]);
    char shown[32];
    // Printable ASCII other than space is shown quoted. Space, tab and other bytes are shown in
    // hex, e.g. "byte 0x20".
    if (c > ' ' && c < 0x7f) {
        std::snprintf(shown, sizeof shown, "'%c'", c);
    } else {
        std::snprintf(shown, sizeof shown, "byte 0x%02X", c);
    }
    return shown;
}

// Examples: "abc" gives kNone with end at pos, "-" gives kMalformed with end one past pos, and
// "1.5.5" stops at the second dot. That stop is what lets ".5.5" be read as two numbers.
SvgNumber ScanSvgNumber(std::string_view text, size_t pos) {
    SvgNumber result;
    result.end = pos;
    const size_t n = text.size();
    size_t p = pos;
    if (p < n && (text[p] == '+' || text[p] == '-')) ++p;
    size_t digits = 0;
    while (p < n && IsDigit(text[p])) ++p, ++digits;
    if (p < n && text[p] == '.') {
        // "1." is a number; a lone "." is not.
        size_t q = p + 1;
        size_t fraction = 0;
        while (q < n && IsDigit(text[q])) ++q, ++fraction;
        p = q;
        digits += fraction;
    }
    if (digits == 0) {
        // Only a sign or a dot was consumed, as in "+", "-." or ".", so the token is malformed.
        // When nothing was consumed, the result stays kNone.
        if (p > pos) {
            result.status = SvgNumber::kMalformed;
            result.end = p;
        }
        return result;
    }
    if (p < n && (text[p] == 'e' || text[p] == 'E')) {
        size_t q = p + 1;
        if (q < n && (text[q] == '+' || text[q] == '-')) ++q;
        // An 'e' must be followed by exponent digits, so a unit written right after a number, as
        // in "2em", is refused as malformed.
        if (q >= n || !IsDigit(text[q])) {
            result.status = SvgNumber::kMalformed;
            result.end = q;
            return result;
        }
        while (q < n && IsDigit(text[q])) ++q;
        p = q;
    }
    result.end = p;
    // The token has been checked against the grammar; strtod (in the "C" locale the tools run
    // in) converts it, rounding correctly, with a tiny value going to zero or a denormal.
    const std::string token(text.substr(pos, p - pos));
    const double value = std::strtod(token.c_str(), nullptr);
    // strtod gives infinity for values too large for a double, as with "1e999".
    if (!std::isfinite(value)) {
        result.status = SvgNumber::kOutOfRange;
        return result;
    }
    result.status = SvgNumber::kNumber;
    result.value = value;
    return result;
}

bool ReadSvgPathData(std::string_view data, OutlineBuilder* builder, SvgSegmentBudget* budget,
                     SvgPathError* error, double arcTolerance) {
    // A fresh reader starts with every position at its default, while the budget keeps what
    // earlier calls used.
    return PathReader(data, builder, budget, arcTolerance, error).Read();
}
