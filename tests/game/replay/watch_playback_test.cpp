// A recorded ride watched at other speeds, paused and sought through ends with the same
// figures as at 1x, and every state hash of the ride still matches its recording.
#include "support/run_game.h"

#include "scratch_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

TEST(WatchPlayback, EverySpeedAndSeekEndsAsOneTimesSpeed) {
    NEED_GAME_BINARY();
    const std::string ride = replaytest::scratchFile("ride.rpl");
    const test::GameRun recorded =
        test::runHeadless("--level 0:3 --bike Moto2 --autopilot --record '" + ride + "'");
    ASSERT_EQ(recorded.code, 0) << test::tail(recorded.output);

    const test::GameRun oneX = test::runHeadless("--replay '" + ride + "'");
    ASSERT_EQ(oneX.code, 0) << test::tail(oneX.output);
    // Stops here if the ride did not finish, since the comparisons below would then agree on an
    // unfinished ride.
    ASSERT_EQ(oneX.report["level"]["panel"], "complete");
    // Ties the 1x replay to the live ride, so the cases below can be compared with the replay
    // alone.
    EXPECT_EQ(oneX.report["level"], recorded.report["level"]);

    struct Case {
        const char* name;
        std::string args;
    };
    // The script path is joined from adjacent literals, which needs FLIP_SOURCE_DIR to be defined
    // as a quoted string.
    const Case cases[] = {
        {"a quarter", "--replay-speed 0.25"},
        {"half", "--replay-speed 0.5"},
        {"four times", "--replay-speed 4"},
        {"sought back and forth, paused",
         "--script '" FLIP_SOURCE_DIR "/tests/scenarios/replay_seek.script'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const test::GameRun r = test::runHeadless("--replay '" + ride + "' " + c.args);
        ASSERT_EQ(r.code, 0) << test::tail(r.output);
        EXPECT_EQ(r.report["level"], oneX.report["level"]);
        EXPECT_EQ(r.report["bike"], oneX.report["bike"]);
        EXPECT_TRUE(r.report["replay"]["firstDifference"].is_null()) << r.report["replay"].dump();
        // Compared with the ride's full frame count: a watch that seeks back must still finish on
        // that number, neither short of it nor beyond.
        EXPECT_EQ(r.report["replay"]["framesPlayed"], oneX.report["replay"]["frames"]);
    }
}

TEST(WatchPlayback, ABadSpeedIsRefused) {
    NEED_GAME_BINARY();
    // 3 lies between two accepted speeds, so this also shows that the value is refused and not
    // moved to the nearest one.
    const test::GameRun r = test::runBinary("--headless --replay-speed 3 --frames 1");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.output.find("--replay-speed wants 0.25, 0.5, 1, 2 or 4"), std::string::npos) << r.output;
}
