// The two ends of a level: the complete and fail panels, their figures, claims, doublings,
// unlocks and skips.
#include "level_fixture.h"

using namespace engine;

namespace {

class LevelResults : public LevelFixture {
protected:
    // The ride of the examples: 3 coins, 4.9 s in the air, 2 flips.
    void ride(int mode, int level) {
        start(mode, level);
        for (int i = 0; i < 3; ++i)
            gm().coinUpdate();
        gm().flipUpdater();
        gm().flipUpdater();
        GameManager2::inAirTime = 4.9f;
    }
    void complete() {
        gm().LevelCompleted();
        frames(80); // every count-up has ended (the last starts 5 s in and takes 2 s)
    }
    void fail() {
        gm().LevelFail();
        realSeconds(2.05);
        frames(60);
    }
    std::vector<std::string> completeFigures() {
        return {text(gm().collectedCoinsCompletePanel), text(gm().inAirTimerCoins), text(gm().flipsCoins),
                text(gm().levelTriedCoins), text(gm().totalCoins)};
    }
    std::vector<std::string> failFigures() {
        return {text(gm().collectedCoinFailPanel), text(gm().inAirTimerCoinsFailPanel),
                text(gm().flipsCoinsFailPanel), text(gm().totalCoinsFailPanel)};
    }
    using Figures = std::vector<std::string>;
};

TEST_F(LevelResults, AFirstGoPassShowsItsFiguresAndPaysTheTotalOnClaim) {
    ride(0, 4);
    complete();
    EXPECT_TRUE(active(gm().completePanel));
    EXPECT_EQ(completeFigures(), (Figures{"3", "40", "500", "2000", "2543"}));
    EXPECT_EQ(text(gm().exppressionWords), "Amazing!\n You have completed on your first Go!");
    EXPECT_EQ(text(gm().triedTimeIndicator), "0");
    EXPECT_EQ(CurrencyManager::currencyValue, 0); // nothing paid before the claim
    gm().ClaimReward();
    EXPECT_EQ(CurrencyManager::currencyValue, 2543);
    EXPECT_EQ(pref(SaveKeys::Currency), 2543);
    frames(40);
    EXPECT_EQ(completeFigures(), (Figures{"0", "0", "0", "0", "0"}));
    EXPECT_EQ(text(gm().upperBarCoins), "2543");
}

TEST_F(LevelResults, ADoubledPassPaysTwiceTheTotal) {
    ride(0, 4);
    complete();
    gm().DoubletheReward();
    EXPECT_TRUE(GameManager2::isDoubleReward);
    frames(80);
    EXPECT_EQ(completeFigures(), (Figures{"6", "80", "1000", "4000", "5086"}));
    gm().ClaimReward();
    EXPECT_EQ(CurrencyManager::currencyValue, 5086);
    EXPECT_FALSE(GameManager2::isDoubleReward);
}

TEST_F(LevelResults, TheFinishSequenceOpensTheCompletePanelEightSecondsLaterAndTheClaimFiveAfterThat) {
    ride(0, 4);
    frame();
    BodyTrigger::finish = true;
    frame(); // the level manager sees the finish
    EXPECT_FALSE(BodyTrigger::finish);
    frames(19); // 1.9 s
    GameObject* bikeCam = gm().activeBike->transform().find("body/Camera")
                              ? &gm().activeBike->transform().find("body/Camera")->gameObject()
                              : nullptr;
    ASSERT_NE(bikeCam, nullptr);
    EXPECT_FALSE(bikeCam->activeSelf());
    frames(2);
    EXPECT_TRUE(bikeCam->activeSelf());
    EXPECT_FALSE(find("Main Camera") && find("Main Camera")->activeSelf());
    frames(58);
    EXPECT_FALSE(active(gm().completePanel));
    frames(2); // 8 s after the finish
    EXPECT_TRUE(active(gm().completePanel));
    EXPECT_FALSE(active(gm().claimButton));
    frames(52);
    EXPECT_TRUE(active(gm().claimButton));
}

TEST_F(LevelResults, TheSameRideCrashingShowsTheFailFiguresAndRaisesTheFailCounter) {
    ride(0, 4);
    fail();
    EXPECT_TRUE(active(gm().failPanel));
    EXPECT_EQ(text(gm().exppressionWordsFail), "Ohhhh!\n Most of Players Failed 1st Time!");
    EXPECT_EQ(failFigures(), (Figures{"3", "40", "500", "543"}));
    EXPECT_EQ(pref("FailCounter041"), 1);
    gm().FailPanelClaimReward();
    EXPECT_EQ(CurrencyManager::currencyValue, 543);
}

TEST_F(LevelResults, TheFailSequenceFreezesForTwoRealSeconds) {
    ride(0, 4);
    frame();
    Motorcycle_Controller::crash = true;
    frames(2);
    frames(39);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    frames(1); // 4 s after the crash step
    EXPECT_FLOAT_EQ(Time::timeScale(), GameManager2::kFailTimeScale);
    realSeconds(1.9);
    EXPECT_FALSE(active(gm().failPanel));
    realSeconds(0.2);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(active(gm().failPanel));
}

TEST_F(LevelResults, GreetingsAndTriesBonusFollowEarlierFailures) {
    const struct {
        int failures;
        const char* complete;
        const char* failText;
        int bonus;
    } cases[] = {
        {1, "Excellent!\n Quick Learner! Learnt after 1st Failure",
         "Ouucch!\n Don't Worry! Control is Improving", 1000},
        {2, "Brilliant!\n Fast Learner! Learnt after 2nd Failure",
         "Failed Again!\n Keep On Learning, It's not much Difficult", 666},
        {3, "Good!\n Passed in 3rd Try", "4th Try!\n Try To use Flip Control", 500},
        {4, "Fair!\n Passed in 4th Try", "Well Nice Try!\n Better Luck Next Time!", 400},
        {7, "Passed At Last", "Try Try Again!\n Till You Succeed!", 250},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failures);
        platform::PrefStore::setInt(SaveKeys::FailCounter(1, 3), c.failures);
        ride(1, 3);
        complete();
        EXPECT_EQ(text(gm().exppressionWords), c.complete);
        EXPECT_EQ(text(gm().levelTriedCoins), std::to_string(c.bonus));
        EXPECT_EQ(text(gm().triedTimeIndicator), std::to_string(c.failures));
        EXPECT_EQ(text(gm().totalCoins), std::to_string(543 + c.bonus));
        gm().FailRewardCalculator();
        EXPECT_EQ(text(gm().exppressionWordsFail), c.failText);
    }
}

