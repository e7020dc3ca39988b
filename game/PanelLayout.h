// Where the window shows what: three panels side by side, each keeping one image point on its
// anchor, a caption in each panel's top left corner, and the logo in the window's lower right
// corner. The frame draws by this table; the tools that measure frames read it too.
#pragma once

// The window's client area, in pixels.
constexpr int kWindowWidth = 1024;
constexpr int kWindowHeight = 320;

// The image point (texels from the image's left and top edges) that stays on every anchor.
constexpr float kFixedTexelX = 32.0f;
constexpr float kFixedTexelY = 32.0f;

// One panel: its rectangle (right and bottom exclusive), the window point where the fixed
// image point lies, and the top left corner of its caption.
struct PanelPlace {
    int left;
    int top;
    int right;
    int bottom;
    float anchorX;
    float anchorY;
    int captionX;
    int captionY;
};

// Bilinear filtering, alpha test, distance field, from left to right.
constexpr PanelPlace kPanelPlaces[3] = {
    {0, 0, 341, 320, 170.0f, 160.0f, 4, 4},
    {341, 0, 682, 320, 512.0f, 160.0f, 345, 4},
    {682, 0, 1024, 320, 853.0f, 160.0f, 686, 4},
};

// The window rows from the top that the two caption lines may cover, with their outline and
// shadow.
constexpr int kCaptionRows = 64;

// The logo's top left corner lies this far left of and above the window's lower right corner.
constexpr int kLogoOffsetX = 448;
constexpr int kLogoOffsetY = 128;
