// dfcapture: runs the program's own objects on the offscreen device, exactly as the program
// starts them, draws the chosen frames through Main::Update, and writes them as PNG files,
// read back from the back buffer, with an optional contact sheet; or keeps a run of frames as
// an animated WebP image. Only the chosen frames are drawn: what a frame shows follows from
// its number alone (no input reaches the window here), so the game's frame counter is set to
// the number before each, as if every frame up to it had been drawn.
//
//   dfcapture --frames 1,157,471 --out DIR [--sheet FILE]
//   dfcapture --animation FILE [--frames FIRST-LAST] [--every K] [--quality Q|lossless]
//
// image.tga is read from the current directory, as the program reads it.
#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/Main.h"
#include "game/Game.h"
#include "render/Render.h"
#include "tools/capture/AnimationWriter.h"
#include "tools/capture/BackBufferReadback.h"
#include "tools/capture/CaptureOptions.h"
#include "tools/capture/FrameSheet.h"

namespace {

// The animation shows each drawn frame for one period of a 60 Hz display, the rate the
// program's one-step-per-frame pulse is meant to be seen at.
constexpr double kDisplayHz = 60.0;

// Milliseconds from the start of the animation to the start of the frame drawn `drawn` frames
// after its first one; rounded from the exact time, so that rounding never adds up.
int AnimationTimeMs(std::uint32_t drawn) {
    return static_cast<int>(std::lround(drawn * 1000.0 / kDisplayHz));
}

// The program's application object, which also reads back the frames asked for and ends the
// run after the last of them.
class CaptureMain final : public Main {
public:
    explicit CaptureMain(const CaptureOptions& options) : m_options(options) {}

    bool Update() override {
        if (m_next >= m_options.frames.size()) return false;
        const std::uint32_t number = m_options.frames[m_next];
        g_frameCount = number - 1;
        if (!Main::Update()) return false;
        CapturedFrame frame;
        frame.number = number;
        if (!ReadBackBuffer(g_render.m_device, &frame)) {
            std::fprintf(stderr, "dfcapture: frame %u could not be read back\n", number);
            m_failed = true;
            return false;
        }
        if (!Keep(std::move(frame))) {
            m_failed = true;
            return false;
        }
        ++m_next;
        if (m_next % 100 == 0)
            std::fprintf(stderr, "dfcapture: %zu of %zu frames\n", m_next, m_options.frames.size());
        // Returning false ends the run the way a failed frame would: the window goes and
        // the program finalises.
        return m_next < m_options.frames.size();
    }

    // Writes what the run kept beyond the frames' own files: the contact sheet or the
    // animation. False with a message on standard error when that fails.
    bool Finish() {
        if (m_animation) {
            std::fprintf(stderr, "dfcapture: assembling %s\n", m_options.animationPath.c_str());
            const std::uint32_t end =
                m_options.frames.back() - m_options.frames.front() + m_options.every;
            std::string error;
            if (!m_animation->Finish(AnimationTimeMs(end), m_options.animationPath, &error)) {
                std::fprintf(stderr, "dfcapture: %s\n", error.c_str());
                return false;
            }
            std::printf("%s\n", m_options.animationPath.c_str());
        } else if (!m_options.sheetPath.empty()) {
            const CapturedFrame sheet = StackFrames(m_captured, 8, 0x202020);
            if (!WriteFramePng(sheet, m_options.sheetPath)) {
                std::fprintf(stderr, "dfcapture: cannot write %s\n", m_options.sheetPath.c_str());
                return false;
            }
            std::printf("%s\n", m_options.sheetPath.c_str());
        }
        return true;
    }

    bool AllCaptured() const { return m_next == m_options.frames.size(); }
    bool Failed() const { return m_failed; }

private:
    bool Keep(CapturedFrame frame) {
        if (!m_options.animationPath.empty()) {
            if (!m_animation)
                m_animation = std::make_unique<AnimationWriter>(frame.width, frame.height,
                                                                m_options.encoding);
            std::string error;
            const int startMs = AnimationTimeMs(frame.number - m_options.frames.front());
            if (!m_animation->Add(frame, startMs, &error)) {
                std::fprintf(stderr, "dfcapture: %s\n", error.c_str());
                return false;
            }
            return true;
        }
        const std::string path =
            m_options.outDir + "/frame-" + std::to_string(frame.number) + ".png";
        if (!WriteFramePng(frame, path)) {
            std::fprintf(stderr, "dfcapture: cannot write %s\n", path.c_str());
            return false;
        }
        std::printf("%s\n", path.c_str());
        std::fflush(stdout);
        if (!m_options.sheetPath.empty()) m_captured.push_back(std::move(frame));
        return true;
    }

    const CaptureOptions& m_options;
    size_t m_next = 0;  // index of the next frame to draw in m_options.frames
    bool m_failed = false;
    std::vector<CapturedFrame> m_captured;
    std::unique_ptr<AnimationWriter> m_animation;
};

}  // namespace

int main(int argc, char** argv) {
    CaptureOptions options;
    std::string error;
    if (!ParseCaptureOptions(std::vector<std::string>(argv + 1, argv + argc), &options, &error)) {
        std::fprintf(stderr,
                     "dfcapture: %s\n"
                     "usage: dfcapture --frames 1,157,471 --out DIR [--sheet FILE]\n"
                     "       dfcapture --animation FILE [--frames FIRST-LAST] [--every K] "
                     "[--quality Q|lossless]\n",
                     error.c_str());
        return 2;
    }
    if (!options.outDir.empty() && mkdir(options.outDir.c_str(), 0777) != 0 && errno != EEXIST) {
        std::fprintf(stderr, "dfcapture: cannot create %s\n", options.outDir.c_str());
        return 1;
    }
    // The offscreen device, whatever display there is; message boxes go to standard error.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // Frames as fast as the device draws them, not one per refresh period.
    setenv("DFDEMO_UNPACED_PRESENTS", "1", 1);

    CaptureMain app(options);
    RunApplication(app);
    if (!app.AllCaptured()) {
        if (!app.Failed())
            std::fprintf(stderr,
                         "dfcapture: the program did not start (its message boxes above say "
                         "why); no frames were drawn\n");
        return 1;
    }
    return app.Finish() ? 0 : 1;
}
