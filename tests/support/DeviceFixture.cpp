/*
 * Supplies the gtest fixture DeviceTest and helpers for drawing tests against the d3d9 module
 * loaded through LoadLibraryA. SetUp creates a window whose client area is kWidth by kHeight, an
 * IDirect3D9 and a device, a GL shader program and a vertex declaration matching Vertex. TearDown
 * releases them and checks that releasing the device leaves no live objects. Tests choose the
 * fragment output with UseProgram, draw screen-space rectangles with DrawRect and read the render
 * target back as 32-bit ARGB values with ReadBack.
 */
#include "tests/support/DeviceFixture.h"

#include <dlfcn.h>

#include <cstdlib>

#include "platform/d3d9/d3d9_gl.h"

namespace d3d9test {

namespace {

constexpr const char* kClassName = "d3d9TestClass";

LRESULT TestWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

// Positions arrive already in clip space and pass through unchanged, which is why QuadVertices
// does the pixel-to-clip conversion.
constexpr const char* kVertexShader =
    "in vec4 POSITION;\n"
    "in vec4 COLOR0;\n"
    "in vec2 TEXCOORD0;\n"
    "out vec4 color;\n"
    "out vec2 uv;\n"
    "void main() {\n"
    "    gl_Position = POSITION;\n"
    "    color = COLOR0;\n"
    "    uv = TEXCOORD0;\n"
    "}\n";

// mode selects the output: 1 samples image, 2 uses constantColor, and any other value uses the
// interpolated vertex color.
constexpr const char* kFragmentShader =
    "in vec4 color;\n"
    "in vec2 uv;\n"
    "uniform int mode;\n"
    "uniform vec4 constantColor;\n"
    "uniform sampler2D image;\n"
    "void main() {\n"
    "    if (mode == 1) fragColor = texture(image, uv);\n"
    "    else if (mode == 2) fragColor = constantColor;\n"
    "    else fragColor = color;\n"
    "}\n";

// Describes one 28-byte vertex: four floats at offset 0, a packed D3DCOLOR at 16 and two floats at
// 20, in the same order as the Vertex initialisers in QuadVertices.
const D3DVERTEXELEMENT9 kElements[] = {
    {0, 0, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
    {0, 16, D3DDECLTYPE_D3DCOLOR, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_COLOR, 0},
    {0, 20, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
    D3DDECL_END(),
};

// Loaded once per process and never freed; a failed load leaves it null, so the next call tries
// again.
HMODULE g_module = nullptr;

// Mesa unloads its software driver when the last display closes. LeakSanitizer looks for
// leaks only at exit, when it can no longer read the driver's globals, and reports what they
// hold as leaked. Mapping the driver for the life of the process keeps those blocks reachable.
void KeepSoftwareDriverMapped() {
    for (const char* path : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                             "/usr/lib64/dri/swrast_dri.so", "/usr/lib/dri/swrast_dri.so"}) {
        // Stops at the first path that loads; if none loads, nothing is kept mapped.
        if (dlopen(path, RTLD_LAZY | RTLD_NODELETE)) return;
    }
}

}  // namespace

IDirect3D9* CreateDirect3D() {
    if (!g_module) {
        KeepSoftwareDriverMapped();
        // Set before the module is loaded, so the variable is already in the environment when the
        // module first runs.
        setenv("DFDEMO_MODULE_DIR", DF_MODULE_DIR, 1);
        g_module = LoadLibraryA("d3d9.dll");
    }
    if (!g_module) return nullptr;
    // The detour through void(*)() converts GetProcAddress's result to the creation function's
    // pointer type.
    auto create = reinterpret_cast<PFN_Direct3DCreate9>(
        reinterpret_cast<void (*)()>(GetProcAddress(g_module, kDirect3DCreate9Name)));
    return create ? create(D3D_SDK_VERSION) : nullptr;
}

ULONG LiveObjects(IDirect3D9* d3d) {
    IDirect3D9Diagnostics* diagnostics = nullptr;
    if (FAILED(
            d3d->QueryInterface(IID_IDirect3D9Diagnostics, reinterpret_cast<void**>(&diagnostics))))
        return ~0u;
    const ULONG count = diagnostics->LiveObjectCount();
    diagnostics->Release();
    // TearDown expects 0 here after the device is gone, so at that point the reported count must
    // be exactly 1.
    return count - 1;
}

void QuadVertices(float x0, float y0, float x1, float y1, float z, D3DCOLOR color, UINT width,
                  UINT height, Vertex out[4]) {
    // Maps pixel coordinates to clip space with a half-pixel shift and y pointing down. With width
    // 100, x0 = 0.5 gives (0.5 - 0.5) * 0.02 - 1 = -1 and x1 = 100.5 gives 1. With height 100, y0
    // = 0.5 gives +1, the top.
    const double kx = 2.0 / width, ky = -2.0 / height;
    const auto left = static_cast<float>((x0 - 0.5) * kx - 1.0);
    const auto right = static_cast<float>((x1 - 0.5) * kx - 1.0);
    const auto top = static_cast<float>((y0 - 0.5) * ky + 1.0);
    const auto bottom = static_cast<float>((y1 - 0.5) * ky + 1.0);
    // The order top-left, top-right, bottom-left, bottom-right forms the two triangles of a strip,
    // with texture coordinates running from 0 to 1 across the rectangle.
    out[0] = {left, top, z, 1.0f, color, 0.0f, 0.0f};
    out[1] = {right, top, z, 1.0f, color, 1.0f, 0.0f};
    out[2] = {left, bottom, z, 1.0f, color, 0.0f, 1.0f};
    out[3] = {right, bottom, z, 1.0f, color, 1.0f, 1.0f};
}

void DeviceTest::SetUp() {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = TestWindowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = kClassName;
    RegisterClassExA(&wc);  // already registered by an earlier test: fine
    RECT rect{0, 0, static_cast<LONG>(kWidth), static_cast<LONG>(kHeight)};
    // Grows the rectangle by the frame and title bar, so the client area rather than the whole
    // window is kWidth by kHeight.
    AdjustWindowRect(&rect, WS_OVERLAPPEDWINDOW, FALSE);
    m_window = CreateWindowExA(0, kClassName, "d3d9 test", WS_OVERLAPPEDWINDOW, 0, 0,
                               rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    // An ASSERT failing in SetUp returns early and leaves later members null, which is why
    // TearDown checks each one.
    ASSERT_NE(m_window, nullptr);
    m_d3d = CreateDirect3D();
    ASSERT_NE(m_d3d, nullptr);
    D3DPRESENT_PARAMETERS parameters = DefaultParameters();
    ASSERT_EQ(CreateDevice(parameters, &m_device), D3D_OK);
    ASSERT_EQ(m_device->QueryInterface(IID_IDirect3DDevice9Gl, reinterpret_cast<void**>(&m_gl)),
              S_OK);
    IDirect3DText9Gl* log = nullptr;
    ASSERT_EQ(m_gl->CreateShaderProgram(kVertexShader, kFragmentShader, &m_program, &log), D3D_OK)
        << (log ? log->GetText() : "");
    ASSERT_EQ(m_device->CreateVertexDeclaration(kElements, &m_declaration), D3D_OK);
    m_device->SetVertexDeclaration(m_declaration);
    // Tests start with vertex-color output unless they choose another.
    UseProgram(Output::VertexColor);
}

void DeviceTest::TearDown() {
    // Objects made from the device are released first, so the device's own Release is expected to
    // drop its last reference and return 0.
    if (m_declaration) m_declaration->Release();
    if (m_program) m_program->Release();
    if (m_gl) m_gl->Release();
    if (m_device) {
        EXPECT_EQ(m_device->Release(), 0u);
    }
    if (m_d3d) {
        // Everything the test made is gone with the device.
        EXPECT_EQ(LiveObjects(m_d3d), 0u);
        m_d3d->Release();
    }
    if (m_window) DestroyWindow(m_window);
}

D3DPRESENT_PARAMETERS DeviceTest::DefaultParameters() const {
    D3DPRESENT_PARAMETERS p{};
    p.BackBufferWidth = kWidth;
    p.BackBufferHeight = kHeight;
    // This format matches the A8R8G8B8 copy surface that ReadBack creates.
    p.BackBufferFormat = D3DFMT_A8R8G8B8;
    p.BackBufferCount = 1;
    p.SwapEffect = D3DSWAPEFFECT_DISCARD;
    p.Windowed = TRUE;
    p.EnableAutoDepthStencil = TRUE;
    // The depth buffer gives the z passed to DrawRect an effect on drawing.
    p.AutoDepthStencilFormat = D3DFMT_D16;
    p.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    return p;
}

HRESULT DeviceTest::CreateDevice(D3DPRESENT_PARAMETERS& parameters, IDirect3DDevice9** device) {
    return m_d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, m_window,
                               D3DCREATE_HARDWARE_VERTEXPROCESSING, &parameters, device);
}

// The Output value reaches the shader's mode as an int, so its enumerators must match the shader's
// numbers. image is bound to sampler stage 0, and constantColor is set only when constant is
// given.
void DeviceTest::UseProgram(Output output, const float constant[4]) {
    m_gl->SetShaderProgram(m_program);
    const int mode = static_cast<int>(output);
    m_gl->SetUniform(m_program, m_program->GetUniformLocation("mode"), kGlUniformInt1, &mode, 1);
    const int stage = 0;
    m_gl->SetUniform(m_program, m_program->GetUniformLocation("image"), kGlUniformInt1, &stage, 1);
    if (constant)
        m_gl->SetUniform(m_program, m_program->GetUniformLocation("constantColor"),
                         kGlUniformFloat4, constant, 1);
}

void DeviceTest::DrawRect(float x0, float y0, float x1, float y1, float z, D3DCOLOR color) {
    Vertex quad[4];
    QuadVertices(x0, y0, x1, y1, z, color, kWidth, kHeight, quad);
    m_device->BeginScene();
    // Four strip vertices make two triangles; the stride sizeof(Vertex) must match the 28 bytes
    // that kElements describes.
    EXPECT_EQ(m_device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vertex)), D3D_OK);
    m_device->EndScene();
}

