// Magnified views of the image as the demo's panels show it, next to an exact rendering of
// the outline: for looking at the generated data and for measuring it.
#pragma once

#include <cstdint>
#include <vector>

#include "game/PanelLayout.h"
#include "tools/imagegen/geometry/Outline.h"
#include "tools/imagegen/reference/DistanceFieldPass.h"

enum class PreviewMode {
    kBilinear,   // coverage, bilinearly filtered
    kAlphaTest,  // filtered coverage cut at one half
    kDistance,   // the distance-field pass (DistanceFieldCoverage)
    kExact,      // the outline itself, exact area coverage per screen pixel
};

// A panel of the window: its size, its magnification and where the fixed texel point lands
// (in the panel's own pixels, corners on whole numbers). The defaults are the left panel at
// the largest magnification.
struct PreviewView {
    int width = kPanelPlaces[0].right - kPanelPlaces[0].left;  // screen pixels
    int height = kPanelPlaces[0].bottom - kPanelPlaces[0].top;
    double scale = 49.0;  // screen pixels per texel
    Vec2 fixedTexel{kFixedTexelX, kFixedTexelY};
    Vec2 fixedScreen{kPanelPlaces[0].anchorX - kPanelPlaces[0].left,
                     kPanelPlaces[0].anchorY - kPanelPlaces[0].top};

    // The texel point under the centre of pixel (x, y).
    Vec2 TexelAt(int x, int y) const {
        return fixedTexel + (Vec2{x + 0.5, y + 0.5} - fixedScreen) * (1.0 / scale);
    }
};

// The window's right panel, the distance field, at `scale`.
constexpr int kRightPanelLeft = kPanelPlaces[2].left;
PreviewView RightPanelView(double scale);

// Coverage 0..1 per pixel of the panel, row-major from the top; pixels outside the image
// show 0.
std::vector<double> PanelCoverage(PreviewMode mode, const Outline& outline,
                                  const FieldTexels& field, const PreviewView& view);

// For each pixel of the panel, the distance in screen pixels from its centre to the outline.
std::vector<double> PanelEdgeDistance(const Outline& outline, const PreviewView& view);

// One grey panel (0 black .. 255 white), row-major from the top; outside the image a dark grey.
std::vector<uint8_t> RenderPreview(PreviewMode mode, const Outline& outline,
                                   const FieldTexels& field, const PreviewView& view);

// Panels of equal height side by side, with a grey gap of `gap` pixels between them.
std::vector<uint8_t> JoinPanels(const std::vector<std::vector<uint8_t>>& panels, int panelWidth,
                                int height, int gap, int* joinedWidth);

// Each pixel repeated factor × factor times.
std::vector<uint8_t> EnlargeNearest(const std::vector<uint8_t>& grey, int width, int height,
                                    int factor);
