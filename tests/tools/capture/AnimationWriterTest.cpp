// The animated WebP writer: frames written and decoded again with libwebp's animation decoder.
#include <gtest/gtest.h>
#include <webp/demux.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/tools/ToolTestSupport.h"
#include "tools/capture/AnimationWriter.h"

namespace {

struct DecodedFrame {
    int endMs = 0;  // the decoder's timestamp: when the frame stops showing
    std::vector<std::uint8_t> rgba;
};

struct Decoded {
    bool ok = false;
    unsigned width = 0, height = 0, loopCount = 0;
    std::vector<DecodedFrame> frames;
};

Decoded Decode(const std::string& path) {
    Decoded result;
    const std::vector<std::uint8_t> bytes = ReadBytes(path);
    WebPData data = {bytes.data(), bytes.size()};
    WebPAnimDecoderOptions options;
    if (!WebPAnimDecoderOptionsInit(&options)) return result;
    options.color_mode = MODE_RGBA;
    WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
    WebPAnimInfo info;
    if (decoder == nullptr || !WebPAnimDecoderGetInfo(decoder, &info)) {
        WebPAnimDecoderDelete(decoder);
        return result;
    }
    result.width = info.canvas_width;
    result.height = info.canvas_height;
    result.loopCount = info.loop_count;
    while (WebPAnimDecoderHasMoreFrames(decoder)) {
        std::uint8_t* pixels = nullptr;
        DecodedFrame frame;
        if (!WebPAnimDecoderGetNext(decoder, &pixels, &frame.endMs)) break;
        frame.rgba.assign(pixels,
                          pixels + static_cast<size_t>(info.canvas_width) * info.canvas_height * 4);
        result.frames.push_back(std::move(frame));
    }
    result.ok = result.frames.size() == info.frame_count;
    WebPAnimDecoderDelete(decoder);
    return result;
}

// A frame whose channels all differ from each other and from frame to frame.
CapturedFrame Pattern(unsigned width, unsigned height, std::uint32_t number) {
    CapturedFrame frame;
    frame.number = number;
    frame.width = width;
    frame.height = height;
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x) {
            frame.rgba.push_back(static_cast<std::uint8_t>(x * 10 + number * 7));
            frame.rgba.push_back(static_cast<std::uint8_t>(y * 15));
            frame.rgba.push_back(static_cast<std::uint8_t>((x + y) * 5 + number * 40));
            frame.rgba.push_back(255);
        }
    return frame;
}

TEST(AnimationWriter, LosslessFramesComeBackExactlyAtTheirTimes) {
    ScratchDir dir;
    const std::string path = dir.File("a.webp");
    const int starts[] = {0, 17, 50};
    AnimationWriter writer(24, 16, AnimationEncoding{});
    std::string error;
    for (std::uint32_t i = 0; i < 3; ++i)
        ASSERT_TRUE(writer.Add(Pattern(24, 16, i + 1), starts[i], &error)) << error;
    ASSERT_TRUE(writer.Finish(117, path, &error)) << error;

    const Decoded decoded = Decode(path);
    ASSERT_TRUE(decoded.ok);
    EXPECT_EQ(decoded.width, 24u);
    EXPECT_EQ(decoded.height, 16u);
    EXPECT_EQ(decoded.loopCount, 0u);  // forever
    ASSERT_EQ(decoded.frames.size(), 3u);
    const int ends[] = {17, 50, 117};
    for (std::uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(decoded.frames[i].endMs, ends[i]) << "frame " << i;
        EXPECT_TRUE(decoded.frames[i].rgba == Pattern(24, 16, i + 1).rgba) << "frame " << i;
    }
}

