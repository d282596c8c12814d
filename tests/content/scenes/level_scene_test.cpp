// The level scene through the real binary: the command line, scenario scripts and the
// report of an autopilot ride.
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct RunResult {
    int code = -1;
    std::string output;
    nlohmann::json report;
};

RunResult flipride(const std::string& args) {
    const char* bin = std::getenv("FLIPRIDE_BIN");
    RunResult r;
    if (!bin) return r;
    static int run = 0;
    const auto dir = std::filesystem::temp_directory_path() /
                     ("flipride_level_" + std::to_string(::getpid()) + "_" + std::to_string(run++));
    std::filesystem::create_directories(dir);
    const auto report = dir / "r.json";
    const std::string cmd = std::string(bin) + " --headless --save-dir '" + dir.string() + "' --report '" +
                            report.string() + "' " + args + " 2>&1";
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
        char buf[512];
        while (std::fgets(buf, sizeof buf, p))
            r.output += buf;
        const int status = ::pclose(p);
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::ifstream in(report);
    if (in) r.report = nlohmann::json::parse(in, nullptr, false);
    std::filesystem::remove_all(dir);
    return r;
}

#define NEED_BINARY()                                                                                        \
    if (!std::getenv("FLIPRIDE_BIN")) GTEST_SKIP() << "FLIPRIDE_BIN is not set"

TEST(LevelScene, TheAutopilotFinishesLevelOneAndTheReportHoldsTheCompletePanelsFigures) {
    NEED_BINARY();
    const RunResult r = flipride("--level 0:1 --bike Moto1 --autopilot --seconds 60");
    ASSERT_EQ(r.code, 0) << r.output;
    const auto& level = r.report.at("level");
    EXPECT_EQ(level.at("mode"), 0);
    EXPECT_EQ(level.at("level"), 1);
    EXPECT_EQ(level.at("bike"), "Moto1");
    EXPECT_EQ(level.at("panel"), "complete");
    EXPECT_GT(level.at("finishTime").get<double>(), 0.0);
    // The panel has counted up to the earnings by the end of the run.
    const auto& e = level.at("earnings");
    const auto& shown = level.at("shown");
    EXPECT_EQ(shown.at("total"), std::to_string(e.at("total").get<int>()));
    EXPECT_EQ(shown.at("coins"), std::to_string(level.at("coins").get<int>()));
    EXPECT_EQ(shown.at("triesBonus"), "2000");
    EXPECT_EQ(shown.at("greeting"), "Amazing!\n You have completed on your first Go!");
}

TEST(LevelScene, BadLevelOrBikeOptionsAreRefusedWithAReason) {
    NEED_BINARY();
    const struct {
        const char* args;
        const char* message;
    } cases[] = {
        {"--level 1", "--level wants MODE:LEVEL"},
        {"--level 0:0", "--level wants MODE:LEVEL"},
        {"--level a:b", "got 'a:b'"},
        {"--bike Moto9", "--bike wants one of Moto1, Moto2, Moto3; got 'Moto9'"},
    };
    for (const auto& c : cases) {
        const RunResult r = flipride(std::string(c.args) + " --frames 1");
        EXPECT_EQ(r.code, 2) << c.args;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    }
}

TEST(LevelScene, ALevelThatDoesNotExistIsReportedNotCrashed) {
    NEED_BINARY();
    const RunResult r = flipride("--level 0:40 --bike Moto2 --frames 10");
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("Level 40 of mode 0 does not exist"), std::string::npos) << r.output;
}

TEST(LevelScene, RestartFromThePausePanelBeginsUnpaused) {
    NEED_BINARY();
    const RunResult r = flipride("--level 0:1 --bike Moto1 --seconds 30 --script '" FLIP_SOURCE_DIR
                                 "/tests/scenarios/level_pause_restart.script'");
    EXPECT_EQ(r.code, 0) << r.output;
}

TEST(LevelScene, EscapeAsksAgainAfterStayAndQuitsWhileAsking) {
    NEED_BINARY();
    const RunResult r =
        flipride("--level 0:1 --bike Moto1 --seconds 30 --log-level info --script '" FLIP_SOURCE_DIR
                 "/tests/scenarios/level_escape_quits.script'");
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("Quit requested"), std::string::npos) << r.output;
    EXPECT_LT(r.report.value("frames", 0), 30 * 60);
}

TEST(LevelScene, ResultPanelsPayWhatTheyShowOnce) {
    NEED_BINARY();
    // Five Claim presses on the complete panel of 0:1, then back to the menu.
    const RunResult claim =
        flipride("--level 0:1 --bike Moto1 --autopilot --seconds 120 --script '" FLIP_SOURCE_DIR
                 "/tests/scenarios/results_claim_once.script'");
    EXPECT_EQ(claim.code, 0) << claim.output;
    EXPECT_EQ(claim.output.find("expected"), std::string::npos) << claim.output;

    // A crash, then 20 s on the fail panel: the ride's figures stood still from the crash.
    const RunResult crash = flipride("--level 0:1 --bike Moto1 --seconds 120 --script '" FLIP_SOURCE_DIR
                                     "/tests/scenarios/results_crash_waits.script'");
    ASSERT_EQ(crash.code, 0) << crash.output;
    const auto& level = crash.report.at("level");
    EXPECT_EQ(level.at("panel"), "fail");
    EXPECT_TRUE(level.at("claimed").get<bool>());
    const auto& e = level.at("earnings");
    EXPECT_EQ(e.at("coins"), level.at("coins"));
    EXPECT_EQ(e.at("airTime"), int(level.at("airTime").get<double>()) * 10);
    EXPECT_EQ(e.at("flips"), level.at("flips").get<int>() * 250);
    EXPECT_EQ(level.at("wallet"), e.at("total"));
}

TEST(LevelScene, CSpammedThroughACrashPastTheCheckpointKeepsTheLevelRunning) {
    NEED_BINARY();
    const RunResult r = flipride("--level 1:1 --bike Moto1 --seconds 80 --script '" FLIP_SOURCE_DIR
                                 "/tests/scenarios/level_respawn_spam.script'");
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(r.output.find("expected"), std::string::npos) << r.output;
    const auto& bike = r.report.at("bike");
    EXPECT_TRUE(bike.at("crashed").get<bool>()) << "the ride did crash";
    EXPECT_GT(bike.at("x").get<double>(), 115.0) << "past the checkpoint";
    EXPECT_NEAR(bike.at("y").get<double>(), 2.09, 0.3) << "standing on the far deck";
    EXPECT_NE(r.report.at("level").at("panel"), "fail");
}

} // namespace
