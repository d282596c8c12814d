#include "engine/core/frame_time.h"

#include <gtest/gtest.h>

#include <vector>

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
        double measured;
        std::int64_t expected; // with no carry before
    } cases[] = {
        {0.0163, toTicks(r)},     {0.0171, toTicks(r)},     // vsync jitter
        {0.0335, toTicks(2 * r)}, {0.0668, toTicks(4 * r)}, // dropped frames
        {0.0250, toTicks(0.025)}, {0.0053, toTicks(0.005)}, // between intervals, or much shorter
        {0.5, toTicks(0.5)},      {0.0, 0},
    };
    for (const Case& c : cases) {
        std::int64_t carry = 0;
        EXPECT_EQ(windowFrameTicks(c.measured, r, carry), c.expected) << c.measured;
    }
    std::int64_t carry = 0;
    EXPECT_EQ(windowFrameTicks(0.0163, 0.0, carry), toTicks(0.016)); // no refresh known
}

TEST(FrameTime, ScaledTicksClampAndCarryTheirFractionSoSlowClocksKeepTheirRate) {
    const std::int64_t frame = toTicks(1.0 / 60.0), max = toTicks(1.0 / 3.0);
    struct Case {
        const char* what;
        std::int64_t real;
        double scale;
        int frames;
        std::int64_t total; // scaled ticks over all the frames
    } cases[] = {
        {"full speed", frame, 1.0, 60, kTicksPerSecond},
        {"half speed", frame, 0.5, 60, kTicksPerSecond / 2},
        {"the pause: 2.4 ticks a frame", frame, 0.0001, 600, 1440},
        {"the crash freeze: 0.24 ticks a frame", frame, 0.00001, 600, 144},
        {"stopped", frame, 0.0, 60, 0},
        {"a hitch is clamped", 10 * max, 1.0, 3, 3 * max},
        {"no time", 0, 1.0, 10, 0},
    };
    for (const Case& c : cases) {
        double carry = 0.0;
        std::int64_t total = 0;
        for (int i = 0; i < c.frames; ++i) {
            const std::int64_t t = scaledTicks(c.real, 1.0 / 3.0, c.scale, carry);
            EXPECT_GE(t, 0) << c.what;
            total += t;
        }
        // Within one tick of the true figure: the carry never loses time.
        EXPECT_NEAR(double(total), double(c.total), 1.0) << c.what;
    }
}

TEST(FrameTime, UnsnappedWindowFramesGoOntoWholeMillisecondsAndKeepToTheRealClock) {
    const double r = 1.0 / 60.0;
    struct Case {
        const char* what;
        double refresh;
        std::vector<double> measured;
    } cases[] = {
        {"no refresh known: uneven frames", 0.0, {0.0213, 0.0187, 0.0351, 0.0101, 0.0599, 0.0042}},
        {"the first frame after loading", 0.0, {0.7, 0.016}},
        {"just under a millisecond left over each time", 0.0, {0.00499, 0.00499, 0.00499, 0.00499, 0.00499}},
        {"between refresh intervals", r, {0.025, 0.0419, 0.0081}},
    };
    for (const Case& c : cases) {
        std::int64_t carry = 0, measured = 0, given = 0;
        for (double m : c.measured) {
            const std::int64_t t = windowFrameTicks(m, c.refresh, carry);
            EXPECT_EQ(t % kWindowGridTicks, 0) << c.what << ": " << m;
            EXPECT_GT(t, 0) << c.what << ": " << m;
            measured += toTicks(m);
            given += t;
            // The game's clock is behind the real one by less than a millisecond, never ahead.
            EXPECT_EQ(measured - given, carry) << c.what;
            EXPECT_GE(carry, 0) << c.what;
            EXPECT_LT(carry, kWindowGridTicks) << c.what;
        }
    }
    // Frames close to the refresh still snap onto it, and leave the carry be.
    std::int64_t carry = 700;
    EXPECT_EQ(windowFrameTicks(0.0171, r, carry), toTicks(r));
    EXPECT_EQ(windowFrameTicks(0.0335, r, carry), 2 * toTicks(r));
    EXPECT_EQ(carry, 700);
}

} // namespace
