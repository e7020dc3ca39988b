/*
 * Carries out a windowed Direct3D 9 device over one OpenGL context of an SDL window. Setters only
 * record render, sampler and texture states and mark them in dirty masks. PrepareDraw, run by
 * every DrawPrimitiveUP, pushes the marked groups to OpenGL through the m_gl state cache, rebinds
 * changed textures and samplers, and rebuilds attribute pointers when the declaration or stride
 * changed. Clear and Present change OpenGL state directly and mark what they touched, so the next
 * draw restores it. Drawing needs BeginScene first. The back buffer is an offscreen framebuffer
 * with row 0 at the top, which Present copies flipped into the window.
 */
#include "platform/d3d9/d3d9_device.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/d3d9/d3d9_direct3d.h"
#include "platform/d3d9/d3d9_gl_context.h"
#include "platform/d3d9/d3d9_present_pacer.h"
#include "platform/d3d9/d3d9_shader_source.h"
#include "platform/win32/native_window.h"

namespace d3d9gl {

namespace {

// Overlap of a and b; when they do not meet, right and bottom are pulled back to left and top, so
// the result is empty rather than inverted: a = {0, 0, 10, 10} and b = {20, 0, 30, 10} give {20,
// 0, 20, 10}.
RECT Intersect(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    return r;
}

// True for zero or negative width or height, as Intersect produces for rectangles that do not
// meet.
bool IsEmpty(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

// Sampler states such as D3DSAMP_MIPMAPLODBIAS carry a float's bits in a DWORD; memcpy
// reinterprets them without breaking aliasing rules.
float FloatFromBits(DWORD bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// The refresh rate of the display the window is on, in hertz; 0 when SDL knows none.
int DisplayRefreshRate(SDL_Window* window) {
    const int display = SDL_GetWindowDisplayIndex(window);
    SDL_DisplayMode mode{};
    // A negative display index is SDL's error value.
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate;
}

}  // namespace

// ---- Creation and teardown ------------------------------------------------------------------

HRESULT Device::Create(Direct3D9* d3d, const D3DCAPS9& caps, HWND focusWindow, DWORD behaviorFlags,
                       D3DPRESENT_PARAMETERS* parameters, Device** device) {
    if (!device || !parameters) return D3DERR_INVALIDCALL;
    *device = nullptr;
    // Exactly one vertex processing flag must be set: hardware together with software ORs to a
    // value equal to none of the three, and no flag at all gives 0, and both are refused.
    const DWORD processing =
        behaviorFlags & (D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_SOFTWARE_VERTEXPROCESSING |
                         D3DCREATE_MIXED_VERTEXPROCESSING);
    if (processing != D3DCREATE_HARDWARE_VERTEXPROCESSING &&
        processing != D3DCREATE_SOFTWARE_VERTEXPROCESSING &&
        processing != D3DCREATE_MIXED_VERTEXPROCESSING)
        return D3DERR_INVALIDCALL;

    // Defaults are filled into a copy, which is written back to the caller only once the device
    // exists, so a refused call leaves *parameters as passed.
    D3DPRESENT_PARAMETERS p = *parameters;
    HWND window = p.hDeviceWindow ? p.hDeviceWindow : focusWindow;
    SDL_Window* sdlWindow = win32::NativeWindow(window);
    if (!sdlWindow) return D3DERR_INVALIDCALL;
    if (!p.Windowed) return D3DERR_NOTAVAILABLE;  // full screen is not offered
    if (p.MultiSampleType != D3DMULTISAMPLE_NONE) return D3DERR_NOTAVAILABLE;
    // An unknown back buffer format becomes X8R8G8B8 before the format check.
    if (p.BackBufferFormat == D3DFMT_UNKNOWN) p.BackBufferFormat = D3DFMT_X8R8G8B8;
    if (p.BackBufferFormat != D3DFMT_A8R8G8B8 && p.BackBufferFormat != D3DFMT_X8R8G8B8)
        return D3DERR_NOTAVAILABLE;
    if (p.EnableAutoDepthStencil && p.AutoDepthStencilFormat != D3DFMT_D16 &&
        p.AutoDepthStencilFormat != D3DFMT_D24S8)
        return D3DERR_NOTAVAILABLE;
    // Only the zero dimension is replaced: width 800 with height 0 in a 1024 x 320 client area
    // gives 800 x 320.
    if (p.BackBufferWidth == 0 || p.BackBufferHeight == 0) {
        // A windowed device without a size takes the client area's.
        RECT client{};
        GetClientRect(window, &client);
        if (p.BackBufferWidth == 0) p.BackBufferWidth = static_cast<UINT>(client.right);
        if (p.BackBufferHeight == 0) p.BackBufferHeight = static_cast<UINT>(client.bottom);
    }
    // A size still zero means the client area was empty; a size larger than the caps allow is
    // refused as well.
    if (p.BackBufferWidth == 0 || p.BackBufferHeight == 0 ||
        p.BackBufferWidth > caps.MaxTextureWidth || p.BackBufferHeight > caps.MaxTextureHeight)
        return D3DERR_INVALIDCALL;
    // Up to three back buffers are accepted, all served by the one surface (see GetBackBuffer).
    if (p.BackBufferCount == 0) p.BackBufferCount = 1;
    if (p.BackBufferCount > 3) return D3DERR_INVALIDCALL;

    // Nothing has been created yet, so a missing context needs no cleanup.
    SDL_GLContext context = CreateCoreContext(sdlWindow);
    if (!context) return D3DERR_NOTAVAILABLE;
    // Interval one asks the driver to wait for the vertical retrace at each present; immediate
    // does not. Present also paces itself (see PresentPacer), which holds nothing where the
    // driver waits.
    const bool immediate = p.PresentationInterval == D3DPRESENT_INTERVAL_IMMEDIATE;
    SDL_GL_SetSwapInterval(immediate ? 0 : 1);

    Device* created = new Device(d3d, caps, window, sdlWindow, context, p);
    // The environment variable is read only here, so changing it later does not affect this
    // device.
    created->m_paced =
        PresentsArePaced(p.PresentationInterval, std::getenv(kUnpacedPresentsVariable));
    // On failure the new device is given back through Release instead of being deleted, and
    // *device stays null.
    if (!created->CreateBackBuffer()) {
        created->Release();
        return D3DERR_OUTOFVIDEOMEMORY;
    }
    *parameters = p;
    *device = created;
    return D3D_OK;
}

Device::Device(Direct3D9* d3d, const D3DCAPS9& caps, HWND window, SDL_Window* sdlWindow,
               SDL_GLContext context, const D3DPRESENT_PARAMETERS& parameters)
    : m_d3d(d3d),
      m_caps(caps),
      m_window(window),
      m_sdlWindow(sdlWindow),
      m_context(context),
      m_parameters(parameters),
      m_pacer(SystemPresentClock()) {
    // The Direct3D9 object and the window are held until the destructor, which releases them in
    // reverse order.
    m_d3d->AddRef();
    win32::RetainWindow(m_window);
    // The default render states depend on whether an automatic depth buffer was asked for.
    DefaultRenderStates(m_renderStates, parameters.EnableAutoDepthStencil != FALSE);
    for (auto& sampler : m_samplerStates) DefaultSamplerStates(sampler);

    // Every OpenGL call below needs this device's context to be current.
    MakeCurrent();
    m_gl.Invalidate();
    // Dithering would make blended results depend on the pixel's position.
    glDisable(GL_DITHER);
    glFrontFace(GL_CCW);  // see DecodeCullMode
    // Byte alignment lets rows of any width be read and written without padding, which
    // GetRenderTargetData relies on.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // One vertex array object stays bound for the device's life, so the attribute setup done in
    // PrepareDraw is kept in it.
    glGenVertexArrays(1, &m_vertexArray);
    glBindVertexArray(m_vertexArray);
    // The single stream buffer that DrawPrimitiveUP refills on every draw.
    glGenBuffers(1, &m_vertexBuffer);
    // One sampler object per texture unit, bound once here; ApplySampler later changes only their
    // parameters.
    glGenSamplers(kTextureUnitCount, m_samplers);
    for (int unit = 0; unit < kTextureUnitCount; ++unit) glBindSampler(unit, m_samplers[unit]);
    // Sets the low kTextureUnitCount bits, one per unit, so the first PrepareDraw applies every
    // unit's default sampler states.
    m_dirtySamplers = (1u << kTextureUnitCount) - 1;
    // ApplySampler sets anisotropy only when one of these extensions exists.
    m_anisotropy = epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
                   epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic");
}

bool Device::CreateBackBuffer() {
    // Without an automatic depth buffer, the surface is created with D3DFMT_UNKNOWN as its depth
    // format.
    m_backBuffer = Surface::CreateBackBuffer(
        this, m_parameters.BackBufferWidth, m_parameters.BackBufferHeight,
        m_parameters.BackBufferFormat,
        m_parameters.EnableAutoDepthStencil ? m_parameters.AutoDepthStencilFormat : D3DFMT_UNKNOWN);
    if (!m_backBuffer) return false;
    // The render target starts as the back buffer, with viewport and scissor covering all of it
    // and every state group dirty for the first draw.
    m_renderTarget = m_backBuffer;
    m_viewport = {0, 0, m_parameters.BackBufferWidth, m_parameters.BackBufferHeight, 0.0f, 1.0f};
    m_scissor = {0, 0, static_cast<LONG>(m_parameters.BackBufferWidth),
                 static_cast<LONG>(m_parameters.BackBufferHeight)};
    m_dirty = kDirtyAll;
    return true;
}

void Device::OnLastPublicReference() {
    // Nobody holds the device or anything made on it any more: its bindings go, and with them
    // the objects only they kept. Each of those holds the device (privately) until it has
    // given back its OpenGL objects, so the device itself goes with the last of them.
    MakeCurrent();
    // The context is made current first because dropping a binding may be what frees an object and
    // its OpenGL names.
    for (auto& texture : m_textures) texture.reset();
    m_declaration.reset();
    m_program.reset();
}

Device::~Device() {
    // Current for the deletions below; the context itself goes only after every object made in it.
    MakeCurrent();
    // The back buffer belongs to the device and is destroyed with it rather than released.
    if (m_backBuffer) m_backBuffer->DestroyOwned();
    glDeleteSamplers(kTextureUnitCount, m_samplers);
    glDeleteBuffers(1, &m_vertexBuffer);
    glDeleteVertexArrays(1, &m_vertexArray);
    DeleteContext(m_context);
    win32::ReleaseWindow(m_window);
    m_d3d->Release();
}

HRESULT Device::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    // IUnknown and IDirect3DDevice9 yield the same pointer; the returned interface carries a new
    // reference.
    if (iid == IID_IUnknown || iid == IID_IDirect3DDevice9)
        *object = static_cast<IDirect3DDevice9*>(this);
    else if (iid == IID_IDirect3DDevice9Gl)
        *object = static_cast<IDirect3DDevice9Gl*>(this);
    else
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

// Methods that issue OpenGL calls start here, so the calls reach this device's context whatever
// was current before.
void Device::MakeCurrent() {
    d3d9gl::MakeCurrent(m_sdlWindow, m_context);
}

HRESULT Device::GetDirect3D(IDirect3D9** d3d) {
    if (!d3d) return D3DERR_INVALIDCALL;
    // A new reference for the caller, as COM getters return.
    m_d3d->AddRef();
    *d3d = m_d3d;
    return D3D_OK;
}

HRESULT Device::GetDeviceCaps(D3DCAPS9* caps) {
    if (!caps) return D3DERR_INVALIDCALL;
    *caps = m_caps;
    return D3D_OK;
}

// ---- Resources ------------------------------------------------------------------------------

HRESULT Device::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                              D3DPOOL pool, IDirect3DTexture9** texture, HANDLE* shared) {
    if (!texture) return D3DERR_INVALIDCALL;
    *texture = nullptr;
    // Shared handles are not supported.
    if (shared) return D3DERR_INVALIDCALL;
    Texture* created = nullptr;
    HRESULT hr = Texture::Create(this, width, height, levels, usage, format, pool, &created);
    if (SUCCEEDED(hr)) *texture = created;
    return hr;
}

HRESULT Device::CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
                                            IDirect3DSurface9** surface, HANDLE* shared) {
    if (!surface) return D3DERR_INVALIDCALL;
    *surface = nullptr;
    // Only system-memory surfaces are made, the kind GetRenderTargetData copies into.
    if (shared || pool != D3DPOOL_SYSTEMMEM) return D3DERR_INVALIDCALL;
    Surface* created = nullptr;
    HRESULT hr = Surface::CreateSystemMemory(this, width, height, format, &created);
    if (SUCCEEDED(hr)) *surface = created;
    return hr;
}

HRESULT Device::CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements,
                                        IDirect3DVertexDeclaration9** declaration) {
    if (!declaration) return D3DERR_INVALIDCALL;
    *declaration = nullptr;
    VertexDeclaration* created = nullptr;
    HRESULT hr = VertexDeclaration::Create(this, elements, &created);
    if (SUCCEEDED(hr)) *declaration = created;
    return hr;
}

