// A ghost rides beside the player and touches nothing: the same ride with or without a ghost
// of itself ends with the same figures, and racing oneself shows no gap anywhere.
#include "support/run_game.h"

#include "scratch_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

// Level 3 of the default set has a checkpoint and a finish; the autopilot rides it the same
// way every time.
const std::string kRide = "--level 0:3 --bike Moto2 --autopilot --seconds 34";

} // namespace

TEST(GhostRide, AGhostOfTheSameRideChangesNothingAndShowsNoGap) {
    NEED_GAME_BINARY();
    const std::string track = replaytest::scratchFile("own.track");
    const test::GameRun alone = test::runHeadless(kRide + " --pose-track '" + track + "'");
    ASSERT_EQ(alone.code, 0) << test::tail(alone.output);
    ASSERT_EQ(alone.report["level"]["panel"], "complete") << alone.report.dump(2);
    EXPECT_FALSE(alone.report.contains("ghost")); // no ghost was asked for, none is stored

    const test::GameRun raced = test::runHeadless(kRide + " --ghost '" + track + "'");
    ASSERT_EQ(raced.code, 0) << test::tail(raced.output);
    // Nothing of the ride moved: coins, air time, flips, the finish and the bike's last state.
    EXPECT_EQ(raced.report["level"], alone.report["level"]);
    EXPECT_EQ(raced.report["bike"], alone.report["bike"]);

    const auto& ghost = raced.report["ghost"];
    EXPECT_EQ(ghost["source"], "file");
    EXPECT_EQ(ghost["bike"], "Moto2");
    EXPECT_EQ(ghost["frames"], 34 * 60);
    ASSERT_EQ(ghost["checkpointGaps"].size(), 1u) << ghost.dump();
    EXPECT_NEAR(ghost["checkpointGaps"][0].get<double>(), 0.0, 1e-9);
    ASSERT_TRUE(ghost["finishGap"].is_number()) << ghost.dump();
    EXPECT_NEAR(ghost["finishGap"].get<double>(), 0.0, 1e-9);
}

TEST(GhostRide, AFasterGhostIsAheadAndAnUnreadableOneIsNamed) {
    NEED_GAME_BINARY();
    // The lighter bike's ride, raced on the heavier one: different gaps, same player figures.
    const std::string track = replaytest::scratchFile("moto3.track");
    const test::GameRun fast =
        test::runHeadless("--level 0:3 --bike Moto3 --autopilot --seconds 34 --pose-track '" + track + "'");
    ASSERT_EQ(fast.code, 0) << test::tail(fast.output);
    const test::GameRun alone = test::runHeadless(kRide);
    const test::GameRun raced = test::runHeadless(kRide + " --ghost '" + track + "'");
    ASSERT_EQ(raced.code, 0) << test::tail(raced.output);
    EXPECT_EQ(raced.report["level"], alone.report["level"]);
    EXPECT_EQ(raced.report["ghost"]["bike"], "Moto3");
    ASSERT_TRUE(raced.report["ghost"]["finishGap"].is_number());
    EXPECT_GT(raced.report["ghost"]["finishGap"].get<double>(), 0.0); // the player is behind it

    // A file that is no ride: the level plays without a ghost and the report says why.
    const std::string junk = replaytest::scratchFile("junk.rpl");
    { std::ofstream(junk) << "not a ride"; }
    const test::GameRun broken = test::runHeadless(kRide + " --ghost '" + junk + "'");
    ASSERT_EQ(broken.code, 0) << test::tail(broken.output);
    EXPECT_EQ(broken.report["level"], alone.report["level"]);
    EXPECT_EQ(broken.report["ghost"]["frames"], 0);
    EXPECT_FALSE(broken.report["ghost"]["error"].get<std::string>().empty());
}
