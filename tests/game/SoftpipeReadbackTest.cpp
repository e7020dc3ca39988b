// A real frame of the program on a second OpenGL driver, Mesa's softpipe, which rasterizes and
// takes derivatives its own way: its distance-field panel is held to the CPU reference as
// closely as llvmpipe's (game_readback_test). Mesa picks its driver once per process, when the
// first context is made, so this test has a test program of its own. Softpipe takes about a
// second per frame here, so one frame is drawn: 157 (49×, the largest magnification), made
// the first of the run by setting the frame counter.
#include <stdlib.h>

#include <string>

#include "app/Application.h"
#include "game/Game.h"
#include "render/Render.h"
#include "tests/game/FrameReadback.h"

namespace gametest {
namespace {

TEST_F(FrameReadbackTest, OnSoftpipeTheDistanceFieldPanelIsWhatItsCpuReferenceDraws) {
    const FieldTexels field = ShippedField();
    ASSERT_EQ(field.width, 256);
    setenv("GALLIUM_DRIVER", "softpipe", 1);
    constexpr std::uint32_t kFrame = 157;
    g_frameCount = kFrame - 1;
    CapturedFrame frame;
    std::string renderer;
    ProbeMain app;
    app.onFrame = [&](std::uint32_t) {
        D3DADAPTER_IDENTIFIER9 identifier{};
        g_render.m_d3d->GetAdapterIdentifier(0, 0, &identifier);
        renderer = identifier.Description;
        EXPECT_TRUE(ReadBackBuffer(g_render.m_device, &frame));
        return false;
    };
    ASSERT_EQ(RunApplication(app), 0);
    ASSERT_EQ(g_frameCount, kFrame);
    ASSERT_EQ(renderer, "softpipe");
    const ReferenceDifference difference = CompareWithReference(frame, kFrame, field);
    EXPECT_GT(difference.compared, 10000);
    EXPECT_LE(difference.largest, kReferenceTolerance);
    RecordProperty("largest_difference", std::to_string(difference.largest));
}

}  // namespace
}  // namespace gametest