HRESULT Device::CreateShaderProgram(LPCSTR vertexSource, LPCSTR fragmentSource,
                                    IDirect3DShaderProgram9Gl** program, IDirect3DText9Gl** log) {
    // *log is set only when creation fails with non-empty text; the caller then owns it.
    if (log) *log = nullptr;
    if (!program) return D3DERR_INVALIDCALL;
    *program = nullptr;
    if (!vertexSource || !fragmentSource) return D3DERR_INVALIDCALL;
    MakeCurrent();
    ShaderProgram* created = nullptr;
    std::string text;
    HRESULT hr = ShaderProgram::Create(this, vertexSource, fragmentSource, &created, &text);
    if (FAILED(hr)) {
        if (log && !text.empty()) *log = Text::Create(std::move(text));
        return hr;
    }
    *program = created;
    return D3D_OK;
}

// ---- Targets --------------------------------------------------------------------------------

HRESULT Device::GetBackBuffer(UINT swapChain, UINT index, D3DBACKBUFFER_TYPE type,
                              IDirect3DSurface9** surface) {
    if (!surface) return D3DERR_INVALIDCALL;
    *surface = nullptr;
    // Every back buffer of the chain is the one surface presented.
    if (swapChain != 0 || index >= m_parameters.BackBufferCount || type != D3DBACKBUFFER_TYPE_MONO)
        return D3DERR_INVALIDCALL;
    // The caller receives a reference and must release it.
    m_backBuffer->AddRef();
    *surface = m_backBuffer;
    return D3D_OK;
}

