// The whole program: headless autopilot rides report the finish and no crash.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>

namespace {

// The stunt ride and a level, whose manager takes the finish flag down in the frame it goes up.
TEST(RideBinaryTest, HeadlessAutopilotRidesReportTheFinishAndNoCrash) {
    const char* bin = std::getenv("FLIPRIDE_BIN");
    if (!bin) GTEST_SKIP() << "FLIPRIDE_BIN is not set (run through ctest)";
    const std::string dir = ::testing::TempDir() + "/ride-" + std::to_string(getpid());
    const struct {
        const char* ride;
        const char* seconds;
        double minX;
    } rides[] = {{"--scene scene2", "120", 200.0}, {"--level 2:4 --bike Moto2", "30", 90.0}};
    for (const auto& c : rides) {
        SCOPED_TRACE(c.ride);
        const std::string report = dir + "-report.json";
        const std::string cmd = std::string(bin) + " --headless --save-dir " + dir + " " + c.ride +
                                " --autopilot --seconds " + c.seconds + " --report " + report +
                                " > /dev/null 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        std::ifstream in(report);
        const nlohmann::json r = nlohmann::json::parse(in, nullptr, false);
        ASSERT_FALSE(r.is_discarded());
        ASSERT_TRUE(r.contains("bike"));
        const auto& b = r["bike"];
        EXPECT_TRUE(b["finish"].get<bool>());
        EXPECT_FALSE(b["crashed"].get<bool>());
        EXPECT_GT(b["finishTime"].get<double>(), 0.0);
        EXPECT_GT(b["x"].get<double>(), c.minX);
        EXPECT_NEAR(b["simulatedSeconds"].get<double>(), std::stod(c.seconds), 0.1);
        for (const char* key : {"y", "speed", "flips"})
            EXPECT_TRUE(b.contains(key)) << key;
        std::remove(report.c_str());
    }

    // A stray value after the switch is refused with one line, not a crash.
    const std::string bad =
        std::string(bin) + " --headless --save-dir " + dir + " --autopilot=yes --frames 1 > /dev/null 2>&1";
    EXPECT_NE(std::system(bad.c_str()), 0);
}

// The stunt ride's backflip counts once at the usual frame time and at a slow one.
TEST(RideBinaryTest, Scene2sBackflipCountsAtEveryFrameTime) {
    const char* bin = std::getenv("FLIPRIDE_BIN");
    if (!bin) GTEST_SKIP() << "FLIPRIDE_BIN is not set (run through ctest)";
    for (const char* dt : {"0.0166667", "0.06"}) {
        SCOPED_TRACE(dt);
        const std::string dir = ::testing::TempDir() + "/flip-" + std::to_string(getpid());
        const std::string report = dir + "-report.json";
        const std::string cmd = std::string(bin) + " --headless --save-dir " + dir +
                                " --scene scene2 --autopilot --autopilot-stunts --seconds 40 --dt " + dt +
                                " --report " + report + " > /dev/null 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        std::ifstream in(report);
        const nlohmann::json r = nlohmann::json::parse(in, nullptr, false);
        ASSERT_FALSE(r.is_discarded());
        EXPECT_EQ(r["bike"]["flips"].get<int>(), 1);
        EXPECT_TRUE(r["bike"]["finish"].get<bool>());
        std::remove(report.c_str());
    }
}

} // namespace
