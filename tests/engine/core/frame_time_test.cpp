#include "engine/core/frame_time.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

TEST(FrameTime, CommonIntervalsAreWholeTicksThatDivideOutExactly) {
    // A 1/60 s frame must come out as the very double 1.0 / 60.0, so rides recorded before
    // ticks existed and headless runs add up the same clock.
    for (int hz : {30, 50, 60, 75, 90, 120, 144, 240}) {
        const std::int64_t t = toTicks(1.0 / hz);
        EXPECT_EQ(t * hz, kTicksPerSecond) << hz;
        EXPECT_EQ(ticksToSeconds(t), 1.0 / hz) << hz;
    }
    EXPECT_EQ(ticksToSeconds(toTicks(0.02)), 0.02);
    EXPECT_EQ(toTicks(-1.0), 0);
    EXPECT_EQ(toTicks(0.0), 0);
}

TEST(FrameTime, WindowFramesSnapOntoTheRefreshInterval) {
    const double r = 1.0 / 60.0;
    struct Case {
        double measured, expected;
    } cases[] = {
        {0.0163, r},      {0.0171, r},      // vsync jitter
        {0.0335, 2 * r},  {0.0668, 4 * r},  // dropped frames
        {0.0250, 0.0250}, {0.0050, 0.0050}, // between intervals, or much shorter
        {0.5, 0.5},       {0.0, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(snapToRefresh(c.measured, r), c.expected) << c.measured;
    EXPECT_EQ(snapToRefresh(0.0163, 0.0), 0.0163); // no refresh known
}

TEST(FrameTime, ScaledTicksClampRoundAndNeverStopAScaledClock) {
    const std::int64_t frame = toTicks(1.0 / 60.0), max = toTicks(1.0 / 3.0);
    struct Case {
        std::int64_t real;
        double scale;
        std::int64_t expected;
    } cases[] = {
        {frame, 1.0, frame},  {frame, 0.5, frame / 2}, {frame, 0.0001, 2}, // the pause: 2.4 ticks
        {frame, 0.00001, 1},  // the crash freeze: 0.24 ticks, still moving
        {frame, 0.0, 0},      // a real stop
        {10 * max, 1.0, max}, // a hitch is clamped
        {0, 1.0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scaledTicks(c.real, 1.0 / 3.0, c.scale), c.expected) << c.real << " x " << c.scale;
}

} // namespace
