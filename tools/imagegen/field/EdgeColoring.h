// Which of the three distance channels each segment of an outline feeds, chosen so that the
// median of the channels keeps the outline's corners sharp.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/imagegen/geometry/Outline.h"

// A set of channels as bits: 1, 2 and 4 for the first, second and third distance channel.
using ChannelMask = uint8_t;
constexpr ChannelMask kAllChannels = 7;

// An outline with one channel set per segment: colors[c][s] belongs to contours[c][s].
struct ColoredOutline {
    Outline outline;
    std::vector<std::vector<ChannelMask>> colors;
};

// Directions meeting at a joint turn by more than this many degrees at a corner.
constexpr double kDefaultCornerDegrees = 8.0;

// True when a contour arriving in direction `in` and leaving in direction `out` turns by more
// than `cornerDegrees` there.
bool IsCorner(Vec2 in, Vec2 out, double cornerDegrees);

// Colours every segment. A contour without corners feeds all three channels from every
// segment. Otherwise the colour changes at each corner, between colours of two channels, so
// that the two segments at a corner share exactly one channel; a contour with one corner is
// cut into three runs (two-channel, all three, another two-channel), its segments split where
// it has fewer than three. The result's outline equals the input but for those splits.
ColoredOutline ColorEdges(const Outline& outline, double cornerDegrees = kDefaultCornerDegrees);
