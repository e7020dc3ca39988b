// One frame of the comparison: three panels at a common, pulsing magnification, their
// captions, and the logo.
#include <cstdint>

#include "game/Game.h"
#include "game/GameTexts.h"
#include "game/Magnification.h"
#include "game/Matrices.h"
#include "game/PanelLayout.h"
#include "game/TexturedQuad.h"
#include "render/EffectPasses.h"
#include "render/Render.h"

std::uint32_t g_frameCount = 0;

namespace {

// How each panel of the layout draws: its pass and its caption's colour.
struct PanelStyle {
    UINT pass;
    D3DCOLOR captionColor;
};

constexpr PanelStyle kPanelStyles[3] = {
    {PASS_BILINEAR, 0xFF80E080},
    {PASS_ALPHA_TEST, 0xFF80E080},
    {PASS_DISTANCE_FIELD, 0xFFE06060},
};

// Each caption is drawn six times: a soft shadow, a one-pixel black outline, the lettering.
struct CaptionCopy {
    LONG dx;
    LONG dy;
    D3DCOLOR color;  // 0 for the panel's own colour
};

constexpr CaptionCopy kCaptionCopies[6] = {
    {+2, +2, 0x40000000}, {-1, 0, 0xFF000000}, {+1, 0, 0xFF000000},
    {0, -1, 0xFF000000},  {0, +1, 0xFF000000}, {0, 0, 0},
};

constexpr D3DCOLOR kClearColor = 0xFF404040;

}  // namespace

bool Game::Draw() {
    IDirect3DDevice9* device = g_render.m_device;
    ID3DXEffect* effect = g_render.m_effect;
    UINT passes = 0;

    device->BeginScene();
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    effect->SetTechnique("TStandard");
    effect->Begin(&passes, D3DXFX_DONOTSAVESTATE);
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    device->SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);

    SetupMatrices();
    UnbindTextures();

    // Binding the back buffer also makes the viewport the whole of it, which the quads rely
    // on; the swap chain keeps the surface, so the reference fetching added goes at once.
    IDirect3DSurface9* backBuffer = nullptr;
    device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer);
    device->SetRenderTarget(0, backBuffer);
    if (backBuffer) backBuffer->Release();
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kClearColor, 1.0f, 0);
    device->SetVertexDeclaration(m_vertexDecl);

    ++g_frameCount;
    const float s = MagnificationForFrame(g_frameCount);

    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device->SetRenderState(D3DRS_SCISSORTESTENABLE, TRUE);
    effect->SetFloat(effect->GetParameterByName(nullptr, "gScale"), s + 8.0f);

    // The fixed image point stays on each panel's anchor.
    for (int i = 0; i < 3; ++i) {
        const PanelPlace& place = kPanelPlaces[i];
        const RECT scissor{place.left, place.top, place.right, place.bottom};
        device->SetScissorRect(&scissor);
        // Without the texture of image.tga there is nothing to draw in the panel.
        if (g_baseTexture)
            DrawTexturedQuad(g_baseTexture, place.anchorX - kFixedTexelX * s,
                             place.anchorY - kFixedTexelY * s, s, kPanelStyles[i].pass);
    }
    const RECT full{0, 0, kWindowWidth, kWindowHeight};
    device->SetScissorRect(&full);
    effect->End();

    // Without a font the captions are left out.
    if (g_font) {
        for (int i = 0; i < 3; ++i) {
            const PanelPlace& place = kPanelPlaces[i];
            for (const CaptionCopy& copy : kCaptionCopies) {
                RECT rect{place.captionX + copy.dx, place.captionY + copy.dy, kWindowWidth,
                          kWindowHeight};
                g_font->DrawTextA(nullptr, kPanelCaptions[i], -1, &rect, DT_NOCLIP,
                                  copy.color ? copy.color : kPanelStyles[i].captionColor);
            }
        }
    }

    effect->Begin(&passes, D3DXFX_DONOTSAVESTATE);
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    DrawTexturedQuad(m_logoTexture, static_cast<float>(g_screenWidth - kLogoOffsetX),
                     static_cast<float>(g_screenHeight - kLogoOffsetY), 1.0f, PASS_OVERLAY);
    effect->End();
    device->EndScene();
    return true;
}
