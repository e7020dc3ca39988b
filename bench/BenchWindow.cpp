/*
 * Creates and removes the benchmarks' window, which uses the program's window procedure and a 1024
 * × 320 client area; the video driver is offscreen unless one is already named, and presents are
 * unpaced.
 */
#include "bench/BenchWindow.h"

#include <cstdlib>

#include "app/WindowProc.h"

HWND CreateBenchWindow() {
    // Overwrite 0 keeps a video driver already named in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // The benchmarks measure the frames, not the wait for a refresh period.
    setenv("DFDEMO_UNPACED_PRESENTS", "1", 1);
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_CLASSDC;
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "sampleClass";
    RegisterClassExA(&wc);
    RECT rect{0, 0, 1024, 320};
    // Grows the rectangle by the frame and caption, so the client area rather than the whole
    // window is 1024 × 320.
    AdjustWindowRect(&rect, WS_OVERLAPPEDWINDOW, FALSE);
    return CreateWindowExA(0, "sampleClass", "bench", WS_OVERLAPPEDWINDOW, 0, 0,
                           rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

void DestroyBenchWindow(HWND window) {
    if (window) DestroyWindow(window);
    UnregisterClassA("sampleClass", GetModuleHandleA(nullptr));
}
