// Presentation pacing. A device made with D3DPRESENT_INTERVAL_ONE (or DEFAULT) promises at
// most one present per vertical retrace, and a frame-counted animation relies on it. The pacer
// keeps that promise whether or not the OpenGL driver waits for the retrace in its swap
// (software rendering, X servers without retrace support, remote sessions, virtual machines
// and the offscreen driver do not): each swap is held until it is due, one refresh period
// after the previous swap was due, or was made where that was later. A frame shorter than a
// period thus waits out the rest of it before its swap; a longer one swaps at once and the
// schedule starts again from it (a late frame is not made up for by a burst of short ones).
// The schedule counts from when a swap was due, not from when the wait ended, so that the
// usual lateness of a wake-up neither slows the rate down nor, where the driver waits, moves
// the schedule off the retraces; a wake-up later than 1/64 of a period counts like a late
// frame. So the n-th swap after any other comes at least n periods after it, less 1/64 of
// one: never two within 63/64 of a period, never more than one per period over a run. Where the
// driver waits, its swaps return on retraces and the next frame's swap is due no earlier than the
// next retrace, so the pacer holds nothing, unless the display runs faster than the whole hertz it
// reports: then a retrace is skipped now and then rather than two presents made in one reported
// period. D3DPRESENT_INTERVAL_IMMEDIATE is never paced.
//
// Tools that draw the program's frames as fast as the device allows (frame capture, the
// benchmarks, the tests that read frames back) set DFDEMO_UNPACED_PRESENTS=1 in the
// environment before the device is created; what each frame draws does not change.
#pragma once

#include <chrono>

#include "platform/d3d9/d3d9.h"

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

// The environment variable through which tools ask for unpaced presents.
inline constexpr char kUnpacedPresentsVariable[] = "DFDEMO_UNPACED_PRESENTS";

// Whether a device made with this presentation interval paces its presents: every interval but
// immediate does, unless unpacedPresents (the value of DFDEMO_UNPACED_PRESENTS, null when it is
// not set) is exactly "1".
bool PresentsArePaced(UINT presentationInterval, const char* unpacedPresents);

class PresentPacer {
public:
    explicit PresentPacer(PresentClock& clock) : m_clock(clock) {}

    // Called right before each swap (and where a present has nothing to show, in its place),
    // with the refresh period of the window's display: sleeps until the swap is due.
    void BeforeSwap(PaceTime period);

private:
    PresentClock& m_clock;
    bool m_presented = false;
    PaceTime m_previous{};  // when the previous swap was due, or was made where that was late
};

}  // namespace d3d9gl
