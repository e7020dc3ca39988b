// Captured frames as an animated WebP image that loops forever.
#pragma once

#include <string>

#include "tools/capture/FrameSheet.h"

struct WebPAnimEncoder;

// How each frame is compressed.
struct AnimationEncoding {
    // Lossless keeps every pixel, so edges show exactly as drawn; the program's flat panels
    // compress well enough that a whole pulse stays within a few megabytes.
    bool lossless = true;
    int quality = 75;  // lossy: 0 to 100, higher is better and larger
};

// Encodes frames of one size as they come, so that only the compressed frames are held, and
// writes the animation whole once the last frame has been given.
class AnimationWriter {
public:
    AnimationWriter(unsigned width, unsigned height, const AnimationEncoding& encoding);
    ~AnimationWriter();
    AnimationWriter(const AnimationWriter&) = delete;
    AnimationWriter& operator=(const AnimationWriter&) = delete;

    // Adds a frame of the writer's size, shown from startMs (milliseconds from the start of the
    // animation) until the next frame starts. Start times must not decrease. False with a
    // message in *error when the frame does not fit or cannot be encoded.
    bool Add(const CapturedFrame& frame, int startMs, std::string* error);

    // Ends the last frame at endMs, assembles the animation and writes it to path through
    // WriteFileAtomically. False with a message in *error when there is no frame, endMs does
    // not follow the last start, or assembling or writing fails. The writer takes no frames
    // afterwards.
    bool Finish(int endMs, const std::string& path, std::string* error);

private:
    // False with a message when the encoder could not be made or the animation is finished.
    bool Usable(std::string* error) const;

    unsigned m_width;
    unsigned m_height;
    AnimationEncoding m_encoding;
    WebPAnimEncoder* m_encoder = nullptr;
    int m_frames = 0;
    int m_lastStartMs = 0;
    bool m_finished = false;
};
