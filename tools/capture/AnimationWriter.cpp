#include "tools/capture/AnimationWriter.h"

#include <webp/encode.h>
#include <webp/mux.h>

#include <vector>

#include "tools/common/FileOutput.h"

namespace {

// The encoder's own message, or a general one when it has none.
std::string EncoderError(WebPAnimEncoder* encoder, const char* what) {
    const char* message = WebPAnimEncoderGetError(encoder);
    return std::string(what) + (message && *message ? std::string(": ") + message : "");
}

}  // namespace

AnimationWriter::AnimationWriter(unsigned width, unsigned height, const AnimationEncoding& encoding)
    : m_width(width), m_height(height), m_encoding(encoding) {
    WebPAnimEncoderOptions options;
    if (width == 0 || height == 0 || !WebPAnimEncoderOptionsInit(&options)) return;
    options.anim_params.loop_count = 0;  // forever
    if (!encoding.lossless) {
        // A lossy frame after the first keeps the pixels that changed by less than a margin
        // from the frame before, so a slow change (a soft edge growing by a little each frame)
        // builds up unseen and the picture drifts away from the frames for as long as no key
        // frame follows; by default none does. A key frame at least every fourth frame holds
        // the drift to a few frames' worth.
        options.kmin = 3;
        options.kmax = 4;
    }
    m_encoder = WebPAnimEncoderNew(static_cast<int>(width), static_cast<int>(height), &options);
}

AnimationWriter::~AnimationWriter() {
    WebPAnimEncoderDelete(m_encoder);
}

bool AnimationWriter::Usable(std::string* error) const {
    if (m_encoder == nullptr) {
        *error = "the animation encoder could not be made for " + std::to_string(m_width) + " x " +
                 std::to_string(m_height);
        return false;
    }
    if (m_finished) {
        *error = "the animation is finished already";
        return false;
    }
    return true;
}

bool AnimationWriter::Add(const CapturedFrame& frame, int startMs, std::string* error) {
    if (!Usable(error)) return false;
    if (frame.width != m_width || frame.height != m_height ||
        frame.rgba.size() != static_cast<size_t>(m_width) * m_height * 4) {
        *error = "frame " + std::to_string(frame.number) + " is " + std::to_string(frame.width) +
                 " x " + std::to_string(frame.height) + ", the animation " +
                 std::to_string(m_width) + " x " + std::to_string(m_height);
        return false;
    }
    if (startMs < 0 || (m_frames > 0 && startMs < m_lastStartMs)) {
        *error = "frame " + std::to_string(frame.number) + " starts at " + std::to_string(startMs) +
                 " ms, before the frame ahead of it";
        return false;
    }

    WebPConfig config;
    WebPPicture picture;
    if (!WebPConfigInit(&config) || !WebPPictureInit(&picture)) {
        *error = "the WebP library does not match its headers";
        return false;
    }
    if (m_encoding.lossless) {
        config.lossless = 1;  // with the library's own effort settings
    } else {
        config.quality = static_cast<float>(m_encoding.quality);
    }
    picture.use_argb = 1;  // the animation encoder works on ARGB pixels
    picture.width = static_cast<int>(m_width);
    picture.height = static_cast<int>(m_height);
    if (!WebPPictureImportRGBA(&picture, frame.rgba.data(), static_cast<int>(m_width * 4))) {
        WebPPictureFree(&picture);
        *error = "out of memory importing frame " + std::to_string(frame.number);
        return false;
    }
    const bool added = WebPAnimEncoderAdd(m_encoder, &picture, startMs, &config) != 0;
    WebPPictureFree(&picture);
    if (!added) {
        *error = EncoderError(m_encoder,
                              ("cannot encode frame " + std::to_string(frame.number)).c_str());
        return false;
    }
    ++m_frames;
    m_lastStartMs = startMs;
    return true;
}

bool AnimationWriter::Finish(int endMs, const std::string& path, std::string* error) {
    if (!Usable(error)) return false;
    m_finished = true;
    if (m_frames == 0) {
        *error = "the animation has no frames";
        return false;
    }
    if (endMs <= m_lastStartMs) {
        *error = "the animation ends at " + std::to_string(endMs) +
                 " ms, not after its last frame starts (" + std::to_string(m_lastStartMs) + " ms)";
        return false;
    }
    WebPData data;
    WebPDataInit(&data);
    if (!WebPAnimEncoderAdd(m_encoder, nullptr, endMs, nullptr) ||
        !WebPAnimEncoderAssemble(m_encoder, &data)) {
        *error = EncoderError(m_encoder, "cannot assemble the animation");
        WebPDataClear(&data);
        return false;
    }
    const std::vector<uint8_t> bytes(data.bytes, data.bytes + data.size);
    WebPDataClear(&data);
    return WriteFileAtomically(path, bytes, error);
}
