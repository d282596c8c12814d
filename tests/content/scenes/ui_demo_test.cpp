// Runs the UI fixture scene through the real binary with its scenario script.
#include "support/run_game.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace {

// Both tests start the game binary as a separate headless process on the UiDemo scene and judge it
// by exit code and captured output, one with a scenario from the source tree, the other with a
// script written on the spot.
TEST(UiDemoScenario, ButtonClickedByPathChangesTheCoinText) {
    NEED_GAME_BINARY();
    const test::GameRun r =
        test::runHeadless("--scene UiDemo --script '" FLIP_SOURCE_DIR "/tests/scenarios/ui_demo.script'");
    EXPECT_EQ(r.code, 0) << r.output;
}

TEST(UiDemoScenario, ClickOnADisabledButtonFailsWithAReason) {
    NEED_GAME_BINARY();
    const auto script = std::filesystem::temp_directory_path() / ("flipride_locked-" + std::to_string(::getpid()) + ".script");
    // The stream is a temporary that closes at the end of this statement, so the script is
    // complete on disk before the game opens it.
    std::ofstream(script) << "until active Canvas/CoinText timeout 5\nclick Canvas/Controls/Locked\n";
    const test::GameRun r = test::runHeadless("--scene UiDemo --script '" + script.string() + "'");
    std::filesystem::remove(script);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.output.find("expected \"Canvas/Controls/Locked\" to be interactable"), std::string::npos)
        << r.output;
}

} // namespace
