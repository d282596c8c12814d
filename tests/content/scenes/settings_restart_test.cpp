// Settings that stick: the quality picked in the menu is in force after a restart and the
// dropdown shows it; a key rebound in the controls screen drives the bike at once and after
// a restart; a broken settings file gets one clear warning and the defaults.
#include "support/run_game.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using test::GameRun;

// A restart is played as two runs of the binary on one save folder. They are separate processes,
// so only what the first wrote to disk can reach the second.
class SettingsRestart : public ::testing::Test {
protected:
    void SetUp() override {
        NEED_GAME_BINARY();
        // The process id keeps test processes running side by side out of each other's folder; the
        // removal that follows clears what a killed run with the same id may have left.
        dir_ = fs::temp_directory_path() / ("flipride_settings_run_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    // Runs a scenario script in the menu scene on the shared folder. The script does its checks
    // inside the game, so callers look at the exit code; 60 s is the upper limit.
    GameRun menu(const std::string& script) {
        return test::runBinary("--headless --scene 1 --seconds 60 --save-dir '" + dir_.string() +
                               "' --script '" + FLIP_SOURCE_DIR "/tests/scenarios/" + script + "'");
    }
    fs::path dir_;
};

TEST_F(SettingsRestart, QualityChosenInTheMenuIsInForceAtTheNextStart) {
    const GameRun first = menu("settings_choose_quality.script");
    ASSERT_EQ(first.code, 0) << first.output;
    const GameRun second = menu("settings_quality_restored.script");
    EXPECT_EQ(second.code, 0) << second.output;
    // --quality is for one run only: it wins over the file and does not replace it.
    const GameRun once =
        test::runBinary("--headless --frames 2 --quality 4 --save-dir '" + dir_.string() + "'");
    EXPECT_EQ(once.code, 0) << once.output;
    // Read only after the --quality 4 run, so the file shows whether that run wrote its own value:
    // it must still hold the 1 from the first run, not 4. A missing file gives an empty text,
    // which fails the search below.
    std::ifstream in(dir_ / "settings.json");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find("\"quality\": 1"), std::string::npos) << text;
}

TEST_F(SettingsRestart, GhostRidesTurnedOffInTheMenuStayOffAndTheStoredBestRideNoLongerRaces) {
    const fs::path reportFile = dir_ / "report.json";
    // The old report is deleted first, so a ride that writes none cannot be judged by the figures
    // of the ride before it. The parse is told not to throw and gives a discarded value for bad
    // JSON.
    const auto ride = [&] {
        fs::remove(reportFile);
        GameRun run =
            test::runBinary("--headless --level 0:3 --bike Moto2 --autopilot --seconds 34 --save-dir '" +
                            dir_.string() + "' --report '" + reportFile.string() + "'");
        std::ifstream in(reportFile);
        run.report = nlohmann::json::parse(in, nullptr, false);
        return run;
    };
    // The first finish is stored as the best ride; the next ride races it by default.
    const GameRun first = ride();
    // The ride has to finish within its 34 s, as the later runs depend on the best ride it stores.
    // It has no ghost itself because the folder starts empty.
    ASSERT_EQ(first.code, 0) << first.output;
    EXPECT_FALSE(first.report.contains("ghost")) << first.report.dump(2);
    const GameRun raced = ride();
    ASSERT_EQ(raced.code, 0) << raced.output;
    // Shows that a stored ride does race by default; without this, the missing ghost at the end
    // would prove nothing about the setting.
    ASSERT_TRUE(raced.report.contains("ghost")) << raced.report.dump(2);
    EXPECT_GT(raced.report["ghost"]["frames"].get<int>(), 0) << raced.report["ghost"].dump();

    // One run switches ghosts off and a second, started afresh, checks that the choice was kept.
    // The folder is not cleared in between, so the best ride is still there for the last ride to
    // ignore.
    const GameRun off = menu("settings_ghosts_off.script");
    ASSERT_EQ(off.code, 0) << off.output;
    const GameRun restored = menu("settings_ghosts_restored.script");
    EXPECT_EQ(restored.code, 0) << restored.output;
    const GameRun alone = ride();
    ASSERT_EQ(alone.code, 0) << alone.output;
    EXPECT_FALSE(alone.report.contains("ghost")) << alone.report.dump(2);
}

// The first script rebinds the key and tries it in the same run; the second run starts straight in
// a level, so the binding has to come from the saved file.
TEST_F(SettingsRestart, AKeyReboundInTheControlsScreenDrivesTheBikeNowAndAfterARestart) {
    const GameRun first = menu("controls_rebind_throttle.script");
    ASSERT_EQ(first.code, 0) << first.output;
    const GameRun second =
        test::runBinary("--headless --level 0:1 --seconds 60 --save-dir '" + dir_.string() +
                        "' --script '" FLIP_SOURCE_DIR "/tests/scenarios/controls_rebind_kept.script'");
    EXPECT_EQ(second.code, 0) << second.output;
}

// The cases go from text that is no JSON, through a number out of range and a value of the wrong
// type, to an unknown action name. In each the game must still start and exit with 0.
TEST_F(SettingsRestart, ABrokenOrWrongSettingsFileStartsWithTheDefaults) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"{\"graphics\": ", "is not a JSON object; using the defaults (the file was kept as"},
        {"{\"graphics\": {\"quality\": 42}}", "\"graphics.quality\" is 42, not a quality level from 0 to 5"},
        {"{\"graphics\": {\"quality\": \"Low\"}}", "should be a whole number; using the default"},
        {"{\"input\": {\"actions\": {\"wheelie\": {}}}}",
         "there is no action \"wheelie\"; using the default controls"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the game starts. Opening it also empties the file left by the case before.
        std::ofstream(dir_ / "settings.json") << c.text;
        const GameRun r = test::runBinary("--headless --frames 2 --save-dir '" + dir_.string() + "'");
        EXPECT_EQ(r.code, 0) << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
        // Clears the copy set aside for unreadable JSON so that the next case starts without it;
        // for cases that made no copy, removing a missing file is no error.
        fs::remove(dir_ / "settings.json.broken");
    }
}

} // namespace
