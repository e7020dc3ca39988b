// The panel measure on panels whose answers can be worked out: a vertical edge shown in its
// place, shifted, softened, missing or partly left out.
#include "tools/imagegen/reference/PanelMetrics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

constexpr int kSize = 40;

// A panel whose exact edge runs down the middle of column 20 (inside to its left), with the
// shown coverage of column x given by `shown`.
PanelImages VerticalEdge(const std::function<double(int x)>& shown) {
    PanelImages im;
    im.width = kSize;
    im.height = kSize;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            im.exact.push_back(x < 20 ? 1.0 : x == 20 ? 0.5 : 0.0);
            im.shown.push_back(shown(x));
            im.edgeDistance.push_back(std::fabs(x + 0.5 - 20.5));
            im.measured.push_back(1);
        }
    }
    return im;
}

TEST(PanelMetrics, EdgesShownInPlaceShiftedSoftenedOrMissing) {
    struct Case {
        const char* what;
        std::function<double(int)> shown;
        double mismatch, bandMismatch, edge, ramp;
    };
    const Case cases[] = {
        {"in place", [](int x) { return x < 20    ? 1.0
                                        : x == 20 ? 0.5
                                                  : 0.0; }, 0.0, 0.0, 0.0, 1.0},
        // Half a pixel to the right: column 20 wholly covered, the crossing half a pixel on.
        {"shifted", [](int x) { return x < 21 ? 1.0 : 0.0; }, 1.0 / 40, 1.0 / 7, 0.5, 0.0},
        // A ramp over columns 19 to 21: the crossing in place, three grey pixels per row where
        // the exact edge has one.
        {"softened", [](int x) { return x < 19   ? 1.0
                                        : x > 21 ? 0.0
                                                 : 0.75 - 0.25 * (x - 19); },
         0.0, 0.0, 0.0, 3.0},
        // No edge at all: the error is the whole row.
        {"missing", [](int) { return 1.0; }, 20.0 / 40, 4.0 / 7, 40.0, 0.0},
    };
    for (const Case& c : cases) {
        const PanelMetrics m = MeasurePanel(VerticalEdge(c.shown));
        EXPECT_EQ(m.pixels, kSize * kSize) << c.what;
        EXPECT_EQ(m.bandPixels, 7 * kSize) << c.what;  // columns 17 to 23
        EXPECT_NEAR(m.mismatch, c.mismatch, 1e-12) << c.what;
        EXPECT_NEAR(m.bandMismatch, c.bandMismatch, 1e-12) << c.what;
        EXPECT_EQ(m.crossings, kSize) << c.what;  // one per row, none along the columns
        EXPECT_NEAR(m.edgeP50, c.edge, 1e-12) << c.what;
        EXPECT_NEAR(m.edgeMax, c.edge, 1e-12) << c.what;
        EXPECT_EQ(m.ramp, c.ramp) << c.what;
    }
}

// Pixels left out count nowhere, and an edge at the end of a run of measured pixels is not
// judged: its shown counterpart may lie just outside.
TEST(PanelMetrics, PixelsLeftOutAndEdgesAtTheEndOfARun) {
    PanelImages im = VerticalEdge([](int x) { return x < 21 ? 1.0 : 0.0; });
    for (int y = 0; y < kSize / 2; ++y) {
        // The upper half's rows end at column 20, on the exact edge.
        for (int x = 21; x < kSize; ++x) im.measured[y * kSize + x] = 0;
    }
    const PanelMetrics m = MeasurePanel(im);
    EXPECT_EQ(m.pixels, kSize * kSize - (kSize / 2) * 19);
    EXPECT_EQ(m.crossings, kSize / 2);  // only those of the lower half's rows
    EXPECT_NEAR(m.edgeMax, 0.5, 1e-12);
    EXPECT_NEAR(m.mismatch, static_cast<double>(kSize) / m.pixels, 1e-12);  // column 20
}

}  // namespace
