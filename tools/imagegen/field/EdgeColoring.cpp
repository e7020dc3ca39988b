#include "tools/imagegen/field/EdgeColoring.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// The three colours of two channels; any two share exactly one channel.
constexpr ChannelMask kPairs[3] = {3, 6, 5};

// A two-channel colour other than `current` and `avoid` (0 to avoid nothing), taken in a fixed
// order so that the output is reproducible.
ChannelMask NextPair(ChannelMask current, ChannelMask avoid) {
    for (ChannelMask pair : kPairs) {
        if (pair != current && pair != avoid) return pair;
    }
    return current;
}

// Splits the contour's segments so that there are at least three, each cut into equal thirds
// of its parameter range when there are fewer.
Contour SplitIntoThirds(const Contour& contour) {
    if (contour.size() >= 3) return contour;
    Contour split;
    for (const Segment& s : contour) {
        Segment first, rest, second, third;
        SplitSegment(s, 1.0 / 3.0, &first, &rest);
        SplitSegment(rest, 0.5, &second, &third);
        split.push_back(first);
        split.push_back(second);
        split.push_back(third);
    }
    return split;
}

}  // namespace

bool IsCorner(Vec2 in, Vec2 out, double cornerDegrees) {
    const Vec2 a = Normalized(in);
    const Vec2 b = Normalized(out);
    const double turn = std::atan2(std::fabs(Cross(a, b)), Dot(a, b));
    return turn > cornerDegrees * kPi / 180.0;
}

ColoredOutline ColorEdges(const Outline& outline, double cornerDegrees) {
    ColoredOutline result;
    for (const Contour& original : outline.contours) {
        if (original.empty()) continue;
        std::vector<size_t> corners;
        for (size_t k = 0; k < original.size(); ++k) {
            const Segment& before = original[(k + original.size() - 1) % original.size()];
            if (IsCorner(before.EndDirection(), original[k].StartDirection(), cornerDegrees)) {
                corners.push_back(k);
            }
        }
        Contour contour = original;
        std::vector<ChannelMask> colors;
        if (corners.empty()) {
            colors.assign(contour.size(), kAllChannels);
        } else if (corners.size() == 1) {
            // A teardrop: from the corner round to itself, a first run of two channels, a middle
            // run of all three and a last run of two channels, one shared with the first.
            contour = SplitIntoThirds(original);
            const size_t start = contour.size() == original.size() ? corners[0] : 3 * corners[0];
            const size_t n = contour.size();
            colors.resize(n);
            for (size_t i = 0; i < n; ++i) {
                // The position of segment i within the three runs, symmetric about the middle.
                const size_t third = 3 * (2 * i + 1) / (2 * n);  // 0, 1 or 2
                const ChannelMask run[3] = {kPairs[0], kAllChannels, kPairs[1]};
                colors[(start + i) % n] = run[third];
            }
        } else {
            // Change colour at every corner; the last run must also differ from the first, which
            // it meets at the first corner.
            const size_t n = contour.size();
            colors.resize(n);
            const ChannelMask first = kPairs[0];
            ChannelMask color = first;
            size_t next = 1;
            for (size_t i = 0; i < n; ++i) {
                const size_t index = (corners[0] + i) % n;
                if (next < corners.size() && corners[next] == index) {
                    color = NextPair(color, next + 1 == corners.size() ? first : 0);
                    ++next;
                }
                colors[index] = color;
            }
        }
        result.outline.contours.push_back(std::move(contour));
        result.colors.push_back(std::move(colors));
    }
    return result;
}
