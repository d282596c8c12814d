// The whole first run through the real binary: consent, the welcome reward, a "Coin" video,
// a level ridden by the autopilot and its doubled claim, every coin checked by the script.
#include "support/run_game.h"

namespace {

TEST(AdsFlowScenario, ConsentWelcomeCoinVideoAndADoubledLevelClaim) {
    NEED_GAME_BINARY();
    const test::GameRun r = test::runHeadless("--autopilot --seed 1 --script '" FLIP_SOURCE_DIR
                                                "/tests/scenarios/ads_flow.script'");
    EXPECT_EQ(r.code, 0) << test::tail(r.output, 4000);
}

TEST(AdsFlowScenario, ConsentWithdrawnFromTheMenuIsAskedForAgain) {
    NEED_GAME_BINARY();
    const test::GameRun r =
        test::runHeadless("--script '" FLIP_SOURCE_DIR "/tests/scenarios/consent_withdraw.script'");
    EXPECT_EQ(r.code, 0) << test::tail(r.output, 4000);
}

} // namespace
