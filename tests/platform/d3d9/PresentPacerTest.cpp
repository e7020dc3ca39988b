// The pacing of presents, on a stand-in clock and a stand-in driver: each case scripts how long
// each frame takes from the return of one swap to the next Present, and whether the driver's
// swap waits for a retrace; the pacer decides when each swap is made.
#include <gtest/gtest.h>

#include <vector>

#include "platform/d3d9/d3d9_present_pacer.h"

namespace d3d9gl {
namespace {

using std::chrono::microseconds;

// Time stands still until a frame's work, a sleep or a swap moves it; a sleep ends `oversleep`
// after its deadline, as a busy system wakes a thread late.
class StandInClock final : public PresentClock {
public:
    explicit StandInClock(microseconds oversleep) : m_oversleep(oversleep) {}

    PaceTime Now() override { return m_now; }
    void SleepUntil(PaceTime time) override {
        if (time > m_now) m_now = time;
        m_now += m_oversleep;
    }
    void Advance(PaceTime by) { m_now += by; }
    // A swap that waits for the retrace returns at the first one after now.
    void WaitForRetrace(PaceTime retrace) { m_now = (m_now / retrace + 1) * retrace; }

private:
    PaceTime m_now{};
    microseconds m_oversleep;
};

constexpr microseconds kMs(1000);
constexpr microseconds kPeriod = 10 * kMs;  // what the display reports

struct PacingCase {
    const char* name;
    microseconds oversleep;
    microseconds retrace;              // the display's real period where the swap waits; 0: no wait
    std::vector<microseconds> frames;  // from the return of one swap to the next Present
    std::vector<microseconds> swaps;   // when each swap is made
};

TEST(PresentPacerTest, NeverSwapsTwiceInOnePeriod) {
    const microseconds none(0);
    const PacingCase cases[] = {
        {"a driver that does not wait, short frames: each swap a period after the previous",
         none,
         none,
         {2 * kMs, 2 * kMs, 2 * kMs, 2 * kMs},
         {2 * kMs, 12 * kMs, 22 * kMs, 32 * kMs}},
        {"waking a little late does not move the schedule",
         microseconds(100),
         none,
         {2 * kMs, 2 * kMs, 2 * kMs, 2 * kMs},
         {2 * kMs, microseconds(12100), microseconds(22100), microseconds(32100)}},
        {"waking later than 1/64 period restarts the schedule from the wake-up",
         microseconds(700),
         none,
         {2 * kMs, 2 * kMs, 2 * kMs, 2 * kMs},
         {2 * kMs, microseconds(12700), microseconds(23400), microseconds(34100)}},
        {"frames just past 15/16 of a period are held to the period",
         none,
         none,
         {microseconds(9400), microseconds(9400), microseconds(9400), microseconds(9400)},
         {microseconds(9400), microseconds(19400), microseconds(29400), microseconds(39400)}},
        {"frames of 0.99 period are held to the period",
         none,
         none,
         {microseconds(9900), microseconds(9900), microseconds(9900)},
         {microseconds(9900), microseconds(19900), microseconds(29900)}},
        {"frames a microsecond short of the period are held to the period",
         none,
         none,
         {microseconds(9999), microseconds(9999), microseconds(9999)},
         {microseconds(9999), microseconds(19999), microseconds(29999)}},
        {"frames of exactly one period swap at once",
         none,
         none,
         {10 * kMs, 10 * kMs, 10 * kMs},
         {10 * kMs, 20 * kMs, 30 * kMs}},
        {"after a slow frame the next swap still waits a whole period",
         none,
         none,
         {2 * kMs, 2 * kMs, 25 * kMs, 2 * kMs, 2 * kMs},
         {2 * kMs, 12 * kMs, 37 * kMs, 47 * kMs, 57 * kMs}},
        {"a driver that waits for the retrace: nothing is added",
         none,
         kPeriod,
         {2 * kMs, 2 * kMs, 2 * kMs, 2 * kMs},
         {2 * kMs, 12 * kMs, 22 * kMs, 32 * kMs}},
        {"a waiting driver, frames close to a period: nothing is added",
         none,
         kPeriod,
         {microseconds(9500), microseconds(9500), microseconds(9500)},
         {microseconds(9500), microseconds(19500), microseconds(29500)}},
        {"a waiting driver on a display slower than it reports: nothing is added",
         none,
         microseconds(10100),
         {2 * kMs, 2 * kMs, 2 * kMs, 2 * kMs},
         {2 * kMs, microseconds(12100), microseconds(22200), microseconds(32300)}},
        {"a waiting driver on a display faster than it reports: swaps stay a reported period "
         "apart, skipping a retrace now and then",
         none,
         9 * kMs,
         {2 * kMs, 2 * kMs, 2 * kMs, 2 * kMs, 2 * kMs, 2 * kMs, 2 * kMs, 2 * kMs, 2 * kMs},
         {2 * kMs, 12 * kMs, 22 * kMs, 32 * kMs, 42 * kMs, 52 * kMs, 62 * kMs, 72 * kMs,
          microseconds(83000)}},
    };
    for (const PacingCase& c : cases) {
        SCOPED_TRACE(c.name);
        StandInClock clock(c.oversleep);
        PresentPacer pacer(clock);
        std::vector<microseconds> swaps;
        for (microseconds work : c.frames) {
            clock.Advance(work);
            pacer.BeforeSwap(kPeriod);
            swaps.push_back(std::chrono::duration_cast<microseconds>(clock.Now()));
            if (c.retrace.count() > 0) clock.WaitForRetrace(c.retrace);
        }
        EXPECT_EQ(swaps, c.swaps);
        // The n-th swap after any other comes at least n periods after it, less the lateness
        // of a wake-up that still counts as on time.
        for (size_t k = 0; k < swaps.size(); ++k)
            for (size_t n = 1; k + n < swaps.size(); ++n)
                EXPECT_GE(swaps[k + n] - swaps[k], static_cast<int>(n) * kPeriod - kPeriod / 64)
                    << "swap " << k << " and " << k + n;
    }
}

TEST(PresentPacerTest, RefreshPeriodFallsBackTo60HzWhenTheDisplayReportsNone) {
    const std::pair<int, long long> periods[] = {
        {60, 16'666'666}, {144, 6'944'444}, {75, 13'333'333}, {0, 16'666'666}, {-1, 16'666'666},
    };
    for (const auto& [hz, nanoseconds] : periods)
        EXPECT_EQ(RefreshPeriod(hz).count(), nanoseconds) << hz << " Hz";
}

TEST(PresentPacerTest, EveryIntervalButImmediateIsPacedUnlessToolsAskForNone) {
    const struct {
        UINT interval;
        const char* unpacedPresents;  // null: the variable is not set
        bool paced;
    } cases[] = {
        {D3DPRESENT_INTERVAL_ONE, nullptr, true},
        {D3DPRESENT_INTERVAL_DEFAULT, nullptr, true},
        {D3DPRESENT_INTERVAL_IMMEDIATE, nullptr, false},
        {D3DPRESENT_INTERVAL_ONE, "1", false},
        {D3DPRESENT_INTERVAL_DEFAULT, "1", false},
        {D3DPRESENT_INTERVAL_IMMEDIATE, "0", false},
        {D3DPRESENT_INTERVAL_ONE, "0", true},
        {D3DPRESENT_INTERVAL_ONE, "", true},
        {D3DPRESENT_INTERVAL_ONE, "yes", true},
        {D3DPRESENT_INTERVAL_ONE, "10", true},
        {2, nullptr, true},  // an interval the layer does not name: at most one per period
    };
    for (const auto& c : cases)
        EXPECT_EQ(PresentsArePaced(c.interval, c.unpacedPresents), c.paced)
            << "interval " << c.interval << ", variable "
            << (c.unpacedPresents ? c.unpacedPresents : "(unset)");
}

}  // namespace
}  // namespace d3d9gl