// A soft edge that brightens by two levels a frame changes each pixel by less than the margin
// within which a lossy frame keeps the pixels of the one before, while a moving bar beside it
// makes every frame new; the decoded frames must still follow the frames given.
TEST(AnimationWriter, LossyFramesFollowASlowChange) {
    ScratchDir dir;
    const std::string path = dir.File("b.webp");
    constexpr unsigned kWidth = 64, kHeight = 32, kFrames = 40;
    std::vector<CapturedFrame> frames;
    for (unsigned n = 0; n < kFrames; ++n) {
        CapturedFrame frame;
        frame.number = n + 1;
        frame.width = kWidth;
        frame.height = kHeight;
        for (unsigned y = 0; y < kHeight; ++y)
            for (unsigned x = 0; x < kWidth; ++x) {
                // Left: a bar that moves by a whole step each frame; right: the soft edge.
                const bool bar = x < kWidth / 2 && (x + n * 3) % 16 < 8;
                const auto level = static_cast<std::uint8_t>(bar ? 0 : 40 + x * 2 + n * 2);
                frame.rgba.insert(frame.rgba.end(), {level, level, level, 255});
            }
        frames.push_back(std::move(frame));
    }
    AnimationWriter writer(kWidth, kHeight, AnimationEncoding{false, 75});
    std::string error;
    for (unsigned n = 0; n < kFrames; ++n)
        ASSERT_TRUE(writer.Add(frames[n], static_cast<int>(n * 33), &error)) << error;
    ASSERT_TRUE(writer.Finish(kFrames * 33, path, &error)) << error;

    // The encoder may show a frame longer in place of the next when it finds them alike, so
    // each frame given is compared with what shows at its start time.
    const Decoded decoded = Decode(path);
    ASSERT_TRUE(decoded.ok);
    ASSERT_FALSE(decoded.frames.empty());
    EXPECT_EQ(decoded.frames.back().endMs, static_cast<int>(kFrames * 33));
    size_t shown = 0;
    for (unsigned n = 0; n < kFrames; ++n) {
        while (decoded.frames[shown].endMs <= static_cast<int>(n * 33)) ++shown;
        double sum = 0;
        for (size_t i = 0; i < frames[n].rgba.size(); ++i)
            if (i % 4 != 3) sum += std::abs(decoded.frames[shown].rgba[i] - frames[n].rgba[i]);
        // Measured: below 4 levels with a key frame at least every fourth frame; without, the
        // edge stays where it was and the error grows by about one level a frame, to 39.
        EXPECT_LT(sum / (kWidth * kHeight * 3), 8.0) << "frame " << n;
    }
}

TEST(AnimationWriter, RefusesWhatItCannotWriteAndLeavesNoFile) {
    ScratchDir dir;
    const std::string path = dir.File("c.webp");
    std::string error;
    {
        AnimationWriter writer(24, 16, AnimationEncoding{});
        EXPECT_FALSE(writer.Add(Pattern(16, 24, 1), 0, &error));
        EXPECT_NE(error.find("16 x 24"), std::string::npos) << error;
        EXPECT_FALSE(writer.Finish(100, path, &error));
        EXPECT_NE(error.find("no frames"), std::string::npos) << error;
        EXPECT_FALSE(writer.Add(Pattern(24, 16, 1), 0, &error)) << "a frame after Finish";
    }
    {
        AnimationWriter writer(24, 16, AnimationEncoding{});
        ASSERT_TRUE(writer.Add(Pattern(24, 16, 1), 50, &error)) << error;
        EXPECT_FALSE(writer.Add(Pattern(24, 16, 2), 49, &error));
        EXPECT_NE(error.find("before the frame ahead"), std::string::npos) << error;
        EXPECT_FALSE(writer.Finish(50, path, &error));
        EXPECT_NE(error.find("not after its last frame"), std::string::npos) << error;
    }
    {
        AnimationWriter writer(24, 16, AnimationEncoding{});
        ASSERT_TRUE(writer.Add(Pattern(24, 16, 1), 0, &error)) << error;
        EXPECT_FALSE(writer.Finish(100, dir.File("absent/c.webp"), &error));
        EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
    }
    EXPECT_FALSE(FileExists(path));
}

}  // namespace
