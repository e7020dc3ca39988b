// Presentation pacing. A device made with D3DPRESENT_INTERVAL_ONE (or DEFAULT) promises at
// most one present per vertical retrace, and a frame-counted animation relies on it. Where the
// OpenGL driver waits for the retrace in its swap, the driver keeps that promise and the pacer
// adds nothing. Where it does not (software rendering, X servers without retrace support,
// remote sessions, virtual machines, the offscreen driver), the swap returns at once; the
// pacer then sleeps out the rest of one refresh period, counted from the previous present so
// that sleeping late does not slow the rate down. D3DPRESENT_INTERVAL_IMMEDIATE is never
// paced.
//
// Tools that draw the program's frames as fast as the device allows (frame capture, the
// benchmarks, the tests that read frames back) set DFDEMO_UNPACED_PRESENTS=1 in the
// environment before the device is created; what each frame draws does not change.
#pragma once

#include <chrono>

namespace d3d9gl {

using PaceTime = std::chrono::nanoseconds;  // on a monotonic clock, from any fixed origin

class PresentClock {
public:
    virtual PaceTime Now() = 0;
    // Returns at `time` or later, without spinning.
    virtual void SleepUntil(PaceTime time) = 0;

protected:
    ~PresentClock() = default;
};

// The system's monotonic clock.
PresentClock& SystemPresentClock();

// One refresh period of a display that reports refreshRateHz; 60 Hz when it reports none (0).
PaceTime RefreshPeriod(int refreshRateHz);

// True when DFDEMO_UNPACED_PRESENTS is 1: devices made from then on present without pacing.
bool UnpacedPresentsRequested();

class PresentPacer {
public:
    explicit PresentPacer(PresentClock& clock) : m_clock(clock) {}

    // Called right after each swap, with the refresh period of the window's display. Sleeps
    // when the swap came back sooner than one period after the previous present.
    void AfterSwap(PaceTime period);

private:
    PresentClock& m_clock;
    bool m_presented = false;
    PaceTime m_previous{};  // when the previous present counts as done
};

}  // namespace d3d9gl