HRESULT Device::GetRenderTarget(DWORD index, IDirect3DSurface9** surface) {
    if (!surface) return D3DERR_INVALIDCALL;
    *surface = nullptr;
    // Only target 0 exists; other indices report D3DERR_NOTFOUND.
    if (index != 0) return D3DERR_NOTFOUND;
    m_renderTarget->AddRef();
    *surface = m_renderTarget;
    return D3D_OK;
}

HRESULT Device::SetRenderTarget(DWORD index, IDirect3DSurface9* surface) {
    if (index >= 4) return D3DERR_INVALIDCALL;
    // Targets 1 to 3 may only be unbound; indices 4 and up are refused.
    if (index > 0) return surface ? D3DERR_INVALIDCALL : D3D_OK;  // one target at a time
    auto* target = static_cast<Surface*>(surface);
    // Target 0 cannot be unbound, and only render targets made on this device are accepted.
    if (!target || !target->IsRenderTarget() || target->OwnerDevice() != this)
        return D3DERR_INVALIDCALL;
    m_renderTarget = target;
    // Binding target 0 makes the viewport the whole target.
    m_viewport = {0, 0, target->Width(), target->Height(), 0.0f, 1.0f};
    m_scissor = {0, 0, static_cast<LONG>(target->Width()), static_cast<LONG>(target->Height())};
    // The scissor is reset too, and all three are applied by the next PrepareDraw.
    m_dirty |= kDirtyTarget | kDirtyViewport | kDirtyScissor;
    return D3D_OK;
}

