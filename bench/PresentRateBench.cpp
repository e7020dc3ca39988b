// present_rate_bench: how often a paced device (D3DPRESENT_INTERVAL_ONE) presents when each
// frame takes a given share of the refresh period, from the return of one swap to the next
// Present. Unpaced, frames of 0.95 periods would present at 1 / 0.95 of the refresh rate.
//
//   present_rate_bench [seconds per case]
//
// First the pacer alone on a stand-in clock: frames of exactly that length, a swap that
// returns at once (a driver that does not wait for the retrace), 10 s of a 60 Hz display.
// Then a real device on the video driver there is (run from build/bin under X, e.g.
// `xvfb-run -a ./present_rate_bench`, or on the offscreen driver), its frames' work stood in
// for by a sleep; the period is found first from frames that do no work at all, which the
// pacer holds one period apart. Each case prints presents per second, and the shortest time
// between two presents in periods: between swaps on the stand-in clock, between the returns of
// Present on the device (these include the swap's own jitter).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchWindow.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/d3d9_present_pacer.h"

namespace {

using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

// The bench window, the module and a device on them.
struct Bench {
    HMODULE module = nullptr;
    IDirect3D9* d3d = nullptr;
    IDirect3DDevice9* device = nullptr;
    HWND window = nullptr;

    bool Open() {
        // Under X the window is a real one on the server, so the swap is the driver's own.
        if (std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "x11", 0);
        window = CreateBenchWindow();
        // Paced, as the program's device is: undo the bench window's opt-out.
        unsetenv("DFDEMO_UNPACED_PRESENTS");
        setenv("DFDEMO_MODULE_DIR", DF_BIN_DIR, 0);
        module = LoadLibraryA("d3d9.dll");
        if (!window || !module) return false;
        ShowWindow(window, SW_SHOW);
        auto create = reinterpret_cast<PFN_Direct3DCreate9>(
            reinterpret_cast<void (*)()>(GetProcAddress(module, kDirect3DCreate9Name)));
        d3d = create ? create(D3D_SDK_VERSION) : nullptr;
        return d3d != nullptr;
    }

    // Replaces the device with one of this presentation interval.
    bool CreateDevice(UINT interval) {
        if (device) device->Release();
        device = nullptr;
        D3DPRESENT_PARAMETERS p{};
        p.BackBufferWidth = 1024;
        p.BackBufferHeight = 320;
        p.BackBufferFormat = D3DFMT_A8R8G8B8;
        p.BackBufferCount = 1;
        p.SwapEffect = D3DSWAPEFFECT_DISCARD;
        p.Windowed = TRUE;
        p.PresentationInterval = interval;
        return d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p,
                                 &device) == D3D_OK;
    }

    void Close() {
        if (device) device->Release();
        if (d3d) d3d->Release();
        if (module) FreeLibrary(module);
        DestroyBenchWindow(window);
    }
};

void TakeMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
}

// The mean time from the end of a frame's stand-in sleep to the return of its Present, on a
// device that does not pace: what a sleep of a frame's length less this takes in all.
Seconds FrameOverhead(IDirect3DDevice9* device) {
    Seconds total(0.0);
    constexpr int kFrames = 300;
    for (int k = 0; k < kFrames; ++k) {
        TakeMessages();
        const Clock::time_point wake = Clock::now() + std::chrono::milliseconds(2);
        std::this_thread::sleep_until(wake);
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF404040, 1.0f, 0);
        device->Present(nullptr, nullptr, nullptr, nullptr);
        total += Clock::now() - wake;
    }
    return total / kFrames;
}

struct Rate {
    double perSecond = 0.0;
    Seconds shortest{0.0};
    Seconds median{0.0};  // of the times between two presents
};

// The rate of presents made at these times, and the shortest time between two.
template <typename Time>
Rate RateOf(const std::vector<Time>& presents) {
    Rate rate;
    if (presents.size() < 2) return rate;
    rate.perSecond = (presents.size() - 1) / Seconds(presents.back() - presents.front()).count();
    std::vector<Seconds> between;
    for (size_t i = 1; i < presents.size(); ++i)
        between.push_back(Seconds(presents[i] - presents[i - 1]));
    rate.shortest = *std::min_element(between.begin(), between.end());
    std::nth_element(between.begin(), between.begin() + between.size() / 2, between.end());
    rate.median = between[between.size() / 2];
    return rate;
}

