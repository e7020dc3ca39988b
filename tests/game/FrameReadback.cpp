/*
 * Runs the real program on the offscreen driver, reads chosen frames back from its back buffer,
 * and compares the distance-field panel with a CPU reference. SetUp enters the bin folder and
 * resets the program's globals before each run. TearDown returns to the saved directory. Capture
 * reads the requested frames through ProbeMain's per-frame callback. CompareWithReference takes
 * the texels from ShippedField.
 */
#include "tests/game/FrameReadback.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/Application.h"
#include "app/OrbitInput.h"
#include "assets/DistanceFieldEncoding.h"
#include "game/Game.h"
#include "game/Magnification.h"
#include "game/PanelLayout.h"
#include "render/Render.h"
#include "tools/imagegen/reference/PreviewRenderer.h"

namespace gametest {

void FrameReadbackTest::SetUp() {
    // Saves the directory that TearDown returns to. A path longer than the buffer fails the test
    // here.
    ASSERT_NE(getcwd(m_previous, sizeof m_previous), nullptr);
    // The program reads image.tga from its current directory and loads d3d9.so beside it.
    ASSERT_EQ(chdir(DF_BIN_DIR), 0);
    setenv("DFDEMO_MODULE_DIR", DF_BIN_DIR, 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // Hundreds of frames per run: as fast as the device draws them.
    setenv("DFDEMO_UNPACED_PRESENTS", "1", 1);
    // With the counter at zero, the n-th frame drawn uses MagnificationForFrame(n), the same n
    // that ProbeMain counts.
    g_frameCount = 0;
    g_orbitYaw = 0.0f;
    g_orbitPitch = kOrbitPitchInitial;
}

void FrameReadbackTest::TearDown() {
    EXPECT_EQ(chdir(m_previous), 0);
}

std::map<std::uint32_t, CapturedFrame> FrameReadbackTest::Capture(
    std::vector<std::uint32_t> frames) {
    std::map<std::uint32_t, CapturedFrame> captured;
    ProbeMain app;
    app.onFrame = [&](std::uint32_t n) {
        if (std::find(frames.begin(), frames.end(), n) != frames.end()) {
            CapturedFrame frame;
            EXPECT_TRUE(ReadBackBuffer(g_render.m_device, &frame));
            captured[n] = std::move(frame);
        }
        // Returning false after the largest requested frame ends the run, so frames {1, 60} draw
        // exactly 60 frames.
        return n < *std::max_element(frames.begin(), frames.end());
    };
    EXPECT_EQ(RunApplication(app), 0);
    return captured;
}

Rgb PixelAt(const CapturedFrame& f, int x, int y) {
    // Row-major RGBA with four bytes per pixel. For example, (2, 1) in a 1024-wide frame starts at
    // byte (1024 + 2) × 4 = 4104.
    const std::uint8_t* p = &f.rgba[(static_cast<size_t>(y) * f.width + x) * 4];
    return {p[0], p[1], p[2]};
}

bool InLogoOrCaptions(int x, int y) {
    return y < kCaptionRows ||
           (x >= kWindowWidth - kLogoOffsetX && y >= kWindowHeight - kLogoOffsetY);
}

FieldTexels ShippedField() {
    std::FILE* file = std::fopen(DF_BIN_DIR "/image.tga", "rb");
    if (!file) return {};
    std::vector<std::uint8_t> bytes(1 << 20);
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    std::fclose(file);
    std::vector<Rgba8> texels;
    int width = 0, height = 0;
    if (!DecodeTga32(bytes, &texels, &width, &height)) return {};
    return DecodeFieldTexels(texels, width, height, kDistanceFieldSpread);
}

ReferenceDifference CompareWithReference(const CapturedFrame& frame, std::uint32_t n,
                                         const FieldTexels& field) {
    const PreviewView view = RightPanelView(MagnificationForFrame(n));
    const std::vector<double> reference =
        PanelCoverage(PreviewMode::kDistance, Outline(), field, view);
    ReferenceDifference result;
    for (int y = 0; y < view.height; ++y) {
        for (int x = 0; x < view.width; ++x) {
            const int wx = x + kRightPanelLeft;
            if (InLogoOrCaptions(wx, y)) continue;
            // Pixels whose centre lies within half a pixel of the quad's border are left
            // out: there rounding decides whether the quad covers them.
            const double margin = 0.5 / view.scale;
            const Vec2 p = view.TexelAt(x, y);
            if (p.x < margin || p.y < margin || p.x > field.width - margin ||
                p.y > field.height - margin) {
                continue;
            }
            const double c = PixelAt(frame, wx, y).r / 255.0;
            // The sRGB decoding curve, so the red channel is compared in linear light with the
            // reference coverage at y·width + x.
            const double shown = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
            ++result.compared;
            result.largest =
                std::max(result.largest, std::fabs(shown - reference[y * view.width + x]));
        }
    }
    return result;
}

}  // namespace gametest
