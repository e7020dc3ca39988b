// The pacing of presents, on a stand-in clock: each case scripts how long each frame takes
// from the end of one Present to the return of the next swap, and what the pacer sleeps for.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/d3d9/d3d9_present_pacer.h"

namespace d3d9gl {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

// Time stands still until a frame's work or a sleep moves it; a sleep ends `oversleep` after
// its deadline, as a busy system wakes a thread late.
class StandInClock final : public PresentClock {
public:
    explicit StandInClock(microseconds oversleep) : m_oversleep(oversleep) {}

    PaceTime Now() override { return m_now; }
    void SleepUntil(PaceTime time) override {
        deadlines.push_back(std::chrono::duration_cast<microseconds>(time));
        if (time > m_now) m_now = time;
        m_now += m_oversleep;
    }
    void Advance(microseconds work) { m_now += work; }

    std::vector<microseconds> deadlines;

private:
    PaceTime m_now{};
    microseconds m_oversleep;
};

struct PacingCase {
    const char* name;
    microseconds oversleep;
    std::vector<microseconds> frames;     // from the end of one Present to the swap's return
    std::vector<microseconds> deadlines;  // the sleeps asked for, as clock times
};

TEST(PresentPacerTest, HoldsPresentsToOnePeriodOnlyWhereTheSwapDidNot) {
    const milliseconds period(10);
    const microseconds ms(1000);
    const PacingCase cases[] = {
        {"a driver that does not wait: each present is due one period after the previous",
         microseconds(0),
         {2 * ms, 2 * ms, 2 * ms, 2 * ms},
         {12 * ms, 22 * ms, 32 * ms}},
        {"waking late does not move the schedule",
         microseconds(700),
         {2 * ms, 2 * ms, 2 * ms, 2 * ms},
         {12 * ms, 22 * ms, 32 * ms}},
        {"a driver that waits for the retrace: nothing is added",
         microseconds(0),
         {10 * ms, 10 * ms, 10 * ms, 10 * ms},
         {}},
        {"a retrace slightly faster than the display reports is still the driver's wait",
         microseconds(0),
         {10 * ms, microseconds(9800), microseconds(9700), microseconds(9800)},
         {}},
        {"a frame short of the period by more than the margin is held",
         microseconds(0),
         {9 * ms, 9 * ms, 9 * ms},
         {19 * ms, 29 * ms}},
        {"a slow frame is not made up for by short ones",
         microseconds(0),
         {2 * ms, 2 * ms, 25 * ms, 2 * ms, 2 * ms},
         {12 * ms, 47 * ms, 57 * ms}},
    };
    for (const PacingCase& c : cases) {
        SCOPED_TRACE(c.name);
        StandInClock clock(c.oversleep);
        PresentPacer pacer(clock);
        for (microseconds work : c.frames) {
            clock.Advance(work);
            pacer.AfterSwap(period);
        }
        EXPECT_EQ(clock.deadlines, c.deadlines);
    }
}

TEST(PresentPacerTest, RefreshPeriodFallsBackTo60HzWhenTheDisplayReportsNone) {
    const std::pair<int, long long> periods[] = {
        {60, 16'666'666}, {144, 6'944'444}, {75, 13'333'333}, {0, 16'666'666}, {-1, 16'666'666},
    };
    for (const auto& [hz, nanoseconds] : periods)
        EXPECT_EQ(RefreshPeriod(hz).count(), nanoseconds) << hz << " Hz";
}

TEST(PresentPacerTest, OnlyTheValueOneOfTheEnvironmentVariableTurnsPacingOff) {
    const std::pair<std::optional<std::string>, bool> values[] = {
        {std::nullopt, false}, {"1", true}, {"0", false}, {"", false}, {"yes", false},
    };
    for (const auto& [value, unpaced] : values) {
        if (value)
            setenv("DFDEMO_UNPACED_PRESENTS", value->c_str(), 1);
        else
            unsetenv("DFDEMO_UNPACED_PRESENTS");
        EXPECT_EQ(UnpacedPresentsRequested(), unpaced) << value.value_or("(unset)");
    }
    unsetenv("DFDEMO_UNPACED_PRESENTS");
}

}  // namespace
}  // namespace d3d9gl