TEST_F(LevelResults, TwoFailuresThenAPassShowBrilliantAnd666) {
    for (int i = 0; i < 2; ++i) {
        ride(0, 6);
        fail();
    }
    EXPECT_EQ(pref("FailCounter061"), 2);
    ride(0, 6);
    complete();
    EXPECT_EQ(text(gm().exppressionWords), "Brilliant!\n Fast Learner! Learnt after 2nd Failure");
    EXPECT_EQ(text(gm().levelTriedCoins), "666");
}

TEST_F(LevelResults, UnlocksFollowTheLevelPlayedAndTheTwoMilestones) {
    const struct {
        int mode, level, passedBefore, passedAfter, modeLockGain;
    } cases[] = {
        {0, 4, 4, 5, 0},    // the newest level opens the next
        {0, 2, 6, 6, 0},    // a replay of a lower level changes nothing
        {0, 9, 9, 10, 0},   // level 9 is no milestone
        {0, 10, 10, 11, 1}, // mode 0 level 10 opens a mode
        {0, 10, 11, 11, 1}, // ... on every completion
        {1, 10, 1, 11, 0},  {2, 10, 1, 11, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << ":" << c.level);
        platform::PrefStore::setInt(SaveKeys::LevelPassed(c.mode), c.passedBefore);
        const int lockBefore = pref(SaveKeys::ModeLock);
        ride(c.mode, c.level);
        gm().LevelCompleted();
        EXPECT_EQ(pref(SaveKeys::LevelPassed(c.mode)), c.passedAfter);
        EXPECT_EQ(pref(SaveKeys::ModeLock) - lockBefore, c.modeLockGain);
    }
}

TEST_F(LevelResults, CompletingModeZeroLevelTenTwiceRaisesModeLockByTwo) {
    for (int i = 0; i < 2; ++i) {
        ride(0, 10);
        complete();
    }
    EXPECT_EQ(pref(SaveKeys::ModeLock), 2);
}

TEST_F(LevelResults, SkippingALevelRaisesLevelPassedByOneAndOpensTheModePanel) {
    platform::PrefStore::setInt(SaveKeys::LevelPassed(1), 6);
    ride(1, 2); // a lower level than the highest playable one
    gm().SkipLevel();
    EXPECT_EQ(pref(SaveKeys::LevelPassed(1)), 7);
    EXPECT_TRUE(UIManager::isNext);
    frame();
    EXPECT_EQ(SceneManager::activeIndex(), 1);
    bool standard = false;
    for (const auto& e : platform::Analytics::events())
        standard = standard || (e.standard && e.name == platform::Analytics::kLevelComplete);
    EXPECT_TRUE(standard);
}

TEST_F(LevelResults, AnUnclaimedDoublingCarriesIntoTheNextClaim) {
    ride(0, 4);
    fail();
    gm().DoubletheRewardFail();
    ride(0, 5); // left without claiming
    EXPECT_TRUE(GameManager2::isDoubleReward);
    complete();
    gm().ClaimReward();
    EXPECT_EQ(CurrencyManager::currencyValue, 2 * 2543);
    EXPECT_FALSE(GameManager2::isDoubleReward);
}

TEST_F(LevelResults, ShowRewardedStoresTheRewardName) {
    ride(0, 4);
    for (const char* reward : {"DoubleComplete", "DoubleFail", "SkipGame"}) {
        gm().ShowRewarded(reward);
        EXPECT_EQ(platform::PrefStore::getString(SaveKeys::Reward), reward);
    }
}

} // namespace
