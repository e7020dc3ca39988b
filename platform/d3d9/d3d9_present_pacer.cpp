#include "platform/d3d9/d3d9_present_pacer.h"

#include <time.h>

#include <cerrno>
#include <cstring>

namespace d3d9gl {

namespace {

constexpr int kFallbackRefreshHz = 60;

// A wake-up within this share of a period after its deadline is on time (the system's timer
// slack and scheduling usually take 0.05 to 0.1 ms).
constexpr int kLateWakeDivisor = 64;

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
    // From when this swap was due, not from when the sleep ended, so that the usual lateness
    // of a wake-up does not slow the rate down or, where the driver waits, move the schedule
    // off the retraces. A wake-up later than that counts like a late frame: the next swap is
    // due a whole period after this one, not up to that much sooner.
    const PaceTime woke = m_clock.Now();
    m_previous = woke - due > period / kLateWakeDivisor ? woke : due;
}

}  // namespace d3d9gl
