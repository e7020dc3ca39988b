#include "platform/d3d9/d3d9_present_pacer.h"

#include <time.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace d3d9gl {

namespace {

constexpr int kFallbackRefreshHz = 60;

// A swap that comes back within this share of a period of the previous present is taken as
// one the driver held to the retrace. The margin covers refresh rates that displays round to
// whole hertz and the jitter of a compositor's retrace; a driver that does not wait returns
// well before it (or its frames take a whole period anyway).
constexpr int kDriverWaitMarginDivisor = 16;

class SystemClock final : public PresentClock {
public:
    PaceTime Now() override {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
    }

    void SleepUntil(PaceTime time) override {
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(time);
        timespec until{};
        until.tv_sec = static_cast<time_t>(seconds.count());
        until.tv_nsec = static_cast<long>((time - seconds).count());
        // An absolute deadline: a signal that interrupts the sleep does not lengthen it.
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
        }
    }
};

}  // namespace

PresentClock& SystemPresentClock() {
    static SystemClock clock;
    return clock;
}

PaceTime RefreshPeriod(int refreshRateHz) {
    const int hz = refreshRateHz > 0 ? refreshRateHz : kFallbackRefreshHz;
    return PaceTime(std::chrono::seconds(1)) / hz;
}

bool UnpacedPresentsRequested() {
    const char* value = std::getenv("DFDEMO_UNPACED_PRESENTS");
    return value != nullptr && std::strcmp(value, "1") == 0;
}

void PresentPacer::AfterSwap(PaceTime period) {
    const PaceTime now = m_clock.Now();
    const PaceTime due = m_previous + period;
    if (!m_presented || now >= due - period / kDriverWaitMarginDivisor) {
        // The first present, a driver that waited for the retrace, or a frame that took a
        // period of its own: nothing to add, and the next period counts from now (a late
        // frame is not made up for by a burst of short ones).
        m_presented = true;
        m_previous = now;
        return;
    }
    m_clock.SleepUntil(due);
    // From when this present was due, not from when the sleep ended: the rate stays one
    // present per period however late the system wakes the thread.
    m_previous = due;
}

}  // namespace d3d9gl
