// Real frames of the program, drawn by its own objects on the offscreen device and read back,
// for the readback tests of each OpenGL driver: the fixture that runs the program as it starts,
// and the comparison of the distance-field panel with its CPU reference.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "app/Main.h"
#include "tools/capture/BackBufferReadback.h"
#include "tools/imagegen/reference/DistanceFieldPass.h"

namespace gametest {

// The program's application object, with a look at each frame after it is presented.
class ProbeMain final : public Main {
public:
    // Called after the n-th frame of the run has been drawn and presented; false ends the run.
    std::function<bool(std::uint32_t n)> onFrame;

    bool Update() override {
        if (!Main::Update()) return false;
        return onFrame(++m_frame);
    }

private:
    std::uint32_t m_frame = 0;
};

// Runs the program in the build's bin folder, where image.tga and d3d9.so are, on the
// offscreen driver with unpaced presents; each run starts as the program does, whatever an
// earlier run in this process left.
class FrameReadbackTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the program from frame 1 until the last of the frames and keeps those frames.
    std::map<std::uint32_t, CapturedFrame> Capture(std::vector<std::uint32_t> frames);

private:
    char m_previous[4096] = {};
};

struct Rgb {
    int r, g, b;
};

Rgb PixelAt(const CapturedFrame& f, int x, int y);

// Under the captions or the logo.
bool InLogoOrCaptions(int x, int y);

// The shipped image.tga as the distance-field pass reads it; empty when it cannot be read.
FieldTexels ShippedField();

// How far the right panel of frame n strays from the CPU reference of the distance-field
// pass, in linear light, over the pixels compared (captions, logo and the quad's border left
// out).
struct ReferenceDifference {
    int compared = 0;
    double largest = 0.0;
};
ReferenceDifference CompareWithReference(const CapturedFrame& frame, std::uint32_t n,
                                         const FieldTexels& field);

// The frame holds 8-bit sRGB: half a step near white is 0.0045 of linear light; the shader and
// its reference agree to within that on every driver tested.
constexpr double kReferenceTolerance = 0.02;

}  // namespace gametest
