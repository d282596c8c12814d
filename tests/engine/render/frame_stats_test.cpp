// Frame-time figures for the report and the overlay.
#include "engine/render/frame_stats.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(FrameStats, MedianPercentileAndRate) {
    FrameStats s;
    EXPECT_EQ(s.medianMs(), 0.0);
    for (int i = 1; i <= 100; ++i)
        s.addFrame(static_cast<double>(i)); // 1..100 ms
    EXPECT_DOUBLE_EQ(s.medianMs(), 50.5);
    EXPECT_NEAR(s.percentileMs(99.0), 99.01, 1e-9);
    EXPECT_DOUBLE_EQ(s.percentileMs(100.0), 100.0);
    EXPECT_DOUBLE_EQ(s.percentileMs(0.0), 1.0);
    EXPECT_DOUBLE_EQ(s.lastMs(), 100.0);
    // The rate covers the last 60 frames only: 41..100 ms, mean 70.5 ms.
    EXPECT_NEAR(s.averageFps(), 1000.0 / 70.5, 1e-9);
}

} // namespace