std::vector<std::uint32_t> DeviceTest::ReadBack() {
    // Pixels stay 0 wherever a step fails, and the EXPECT checks record the failure.
    std::vector<std::uint32_t> pixels(static_cast<size_t>(kWidth) * kHeight, 0);
    IDirect3DSurface9* target = nullptr;
    IDirect3DSurface9* copy = nullptr;
    EXPECT_EQ(m_device->GetRenderTarget(0, &target), D3D_OK);
    EXPECT_EQ(m_device->CreateOffscreenPlainSurface(kWidth, kHeight, D3DFMT_A8R8G8B8,
                                                    D3DPOOL_SYSTEMMEM, &copy, nullptr),
              D3D_OK);
    if (target && copy && m_device->GetRenderTargetData(target, copy) == D3D_OK) {
        D3DLOCKED_RECT locked{};
        if (copy->LockRect(&locked, nullptr, D3DLOCK_READONLY) == D3D_OK) {
            for (UINT y = 0; y < kHeight; ++y) {
                // Rows are stepped by Pitch, which can exceed kWidth * 4.
                const auto* row = static_cast<const BYTE*>(locked.pBits) + y * locked.Pitch;
                for (UINT x = 0; x < kWidth; ++x) {
                    const BYTE* p = row + x * 4;  // B, G, R, A
                    // For example, bytes B = 0x10, G = 0x20, R = 0x30, A = 0xFF become 0xFF302010.
                    pixels[y * kWidth + x] = (std::uint32_t{p[3]} << 24) |
                                             (std::uint32_t{p[2]} << 16) |
                                             (std::uint32_t{p[1]} << 8) | p[0];
                }
            }
            copy->UnlockRect();
        }
    }
    if (copy) copy->Release();
    if (target) target->Release();
    return pixels;
}

}  // namespace d3d9test