// Presents frames for `duration`, each taking `frame` from the return of the previous Present
// to the return of the swap in its own: it sleeps for that less `overhead` (FrameOverhead). The
// window's messages are taken as they come.
Rate Measure(IDirect3DDevice9* device, Seconds frame, Seconds overhead, Seconds duration) {
    std::vector<Clock::time_point> presents{Clock::now()};
    const Clock::time_point end =
        presents.back() + std::chrono::duration_cast<Clock::duration>(duration);
    while (presents.back() < end) {
        TakeMessages();
        std::this_thread::sleep_until(
            presents.back() + std::chrono::duration_cast<Clock::duration>(frame - overhead));
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF404040, 1.0f, 0);
        device->Present(nullptr, nullptr, nullptr, nullptr);
        presents.push_back(Clock::now());
    }
    presents.erase(presents.begin());
    return RateOf(presents);
}

// Time stands still until a frame's work or a sleep moves it.
class StandInClock final : public d3d9gl::PresentClock {
public:
    d3d9gl::PaceTime Now() override { return m_now; }
    void SleepUntil(d3d9gl::PaceTime time) override { m_now = std::max(m_now, time); }
    void Advance(d3d9gl::PaceTime by) { m_now += by; }

private:
    d3d9gl::PaceTime m_now{};
};

// The pacer alone: frames of `share` periods of a 60 Hz display, each from the return of one
// swap to the next Present, swaps that return at once, for 10 s.
Rate StandInRate(double share) {
    StandInClock clock;
    d3d9gl::PresentPacer pacer(clock);
    const d3d9gl::PaceTime period = d3d9gl::RefreshPeriod(60);
    const auto frame = std::chrono::duration_cast<d3d9gl::PaceTime>(period * share);
    std::vector<d3d9gl::PaceTime> swaps;
    while (clock.Now() < std::chrono::seconds(10)) {
        clock.Advance(frame);
        pacer.BeforeSwap(period);
        swaps.push_back(clock.Now());
    }
    return RateOf(swaps);
}

}  // namespace

int main(int argc, char** argv) {
    const Seconds perCase(argc > 1 ? std::atof(argv[1]) : 3.0);
    if (perCase.count() <= 0.0) {
        std::fprintf(stderr, "usage: present_rate_bench [seconds per case]\n");
        return 2;
    }
    const double shares[] = {0.5, 0.95, 1.2};
    const Seconds standInPeriod(1.0 / 60.0);
    std::printf("The pacer on a stand-in clock, 60 Hz, a driver that does not wait\n");
    std::printf("%-16s %16s %20s\n", "frame (periods)", "presents/s", "shortest (periods)");
    for (const double share : shares) {
        const Rate rate = StandInRate(share);
        std::printf("%-16.2f %16.2f %20.3f\n", share, rate.perSecond,
                    rate.shortest / standInPeriod);
    }

    Bench bench;
    if (!bench.Open() || !bench.CreateDevice(D3DPRESENT_INTERVAL_IMMEDIATE)) {
        std::fprintf(stderr, "present_rate_bench: no device\n");
        bench.Close();
        return 1;
    }
    const Seconds overhead = FrameOverhead(bench.device);
    if (!bench.CreateDevice(D3DPRESENT_INTERVAL_ONE)) {
        std::fprintf(stderr, "present_rate_bench: no paced device\n");
        bench.Close();
        return 1;
    }
    const Rate held = Measure(bench.device, Seconds(0.0), Seconds(0.0), perCase);
    // The median time between presents: a thread woken late by a busy system lowers the rate
    // itself.
    const double hz = std::round(1.0 / held.median.count());
    const Seconds period(1.0 / hz);
    std::printf(
        "\nA device on video driver %s: frames without work %.2f presents/s, period taken as "
        "1/%.0f s; a sleep and Present unpaced overrun by %.2f ms\n",
        std::getenv("SDL_VIDEODRIVER"), held.perSecond, hz, overhead.count() * 1e3);
    Rate paced[3], unpaced[3];
    for (int i = 0; i < 3; ++i)
        paced[i] = Measure(bench.device, period * shares[i], overhead, perCase);
    if (!bench.CreateDevice(D3DPRESENT_INTERVAL_IMMEDIATE)) {
        std::fprintf(stderr, "present_rate_bench: no unpaced device\n");
        bench.Close();
        return 1;
    }
    for (int i = 0; i < 3; ++i)
        unpaced[i] = Measure(bench.device, period * shares[i], overhead, perCase);
    std::printf("%-16s %18s %16s %20s\n", "frame (periods)", "unpaced presents/s",
                "paced presents/s", "paced, shortest (periods)");
    for (int i = 0; i < 3; ++i)
        std::printf("%-16.2f %18.2f %16.2f %20.3f\n", shares[i], unpaced[i].perSecond,
                    paced[i].perSecond, paced[i].shortest / period);
    bench.Close();
    return 0;
}
