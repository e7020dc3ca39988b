// libFuzzer target over texture creation from an image file in memory, as the program makes
// its logo and as image.tga is loaded: the header's size, the decoders (libpng and
// libjpeg-turbo for PNG and JPEG, with the loader's error handling around them; stb_image for
// TGA, BMP, PNM and HDR, built into the target so that its branches guide the search, behind
// the loader's guards), the mip chain and the upload, on one real device of the Direct3D 9
// module on SDL's offscreen driver, made once per process. Any input must give a result
// without a sanitizer report; a texture must have the size the header gives and a full chain
// of levels, and a failure must leave no texture.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/d3d9/d3d9.h"
#include "platform/d3dx9/d3dx9.h"
#include "platform/d3dx9/d3dx9_image.h"
#include "platform/win32/win32.h"

namespace {

// Pictures with more pixels than this are not decoded: a small PNG or JPEG may rightly
// describe one as large as the device's limit, whose decoding and upload would take seconds
// and gigabytes without exercising anything new. Their headers are still read.
constexpr std::uint64_t kMaxPixels = std::uint64_t{1} << 20;

IDirect3DDevice9* g_device = nullptr;

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

bool CreateDevice() {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "textureFuzz";
    if (!RegisterClassExA(&wc)) return false;
    HWND window = CreateWindowExA(0, "textureFuzz", "texture fuzz", WS_OVERLAPPEDWINDOW, 0, 0, 64,
                                  64, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    HMODULE module = LoadLibraryA("d3d9.dll");
    if (!window || !module) return false;
    auto create = reinterpret_cast<PFN_Direct3DCreate9>(
        reinterpret_cast<void (*)()>(GetProcAddress(module, kDirect3DCreate9Name)));
    IDirect3D9* d3d = create ? create(D3D_SDK_VERSION) : nullptr;
    if (!d3d) return false;
    D3DPRESENT_PARAMETERS p{};
    p.BackBufferWidth = 64;
    p.BackBufferHeight = 64;
    p.BackBufferFormat = D3DFMT_A8R8G8B8;
    p.BackBufferCount = 1;
    p.SwapEffect = D3DSWAPEFFECT_DISCARD;
    p.Windowed = TRUE;
    p.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    return d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                             D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &g_device) == D3D_OK;
}

UINT FullChain(UINT width, UINT height) {
    UINT levels = 1;
    while (width > 1 || height > 1) {
        width = width > 1 ? width / 2 : 1;
        height = height > 1 ? height / 2 : 1;
        ++levels;
    }
    return levels;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (!CreateDevice()) {
        std::fprintf(stderr, "texture fuzz: no device on the offscreen driver\n");
        std::exit(1);
    }
    D3DCAPS9 caps{};
    g_device->GetDeviceCaps(&caps);
    std::fprintf(stderr, "texture fuzz: the device's largest texture is %lu x %lu\n",
                 static_cast<unsigned long>(caps.MaxTextureWidth),
                 static_cast<unsigned long>(caps.MaxTextureHeight));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    unsigned width = 0, height = 0;
    const bool sized = d3dx9::ReadImageSize(data, size, &width, &height);
    if (sized && static_cast<std::uint64_t>(width) * height > kMaxPixels) return -1;

    IDirect3DTexture9* texture = reinterpret_cast<IDirect3DTexture9*>(1);
    const HRESULT hr =
        D3DXCreateTextureFromFileInMemory(g_device, data, static_cast<UINT>(size), &texture);
    if (FAILED(hr)) {
        Check(texture == nullptr);
        return 0;
    }
    Check(hr == D3D_OK && texture != nullptr && sized);
    D3DSURFACE_DESC desc{};
    Check(texture->GetLevelDesc(0, &desc) == D3D_OK);
    Check(desc.Width == width && desc.Height == height);
    Check(texture->GetLevelCount() == FullChain(width, height));
    texture->Release();
    return 0;
}
