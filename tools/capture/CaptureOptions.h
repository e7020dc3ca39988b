// The command line of the capture tool.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/capture/AnimationWriter.h"

// One whole pulse of the magnification, sin(n × 0.01) × 24 + 25: 2π / 0.01 ≈ 628 frames.
constexpr std::uint32_t kPulseFrames = 628;

struct CaptureOptions {
    std::vector<std::uint32_t> frames;  // to read back: ascending, without repeats, each at least 1
    std::string outDir;                 // PNG files, one per frame
    std::string sheetPath;              // empty: no contact sheet
    std::string animationPath;          // not empty: the frames go into this animation instead
    std::uint32_t every = 1;            // animation: each frame kept stands for this many drawn
    AnimationEncoding encoding;         // animation: how its frames are compressed
};

// Parses either
//   --frames 1,157,471 --out DIR [--sheet FILE]
// or
//   --animation FILE [--frames FIRST-LAST] [--every K] [--quality Q|lossless]
// where the animation keeps every K-th frame from FIRST on up to LAST, lossless or lossy at
// quality Q (defaults: one whole pulse from frame 1, every second frame, lossless). False with
// a message in error for anything else.
bool ParseCaptureOptions(const std::vector<std::string>& args, CaptureOptions* options,
                         std::string* error);