HRESULT Device::GetRenderTargetData(IDirect3DSurface9* renderTarget,
                                    IDirect3DSurface9* destination) {
    auto* source = static_cast<Surface*>(renderTarget);
    auto* target = static_cast<Surface*>(destination);
    if (!source || !target || !source->IsRenderTarget() || !target->IsSystemMemory() ||
        source->OwnerDevice() != this || target->OwnerDevice() != this)
        return D3DERR_INVALIDCALL;
    // Copies need equal sizes and formats, since the pixels are read straight into the
    // destination's bytes.
    if (source->Width() != target->Width() || source->Height() != target->Height() ||
        target->Format() != source->Format())
        return D3DERR_INVALIDCALL;
    MakeCurrent();
    // Render targets keep row 0 at the top, so the rows come back in Direct3D's order.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source->Framebuffer());
    // Four bytes per pixel in blue, green, red, alpha order, the memory layout of A8R8G8B8 and
    // X8R8G8B8; rows are unpadded because of the pack alignment set at creation.
    glReadPixels(0, 0, static_cast<GLsizei>(source->Width()),
                 static_cast<GLsizei>(source->Height()), GL_BGRA, GL_UNSIGNED_BYTE,
                 target->Bytes());
    // Any OpenGL error from the read is reported as an invalid call.
    return glGetError() == GL_NO_ERROR ? D3D_OK : D3DERR_INVALIDCALL;
}

void Device::BindTarget() {
    // Goes through the m_gl cache, like the other state changes here.
    m_gl.DrawFramebuffer(m_renderTarget->Framebuffer());
}

// ---- States ---------------------------------------------------------------------------------

HRESULT Device::SetViewport(const D3DVIEWPORT9* viewport) {
    if (!viewport) return D3DERR_INVALIDCALL;
    const UINT w = m_renderTarget->Width(), h = m_renderTarget->Height();
    // The viewport must have a size and lie inside the current target; comparing with w - X avoids
    // overflowing X + Width: on a 1024-wide target, X = 1000 allows a Width of at most 24.
    if (viewport->X >= w || viewport->Y >= h || viewport->Width == 0 || viewport->Height == 0 ||
        viewport->Width > w - viewport->X || viewport->Height > h - viewport->Y)
        return D3DERR_INVALIDCALL;
    m_viewport = *viewport;
    m_dirty |= kDirtyViewport;
    return D3D_OK;
}

HRESULT Device::GetViewport(D3DVIEWPORT9* viewport) {
    if (!viewport) return D3DERR_INVALIDCALL;
    *viewport = m_viewport;
    return D3D_OK;
}

HRESULT Device::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
    if (state >= kD3DRenderStateCount) return D3DERR_INVALIDCALL;
    // An unchanged value marks nothing dirty, so repeated sets cost no OpenGL work.
    if (m_renderStates[state] == value) return D3D_OK;
    m_renderStates[state] = value;
    // DirtyGroupOf maps the state to the group that PrepareDraw reapplies as a whole.
    m_dirty |= DirtyGroupOf(state);
    return D3D_OK;
}

HRESULT Device::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) {
    if (!value || state >= kD3DRenderStateCount) return D3DERR_INVALIDCALL;
    *value = m_renderStates[state];
    return D3D_OK;
}

int Device::SlotOf(DWORD sampler) {
    // The displacement map sampler gets the slot after the texture units; its states and texture
    // are stored but never marked dirty, so they reach no OpenGL unit.
    if (sampler == D3DDMAPSAMPLER) return kTextureUnitCount;
    // A negative slot from TextureUnitOf makes the callers refuse the sampler.
    return TextureUnitOf(sampler);
}

HRESULT Device::SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) {
    const int slot = SlotOf(sampler);
    // State type 0 is not a sampler state.
    if (slot < 0 || type == 0 || type >= kD3DSamplerStateCount) return D3DERR_INVALIDCALL;
    if (m_samplerStates[slot][type] == value) return D3D_OK;
    m_samplerStates[slot][type] = value;
    if (slot < kTextureUnitCount) m_dirtySamplers |= 1u << slot;
    return D3D_OK;
}

HRESULT Device::GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* value) {
    const int slot = SlotOf(sampler);
    if (!value || slot < 0 || type == 0 || type >= kD3DSamplerStateCount) return D3DERR_INVALIDCALL;
    *value = m_samplerStates[slot][type];
    return D3D_OK;
}

HRESULT Device::SetScissorRect(const RECT* rect) {
    if (!rect) return D3DERR_INVALIDCALL;
    // Stored as given; ApplyScissor and Clear clip it to the target and the viewport.
    m_scissor = *rect;
    m_dirty |= kDirtyScissor;
    return D3D_OK;
}

HRESULT Device::GetScissorRect(RECT* rect) {
    if (!rect) return D3DERR_INVALIDCALL;
    *rect = m_scissor;
    return D3D_OK;
}

