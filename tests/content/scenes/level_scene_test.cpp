// The level scene through the real binary: the command line, scenario scripts and the
// report of an autopilot ride.
#include "support/run_game.h"

namespace {

TEST(LevelScene, TheAutopilotFinishesLevelOneAndTheReportHoldsTheCompletePanelsFigures) {
    NEED_GAME_BINARY();
    const test::GameRun r = test::runHeadless("--level 0:1 --bike Moto1 --autopilot --seconds 60");
    // A failed run must stop here with its output, because at() below throws on a missing key and
    // would hide the real cause.
    ASSERT_EQ(r.code, 0) << r.output;
    const auto& level = r.report.at("level");
    EXPECT_EQ(level.at("mode"), 0);
    EXPECT_EQ(level.at("level"), 1);
    EXPECT_EQ(level.at("bike"), "Moto1");
    EXPECT_EQ(level.at("panel"), "complete");
    EXPECT_GT(level.at("finishTime").get<double>(), 0.0);
    // The panel has counted up to the earnings by the end of the run.
    const auto& e = level.at("earnings");
    // The earnings are numbers and the shown figures are the panel's texts, so they are compared
    // as strings: a total of 2500 must read "2500". A run that ended during the count would show a
    // smaller figure.
    const auto& shown = level.at("shown");
    EXPECT_EQ(shown.at("total"), std::to_string(e.at("total").get<int>()));
    EXPECT_EQ(shown.at("coins"), std::to_string(level.at("coins").get<int>()));
    // The bonus and the greeting both belong to a level completed on the first try, so an extra
    // attempt by the autopilot would fail here.
    EXPECT_EQ(shown.at("triesBonus"), "2000");
    EXPECT_EQ(shown.at("greeting"), "Amazing!\n You have completed on your first Go!");
}

// The cases are a missing colon, a level number of 0, letters for numbers and an unknown bike.
// Exit code 2 marks a refused command line, unlike a well-formed option that names a level that is
// not there.
TEST(LevelScene, BadLevelOrBikeOptionsAreRefusedWithAReason) {
    NEED_GAME_BINARY();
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
        // One frame keeps the run short should the options be accepted by mistake.
        const test::GameRun r = test::runHeadless(std::string(c.args) + " --frames 1");
        EXPECT_EQ(r.code, 2) << c.args;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    }
}

// 0:40 has the right form, so it passes the option check and the gap is found only on loading. The
// run then carries on to its frame limit and ends normally.
TEST(LevelScene, ALevelThatDoesNotExistIsReportedNotCrashed) {
    NEED_GAME_BINARY();
    const test::GameRun r = test::runHeadless("--level 0:40 --bike Moto2 --frames 10");
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("Level 40 of mode 0 does not exist"), std::string::npos) << r.output;
}

TEST(LevelScene, RestartFromThePausePanelBeginsUnpaused) {
    NEED_GAME_BINARY();
    const test::GameRun r =
        test::runHeadless("--level 0:1 --bike Moto1 --seconds 30 --script '" FLIP_SOURCE_DIR
                          "/tests/scenarios/level_pause_restart.script'");
    EXPECT_EQ(r.code, 0) << r.output;
}

TEST(LevelScene, EscapeAsksAgainAfterStayAndQuitsWhileAsking) {
    NEED_GAME_BINARY();
    // The quit message looked for below needs the info log level.
    const test::GameRun r =
        test::runHeadless("--level 0:1 --bike Moto1 --seconds 30 --log-level info --script '" FLIP_SOURCE_DIR
                          "/tests/scenarios/level_escape_quits.script'");
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("Quit requested"), std::string::npos) << r.output;
    // At 60 frames a second the 30 s limit is 1800 frames; a smaller count shows that the quit
    // ended the run, not the clock.
    EXPECT_LT(r.report.value("frames", 0), 30 * 60);
}

TEST(LevelScene, ResultPanelsPayWhatTheyShowOnce) {
    NEED_GAME_BINARY();
    // Five Claim presses on the complete panel of 0:1, then back to the menu.
    const test::GameRun claim =
        test::runHeadless("--level 0:1 --bike Moto1 --autopilot --seconds 120 --script '" FLIP_SOURCE_DIR
                          "/tests/scenarios/results_claim_once.script'");
    EXPECT_EQ(claim.code, 0) << claim.output;
    EXPECT_EQ(claim.output.find("expected"), std::string::npos) << claim.output;

    // A crash, then 20 s on the fail panel: the ride's figures stood still from the crash.
    const test::GameRun crash =
        test::runHeadless("--level 0:1 --bike Moto1 --seconds 120 --script '" FLIP_SOURCE_DIR
                          "/tests/scenarios/results_crash_waits.script'");
    ASSERT_EQ(crash.code, 0) << crash.output;
    const auto& level = crash.report.at("level");
    EXPECT_EQ(level.at("panel"), "fail");
    EXPECT_TRUE(level.at("claimed").get<bool>());
    const auto& e = level.at("earnings");
    EXPECT_EQ(e.at("coins"), level.at("coins"));
    // Air time is cut to whole seconds before it is multiplied: 3.7 s pays 30, not 37. Flips pay
    // 250 each, so two pay 500, and coins pay one for one. Because the ride's own figures are read
    // at the end, air time still growing behind the panel would break the match.
    EXPECT_EQ(e.at("airTime"), int(level.at("airTime").get<double>()) * 10);
    EXPECT_EQ(e.at("flips"), level.at("flips").get<int>() * 250);
    // This holds when the wallet was empty before the ride and the total was paid in a single
    // time; a second payment would leave it at twice the total.
    EXPECT_EQ(level.at("wallet"), e.at("total"));
}

// The four figures work together: the crash did happen, the bike got past the checkpoint, its
// height puts it on the deck and not down in a gap, and the ride did not end on the fail panel.
TEST(LevelScene, CSpammedThroughACrashPastTheCheckpointKeepsTheLevelRunning) {
    NEED_GAME_BINARY();
    const test::GameRun r =
        test::runHeadless("--level 1:1 --bike Moto1 --seconds 80 --script '" FLIP_SOURCE_DIR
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
