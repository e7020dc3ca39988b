#include "platform/d3d9/d3d9_present_pacer.h"

#include <time.h>

#include <cerrno>
#include <cstring>

namespace d3d9gl {

namespace {

constexpr int kFallbackRefreshHz = 60;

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

bool PresentsArePaced(UINT presentationInterval, const char* unpacedPresents) {
    if (presentationInterval == D3DPRESENT_INTERVAL_IMMEDIATE) return false;
    return unpacedPresents == nullptr || std::strcmp(unpacedPresents, "1") != 0;
}

void PresentPacer::BeforeSwap(PaceTime period) {
    const PaceTime now = m_clock.Now();
    const PaceTime due = m_previous + period;
    if (!m_presented || now >= due) {
        // The first present, or a frame that took a period of its own: it swaps at once, and
        // the next one is due a period from now.
        m_presented = true;
        m_previous = now;
        return;
    }
    m_clock.SleepUntil(due);
    // From when this swap was due, not from when the sleep ended: the rate stays one present
    // per period however late the system wakes the thread.
    m_previous = due;
}

}  // namespace d3d9gl