HRESULT Device::SetTexture(DWORD sampler, IDirect3DBaseTexture9* texture) {
    const int slot = SlotOf(sampler);
    if (slot < 0) return D3DERR_INVALIDCALL;
    // The interface is taken as this device's Texture; its owner is checked before it is bound.
    auto* ours = static_cast<Texture*>(static_cast<IDirect3DTexture9*>(texture));
    if (ours && ours->OwnerDevice() != this) return D3DERR_INVALIDCALL;
    if (m_textures[slot].get() == ours) return D3D_OK;
    // The slot's holder keeps the texture alive while it is bound; OnLastPublicReference empties
    // these slots.
    m_textures[slot].set(ours);
    if (slot < kTextureUnitCount) m_dirtyTextures |= 1u << slot;
    return D3D_OK;
}

HRESULT Device::GetTexture(DWORD sampler, IDirect3DBaseTexture9** texture) {
    const int slot = SlotOf(sampler);
    if (!texture || slot < 0) return D3DERR_INVALIDCALL;
    Texture* bound = m_textures[slot].get();
    if (bound) bound->AddRef();
    *texture = bound;
    return D3D_OK;
}

HRESULT Device::SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration) {
    auto* ours = static_cast<VertexDeclaration*>(declaration);
    if (ours && ours->OwnerDevice() != this) return D3DERR_INVALIDCALL;
    // No dirty bit is set: PrepareDraw compares the bound declaration with the one its attribute
    // pointers were built for.
    m_declaration.set(ours);
    return D3D_OK;
}

HRESULT Device::GetVertexDeclaration(IDirect3DVertexDeclaration9** declaration) {
    if (!declaration) return D3DERR_INVALIDCALL;
    VertexDeclaration* bound = m_declaration.get();
    if (bound) bound->AddRef();
    *declaration = bound;
    return D3D_OK;
}

HRESULT Device::SetShaderProgram(IDirect3DShaderProgram9Gl* program) {
    auto* ours = static_cast<ShaderProgram*>(program);
    if (ours && ours->OwnerDevice() != this) return D3DERR_INVALIDCALL;
    m_program.set(ours);
    return D3D_OK;
}

HRESULT Device::GetShaderProgram(IDirect3DShaderProgram9Gl** program) {
    if (!program) return D3DERR_INVALIDCALL;
    ShaderProgram* bound = m_program.get();
    if (bound) bound->AddRef();
    *program = bound;
    return D3D_OK;
}

HRESULT Device::SetUniform(IDirect3DShaderProgram9Gl* program, INT location, GlUniformType type,
                           const void* values, UINT count) {
    auto* ours = static_cast<ShaderProgram*>(program);
    // A null values pointer is allowed only with a count of 0.
    if (!ours || ours->OwnerDevice() != this || (!values && count)) return D3DERR_INVALIDCALL;
    // Location -1, OpenGL's answer for an unknown or unused uniform, and a count of 0 both succeed
    // without touching the program.
    if (location < 0 || count == 0) return D3D_OK;
    MakeCurrent();
    // Uniforms are written to the program in use, so it is made current through the cache;
    // PrepareDraw selects the bound program again before drawing.
    m_gl.UseProgram(ours->Name());
    const auto n = static_cast<GLsizei>(count);
    const auto* f = static_cast<const GLfloat*>(values);
    switch (type) {
        case kGlUniformFloat1:
            glUniform1fv(location, n, f);
            break;
        case kGlUniformFloat2:
            glUniform2fv(location, n, f);
            break;
        case kGlUniformFloat3:
            glUniform3fv(location, n, f);
            break;
        case kGlUniformFloat4:
            glUniform4fv(location, n, f);
            break;
        // Direct3D's matrices are stored row by row for row vectors (v × M). Handed over
        // transposed, GLSL's v * M computes the same product.
        case kGlUniformMatrix4:
            glUniformMatrix4fv(location, n, GL_TRUE, f);
            break;
        case kGlUniformInt1:
            glUniform1iv(location, n, static_cast<const GLint*>(values));
            break;
        default:
            return D3DERR_INVALIDCALL;
    }
    return D3D_OK;
}

// ---- Applying states ------------------------------------------------------------------------

void Device::ApplyBlend() {
    const DWORD* rs = m_renderStates;
    m_gl.Capability(GL_BLEND, rs[D3DRS_ALPHABLENDENABLE] != FALSE);
    // Without separate alpha blending, alpha uses the colour's factors and operation.
    const bool separate = rs[D3DRS_SEPARATEALPHABLENDENABLE] != FALSE;
    const GLenum src = DecodeBlendFactor(rs[D3DRS_SRCBLEND]);
    const GLenum dst = DecodeBlendFactor(rs[D3DRS_DESTBLEND]);
    const GLenum op = DecodeBlendOp(rs[D3DRS_BLENDOP]);
    m_gl.BlendFunc(src, dst, separate ? DecodeBlendFactor(rs[D3DRS_SRCBLENDALPHA]) : src,
                   separate ? DecodeBlendFactor(rs[D3DRS_DESTBLENDALPHA]) : dst);
    m_gl.BlendEquation(op, separate ? DecodeBlendOp(rs[D3DRS_BLENDOPALPHA]) : op);
}

