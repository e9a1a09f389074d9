#include <gtest/gtest.h>

#include "qtview/DeadlineTimer.h"

namespace {

using qtview::DeadlineTimer;
constexpr std::int64_t kMs = DeadlineTimer::kNsPerMs;

// A wait asked 0.4 ms into millisecond 5000 for 1000 ms ends when the tick count reaches 6000.
TEST(DeadlineTimer, ARunningTimerIsKeptOnlyWhenItEndsTheWaitNeverEarlyAndNotLongAfter)
{
    const std::int64_t now = 5000 * kMs + 400'000;
    struct Case {
        std::int64_t next_ns;
        bool kept;
    } cases[] = {
        {6000 * kMs, true},
        {6000 * kMs - 1, false},  // the tick count would still read 5999
        {5999 * kMs + 400'000, false},
        {6000 * kMs + 600'000, true},
        {6000 * kMs + DeadlineTimer::kLatestKeptNs, true},
        {6000 * kMs + DeadlineTimer::kLatestKeptNs + 1, false},
        {7000 * kMs, false},  // a whole tick late
    };
    for (const Case& c : cases)
        EXPECT_EQ(DeadlineTimer::Ends(c.next_ns, now, 1000), c.kept) << "next at " << c.next_ns;
}

// A poll that re-arms itself when its tick comes asks each time a little more than a period
// after its last moment; the timer, started slower than asked by its slack, stays just behind.
TEST(DeadlineTimer, ARepeatingTimerStaysBehindAPollThatReArmsFromItsTick)
{
    const int period = 1000;
    std::int64_t next = 0 + std::int64_t{period + DeadlineTimer::kRepeatSlackMs} * kMs;
    for (int tick = 0; tick < 100; ++tick) {
        const std::int64_t ran = next + 1'300'000;  // Qt's wait ended late, then the tick ran
        next += std::int64_t{period + DeadlineTimer::kRepeatSlackMs} * kMs;
        ASSERT_TRUE(DeadlineTimer::Ends(next, ran, period)) << "tick " << tick;
    }
}

}  // namespace
