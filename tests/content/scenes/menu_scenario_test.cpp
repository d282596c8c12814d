// The whole menu flow from a fresh save, through the real binary and its scenario script.
#include "support/run_game.h"

namespace {

TEST(MenuScenario, FreshSaveClaimsUpgradesChoosesPlaysAndComesBackToTheGarage) {
    NEED_GAME_BINARY();
    const test::GameRun r =
        test::runHeadless("--scene 1 --script '" FLIP_SOURCE_DIR "/tests/scenarios/menu_fresh_save.script'");
    EXPECT_EQ(r.code, 0) << test::tail(r.output);
}

} // namespace