void Device::ApplyDepth() {
    // Without a depth buffer OpenGL passes every fragment, as Direct3D does.
    m_gl.Capability(GL_DEPTH_TEST, m_renderStates[D3DRS_ZENABLE] != D3DZB_FALSE);
    m_gl.DepthFunc(DecodeCompareFunc(m_renderStates[D3DRS_ZFUNC]));
    m_gl.DepthMask(m_renderStates[D3DRS_ZWRITEENABLE] != FALSE);
}

void Device::ApplyRaster() {
    const CullSetting cull = DecodeCullMode(m_renderStates[D3DRS_CULLMODE]);
    m_gl.Capability(GL_CULL_FACE, cull.enable);
    // The culled face is set only while culling is on.
    if (cull.enable) m_gl.CullFace(cull.face);
    const DWORD fill = m_renderStates[D3DRS_FILLMODE];
    // Any other fill mode draws solid.
    m_gl.PolygonMode(fill == D3DFILL_POINT       ? GL_POINT
                     : fill == D3DFILL_WIREFRAME ? GL_LINE
                                                 : GL_FILL);
}

void Device::ApplyColorMask() {
    const DWORD mask = m_renderStates[D3DRS_COLORWRITEENABLE];
    // Bits 1, 2, 4 and 8 enable red, green, blue and alpha; 0x7 writes colour but keeps alpha.
    m_gl.ColorMask(mask & 1, mask & 2, mask & 4, mask & 8);
}

// Right and bottom are X + Width and Y + Height, both exclusive.
RECT Device::ViewportRect() const {
    return {static_cast<LONG>(m_viewport.X), static_cast<LONG>(m_viewport.Y),
            static_cast<LONG>(m_viewport.X + m_viewport.Width),
            static_cast<LONG>(m_viewport.Y + m_viewport.Height)};
}

void Device::ApplyScissor() {
    // Render targets keep row 0 at the top, so Direct3D's rectangle is OpenGL's box unchanged;
    // right and bottom are exclusive in both.
    const bool enable = m_renderStates[D3DRS_SCISSORTESTENABLE] != FALSE;
    m_gl.Capability(GL_SCISSOR_TEST, enable);
    // With the test off, the box is left as it was.
    if (!enable) return;
    const RECT target{0, 0, static_cast<LONG>(m_renderTarget->Width()),
                      static_cast<LONG>(m_renderTarget->Height())};
    // Clipped to the target: a scissor of {682, 0, 1100, 400} on a 1024 x 320 target gives a box
    // at 682, 0 of 342 x 320; a rectangle wholly outside gives an empty box.
    const RECT r = Intersect(m_scissor, target);
    m_gl.Scissor(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

void Device::ApplyViewport() {
    m_gl.Viewport(static_cast<GLint>(m_viewport.X), static_cast<GLint>(m_viewport.Y),
                  static_cast<GLsizei>(m_viewport.Width), static_cast<GLsizei>(m_viewport.Height));
    // Depth values map into the range MinZ to MaxZ.
    m_gl.DepthRange(m_viewport.MinZ, m_viewport.MaxZ);
}

void Device::ApplySampler(int unit) {
    const DWORD* s = m_samplerStates[unit];
    const GLuint sampler = m_samplers[unit];
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S,
                        static_cast<GLint>(DecodeAddressMode(s[D3DSAMP_ADDRESSU])));
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T,
                        static_cast<GLint>(DecodeAddressMode(s[D3DSAMP_ADDRESSV])));
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_R,
                        static_cast<GLint>(DecodeAddressMode(s[D3DSAMP_ADDRESSW])));
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER,
                        static_cast<GLint>(DecodeMagFilter(s[D3DSAMP_MAGFILTER])));
    glSamplerParameteri(
        sampler, GL_TEXTURE_MIN_FILTER,
        static_cast<GLint>(DecodeMinFilter(s[D3DSAMP_MINFILTER], s[D3DSAMP_MIPFILTER])));
    float border[4];
    ColorToFloats(s[D3DSAMP_BORDERCOLOR], border);
    glSamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR, border);
    glSamplerParameterf(sampler, GL_TEXTURE_LOD_BIAS, FloatFromBits(s[D3DSAMP_MIPMAPLODBIAS]));
    // The most detailed level a sampler may use.
    glSamplerParameterf(sampler, GL_TEXTURE_MIN_LOD, static_cast<float>(s[D3DSAMP_MAXMIPLEVEL]));
    if (m_anisotropy) {
        const bool anisotropic = s[D3DSAMP_MINFILTER] == D3DTEXF_ANISOTROPIC ||
                                 s[D3DSAMP_MAGFILTER] == D3DTEXF_ANISOTROPIC;
        // A maximum of 0 counts as 1 and anything above 16 as 16; filters other than anisotropic
        // get 1.
        const DWORD maxAnisotropy = std::max<DWORD>(1, s[D3DSAMP_MAXANISOTROPY]);
        glSamplerParameterf(
            sampler, GL_TEXTURE_MAX_ANISOTROPY_EXT,
            anisotropic ? static_cast<float>(std::min<DWORD>(maxAnisotropy, 16)) : 1.0f);
    }
}

// ---- Drawing --------------------------------------------------------------------------------

HRESULT Device::BeginScene() {
    // Scenes cannot nest; EndScene without BeginScene is refused as well.
    if (m_inScene) return D3DERR_INVALIDCALL;
    m_inScene = true;
    return D3D_OK;
}

HRESULT Device::EndScene() {
    if (!m_inScene) return D3DERR_INVALIDCALL;
    m_inScene = false;
    // Submits the queued OpenGL commands without waiting for them to finish.
    glFlush();
    return D3D_OK;
}

HRESULT Device::Clear(DWORD rectCount, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                      DWORD stencil) {
    if (rectCount && !rects) return D3DERR_INVALIDCALL;
    if (flags & ~(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) return D3DERR_INVALIDCALL;
    // Depth or stencil can only be cleared where the target has them.
    if ((flags & D3DCLEAR_ZBUFFER) && !m_renderTarget->HasDepth()) return D3DERR_INVALIDCALL;
    if ((flags & D3DCLEAR_STENCIL) && !m_renderTarget->HasStencil()) return D3DERR_INVALIDCALL;
    MakeCurrent();
    BindTarget();

    // Direct3D clears the viewport, cut by the scissor rectangle while the scissor test is
    // on, and ignores the colour and depth write masks.
    RECT region = ViewportRect();
    if (m_renderStates[D3DRS_SCISSORTESTENABLE]) region = Intersect(region, m_scissor);
    GLbitfield bits = 0;
    if (flags & D3DCLEAR_TARGET) {
        float rgba[4];
        ColorToFloats(color, rgba);
        glClearColor(rgba[0], rgba[1], rgba[2], rgba[3]);
        // Clearing sets the colour mask directly, so the colour mask group is marked to restore
        // D3DRS_COLORWRITEENABLE at the next draw.
        m_gl.ColorMask(true, true, true, true);
        m_dirty |= kDirtyColorMask;
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (flags & D3DCLEAR_ZBUFFER) {
        // The depth value is clamped to 0..1.
        glClearDepth(std::min(1.0f, std::max(0.0f, z)));
        m_gl.DepthMask(true);
        m_dirty |= kDirtyDepth;
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    if (flags & D3DCLEAR_STENCIL) {
        // Only the low 8 bits of the stencil value are used.
        glClearStencil(static_cast<GLint>(stencil & 0xFF));
        glStencilMask(0xFF);
        bits |= GL_STENCIL_BUFFER_BIT;
    }
    // With no flags, the call succeeds without clearing anything.
    if (!bits) return D3D_OK;
    // Each rectangle is cleared through the scissor box, so the test is forced on and the scissor
    // group is marked for the next draw.
    m_gl.Capability(GL_SCISSOR_TEST, true);
    m_dirty |= kDirtyScissor;
    auto clearRect = [&](const RECT& r) {
        if (IsEmpty(r)) return;
        m_gl.Scissor(r.left, r.top, r.right - r.left, r.bottom - r.top);
        glClear(bits);
    };
    // Without rectangles the whole region is cleared; otherwise each rectangle is cut to it and
    // empty results are skipped: region {0, 0, 1024, 320} with rect {1000, 300, 1100, 400} clears
    // {1000, 300, 1024, 320}.
    if (rectCount == 0) {
        clearRect(region);
    } else {
        for (DWORD i = 0; i < rectCount; ++i)
            clearRect(Intersect(region, RECT{rects[i].x1, rects[i].y1, rects[i].x2, rects[i].y2}));
    }
    return D3D_OK;
}

HRESULT Device::PrepareDraw(UINT stride) {
    // Drawing needs an open scene, a program and a declaration.
    if (!m_inScene || !m_program || !m_declaration) return D3DERR_INVALIDCALL;
    // Every element must end inside the stride: a D3DDECLTYPE_FLOAT2 at offset 12 takes 8 bytes
    // and needs a stride of at least 20.
    for (const D3DVERTEXELEMENT9& e : m_declaration.get()->Elements())
        if (static_cast<UINT>(e.Offset) + DecodeDeclType(e.Type).size > stride)
            return D3DERR_INVALIDCALL;  // an element would be read past its vertex
    MakeCurrent();
    BindTarget();
    if (m_dirty & kDirtyBlend) ApplyBlend();
    if (m_dirty & kDirtyDepth) ApplyDepth();
    if (m_dirty & kDirtyRaster) ApplyRaster();
    if (m_dirty & kDirtyColorMask) ApplyColorMask();
    if (m_dirty & kDirtyScissor) ApplyScissor();
    if (m_dirty & kDirtyViewport) ApplyViewport();
    // Cleared only after every marked group has been applied.
    m_dirty = 0;

    ShaderProgram* program = m_program.get();
    m_gl.UseProgram(program->Name());
    const PositionFixup fixup = PositionFixupFor(m_viewport.Width, m_viewport.Height);
    program->SetPositionFixup(fixup.x, fixup.y);
    // With alpha testing off, D3DCMP_ALWAYS lets every fragment pass; the reference uses the low 8
    // bits, a value from 0 to 255.
    const bool alphaTest = m_renderStates[D3DRS_ALPHATESTENABLE] != FALSE;
    program->SetAlphaTest(alphaTest ? static_cast<int>(m_renderStates[D3DRS_ALPHAFUNC])
                                    : static_cast<int>(D3DCMP_ALWAYS),
                          static_cast<float>(m_renderStates[D3DRS_ALPHAREF] & 0xFF));

    // Visits the units upward, clearing each set bit, until the mask is empty: a mask of 0b101
    // rebinds units 0 and 2.
    for (int unit = 0; m_dirtyTextures; ++unit) {
        if (!(m_dirtyTextures & (1u << unit))) continue;
        m_dirtyTextures &= ~(1u << unit);
        Texture* texture = m_textures[unit].get();
        // An empty slot unbinds the unit with name 0.
        m_gl.Texture(unit, texture ? texture->Name() : 0);
    }
    for (int unit = 0; m_dirtySamplers; ++unit) {
        if (!(m_dirtySamplers & (1u << unit))) continue;
        m_dirtySamplers &= ~(1u << unit);
        ApplySampler(unit);
    }

    const VertexDeclaration* declaration = m_declaration.get();
    // Attribute pointers are rebuilt only when the declaration or the stride has changed; every
    // semantic's location is disabled first, so attributes of the previous declaration do not stay
    // enabled.
    if (declaration != m_attributesDeclaration || stride != m_attributesStride) {
        m_gl.ArrayBuffer(m_vertexBuffer);
        for (int i = 0; i < kSemanticCount; ++i)
            glDisableVertexAttribArray(static_cast<GLuint>(SemanticAt(i).location));
        for (const D3DVERTEXELEMENT9& e : declaration->Elements()) {
            const Semantic semantic = SemanticOf(e.Usage, e.UsageIndex);
            const DeclTypeInfo type = DecodeDeclType(e.Type);
            // Elements with no known semantic location or with an unsupported type are left out.
            if (semantic.location < 0 || !type.supported) continue;
            const auto location = static_cast<GLuint>(semantic.location);
            glEnableVertexAttribArray(location);
            // With the stream buffer bound, the pointer argument is the element's byte offset into
            // it.
            glVertexAttribPointer(location, type.components, type.type, type.normalized,
                                  static_cast<GLsizei>(stride),
                                  reinterpret_cast<const void*>(static_cast<uintptr_t>(e.Offset)));
        }
        m_attributesDeclaration = declaration;
        m_attributesStride = stride;
    }
    return D3D_OK;
}

HRESULT Device::DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices,
                                UINT stride) {
    // Zero vertices are refused, along with a null pointer or a zero stride.
    const PrimitiveInfo primitive = DecodePrimitive(type, primitiveCount);
    if (!vertices || stride == 0 || primitive.vertexCount == 0) return D3DERR_INVALIDCALL;
    // Keeps vertexCount * stride within 31 bits for the GLsizeiptr size: a stride of 20 allows at
    // most 107374182 vertices.
    if (primitive.vertexCount > 0x7FFFFFFFu / stride) return D3DERR_INVALIDCALL;
    // States and attributes are prepared before the upload; the attribute pointers already refer
    // to m_vertexBuffer by offset.
    HRESULT hr = PrepareDraw(stride);
    if (FAILED(hr)) return hr;
    // The vertices go into a fresh store of the one stream buffer on every draw.
    m_gl.ArrayBuffer(m_vertexBuffer);
    // The whole store is replaced on each draw, so a draw never writes into data that an earlier
    // draw may still read.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(primitive.vertexCount * stride), vertices,
                 GL_STREAM_DRAW);
    glDrawArrays(primitive.mode, 0, static_cast<GLsizei>(primitive.vertexCount));
    return D3D_OK;
}

HRESULT Device::Present(const RECT* sourceRect, const RECT* destRect, HWND destWindowOverride,
                        const void* dirtyRegion) {
    // Only whole-buffer presents to the device window are supported.
    if (sourceRect || destRect || destWindowOverride || dirtyRegion) return D3DERR_INVALIDCALL;
    MakeCurrent();
    // The whole back buffer over the whole drawable, whatever size the window has now; the
    // window's framebuffer has its row 0 at the bottom, the back buffer at the top.
    int width = 0, height = 0;
    // The drawable can differ in size from the back buffer; when either dimension is 0, nothing is
    // copied or swapped.
    SDL_GL_GetDrawableSize(m_sdlWindow, &width, &height);
    if (width > 0 && height > 0) {
        const auto w = static_cast<GLint>(m_backBuffer->Width());
        const auto h = static_cast<GLint>(m_backBuffer->Height());
        m_gl.Capability(GL_SCISSOR_TEST, false);  // the scissor test would cut the copy
        m_dirty |= kDirtyScissor;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_backBuffer->Framebuffer());
        m_gl.DrawFramebuffer(0);
        // The destination y runs from height to 0, which flips the rows; equal sizes copy with
        // GL_NEAREST, and other sizes are scaled with GL_LINEAR.
        glBlitFramebuffer(0, 0, w, h, 0, height, width, 0, GL_COLOR_BUFFER_BIT,
                          (width == w && height == h) ? GL_NEAREST : GL_LINEAR);
    }
    // At most one present per refresh period, also while there is nothing to show it on: the
    // swap waits until it is due.
    if (m_paced) m_pacer.BeforeSwap(RefreshPeriod(DisplayRefreshRate(m_sdlWindow)));
    if (width > 0 && height > 0) {
        SDL_GL_SwapWindow(m_sdlWindow);
        // The draw framebuffer was set to the window's for the copy; the render target is bound
        // again so later commands go to it.
        BindTarget();
    }
    return D3D_OK;
}

}  // namespace d3d9gl
