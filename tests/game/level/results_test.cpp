// The two ends of a level: the complete and fail panels, their figures, claims, doublings,
// unlocks and skips.
#include "level_fixture.h"

#include <climits>

using namespace engine;

namespace {

// Fixture for the end panels. A test calls ride() to start a level with known figures, then
// complete() or fail() to end it and wait until the counting has settled, and then reads the rows
// as the text a player sees. The figures worth 3, 40 and 500 points come back in most tests,
// giving 543, or 2543 with the full first-go bonus.
class LevelResults : public LevelFixture {
protected:
    // The ride of the examples: 3 coins, 4.9 s in the air, 2 flips.
    void ride(int mode, int level) {
        // The level starts first and the figures are set on the running level; no frame runs after
        // that, so nothing is added to them before the test ends the ride.
        start(mode, level);
        for (int i = 0; i < 3; ++i)
            gm().coinUpdate();
        gm().flipUpdater();
        gm().flipUpdater();
        // Air time pays 10 a whole second, so 4.9 s shows as 40 and not 49. The two flips above
        // bring 250 each.
        GameManager2::inAirTime = 4.9f;
    }
    void complete() {
        gm().LevelCompleted();
        frames(80); // every count-up has ended (the last starts 5 s in and takes 2 s)
    }
    // LevelFail first holds the game slowed down for two seconds of real time, which scaled frames
    // would not get past; hence the real wait, and only then the frames for the count-ups.
    void fail() {
        gm().LevelFail();
        realSeconds(2.05);
        frames(60);
    }
    // The order of the rows is part of the expected lists in the tests: coins, air time, flips,
    // bonus, total.
    std::vector<std::string> completeFigures() {
        const ResultsPanel& r = completeResults();
        return {text(r.coins), text(r.airTime), text(r.flips), text(r.bonus), text(r.total)};
    }
    // The fail panel has no bonus row, so its lists are one entry shorter than those of the
    // complete panel.
    std::vector<std::string> failFigures() {
        const ResultsPanel& r = failResults();
        return {text(r.coins), text(r.airTime), text(r.flips), text(r.total)};
    }
    using Figures = std::vector<std::string>;
    // The wallet as the save holds it (every scene load reads it back).
    static void setWallet(int coins) {
        // Both copies are needed. With the static alone, the next ride() would start from the old
        // stored balance; with the store alone, a check made before a load would see the old
        // static.
        CurrencyManager::currencyValue = coins;
        platform::PrefStore::setInt(SaveKeys::Currency, coins);
    }
};

// With no earlier failure the bonus is 2000, so the total is 3 + 40 + 500 + 2000 = 2543. The
// wallet is paid and saved within the claim call itself; the rows then run down to 0 and the upper
// bar reaches the new balance over the following frames.
TEST_F(LevelResults, AFirstGoPassShowsItsFiguresAndPaysTheTotalOnClaim) {
    ride(0, 4);
    complete();
    EXPECT_TRUE(active(completeResults().panel));
    EXPECT_EQ(completeFigures(), (Figures{"3", "40", "500", "2000", "2543"}));
    EXPECT_EQ(text(completeResults().greeting), "Amazing!\n You have completed on your first Go!");
    EXPECT_EQ(text(completeResults().tries), "0");
    EXPECT_EQ(CurrencyManager::currencyValue, 0); // nothing paid before the claim
    gm().ClaimReward();
    EXPECT_EQ(CurrencyManager::currencyValue, 2543);
    EXPECT_EQ(pref(SaveKeys::Currency), 2543);
    frames(40);
    EXPECT_EQ(completeFigures(), (Figures{"0", "0", "0", "0", "0"}));
    EXPECT_EQ(text(gm().upperBarCoins), "2543");
}

// Doubling acts on each row as well as on the total, so the panel still adds up: 6 + 80 + 1000 +
// 4000 = 5086. The claim clears the flag, which keeps it from reaching a later reward.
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

// Frames are 0.1 s long. Counted from the frame that sees the finish, the checks fall at 1.9 s and
// 2.1 s around the camera change, at 7.9 s and 8.1 s around the panel, and 5.2 s after that for
// the claim button.
TEST_F(LevelResults, TheFinishSequenceOpensTheCompletePanelEightSecondsLaterAndTheClaimFiveAfterThat) {
    ride(0, 4);
    frame();
    BodyTrigger::finish = true;
    frame(); // the level manager sees the finish
    // The level manager clears the flag when it reads it, so one finish starts one sequence.
    EXPECT_FALSE(BodyTrigger::finish);
    frames(19); // 1.9 s
    // Looked up by path from the bike, which also reaches the camera while it is still switched
    // off.
    GameObject* bikeCam = gm().activeBike->transform().find("body/Camera")
                              ? &gm().activeBike->transform().find("body/Camera")->gameObject()
                              : nullptr;
    ASSERT_NE(bikeCam, nullptr);
    EXPECT_FALSE(bikeCam->activeSelf());
    frames(2);
    EXPECT_TRUE(bikeCam->activeSelf());
    // Holds when the main camera is switched off and also when it can no longer be found.
    EXPECT_FALSE(find("Main Camera") && find("Main Camera")->activeSelf());
    frames(58);
    EXPECT_FALSE(active(completeResults().panel));
    frames(2); // 8 s after the finish
    EXPECT_TRUE(active(completeResults().panel));
    EXPECT_FALSE(active(completeResults().claimButton));
    frames(52);
    EXPECT_TRUE(active(completeResults().claimButton));
}

// A crash pays the ride figures without a bonus: 3 + 40 + 500 = 543.
TEST_F(LevelResults, TheSameRideCrashingShowsTheFailFiguresAndRaisesTheFailCounter) {
    ride(0, 4);
    fail();
    EXPECT_TRUE(active(failResults().panel));
    EXPECT_EQ(text(failResults().greeting), "Ohhhh!\n Most of Players Failed 1st Time!");
    EXPECT_EQ(failFigures(), (Figures{"3", "40", "500", "543"}));
    // The key is written out instead of being built with SaveKeys::FailCounter, so a change to the
    // format of saved keys fails here. Mode 0 and level 4 give 041.
    EXPECT_EQ(pref("FailCounter041"), 1);
    gm().FailPanelClaimReward();
    EXPECT_EQ(CurrencyManager::currencyValue, 543);
}

// The crash leads to four seconds at normal speed, then two real seconds at kFailTimeScale, then
// the panel with the speed back at 1. The second wait is measured in real seconds because scaled
// time hardly tells how long a slowed game has lasted.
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
    EXPECT_FALSE(active(failResults().panel));
    realSeconds(0.2);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(active(failResults().panel));
}

// The bonus is 2000 divided by the number of tries, in whole numbers: two failures make three
// tries and 2000 / 3 = 666, seven make eight tries and 250. The row with 7 stands for counts past
// the last one with a greeting of its own.
TEST_F(LevelResults, GreetingsAndTriesBonusFollowEarlierFailures) {
    const struct {
        int failures;
        const char* complete;
        // The text for one more crash on top of the earlier failures, so the row with 1 holds the
        // greeting of the second failure.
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
        EXPECT_EQ(text(completeResults().greeting), c.complete);
        EXPECT_EQ(text(completeResults().bonus), std::to_string(c.bonus));
        EXPECT_EQ(text(completeResults().tries), std::to_string(c.failures));
        EXPECT_EQ(text(completeResults().total), std::to_string(543 + c.bonus));
        // Called directly to get the fail greeting for the same counter without going through the
        // slowed fail sequence.
        gm().FailRewardCalculator();
        EXPECT_EQ(text(failResults().greeting), c.failText);
    }
}

// Here the counter is raised by real failures instead of being stored by the test, so it has to
// survive the level starts in between.
TEST_F(LevelResults, TwoFailuresThenAPassShowBrilliantAnd666) {
    for (int i = 0; i < 2; ++i) {
        ride(0, 6);
        fail();
    }
    EXPECT_EQ(pref("FailCounter061"), 2);
    ride(0, 6);
    complete();
    EXPECT_EQ(text(completeResults().greeting), "Brilliant!\n Fast Learner! Learnt after 2nd Failure");
    EXPECT_EQ(text(completeResults().bonus), "666");
}

TEST_F(LevelResults, UnlocksFollowTheLevelPlayedAndTheTwoMilestones) {
    const struct {
        // The rows fit one rule: LevelPassed becomes the greater of its old value and level + 1.
        // Level 2 with 6 stored stays at 6, while level 10 with 1 stored jumps to 11.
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
        // The store is kept from row to row and two rows raise ModeLock, so the gain is compared
        // and not the value.
        const int lockBefore = pref(SaveKeys::ModeLock);
        ride(c.mode, c.level);
        // No frame follows, so the unlock has to be saved within the call itself, not once the
        // panel has opened.
        gm().LevelCompleted();
        EXPECT_EQ(pref(SaveKeys::LevelPassed(c.mode)), c.passedAfter);
        EXPECT_EQ(pref(SaveKeys::ModeLock) - lockBefore, c.modeLockGain);
    }
}

// The second run replays a level already passed and still counts, so ModeLock follows the number
// of completions, not of newly opened levels.
TEST_F(LevelResults, CompletingModeZeroLevelTenTwiceRaisesModeLockByTwo) {
    for (int i = 0; i < 2; ++i) {
        ride(0, 10);
        complete();
    }
    EXPECT_EQ(pref(SaveKeys::ModeLock), 2);
}

// The stored value grows from 6 to 7 even though level 2 was being played; going by the level
// played would have left it at 6.
TEST_F(LevelResults, SkippingALevelRaisesLevelPassedByOneAndOpensTheModePanel) {
    platform::PrefStore::setInt(SaveKeys::LevelPassed(1), 6);
    ride(1, 2); // a lower level than the highest playable one
    gm().SkipLevel();
    EXPECT_EQ(pref(SaveKeys::LevelPassed(1)), 7);
    EXPECT_TRUE(UIManager::isNext);
    // The scene change takes effect in the next frame, so the active scene is checked after it.
    frame();
    EXPECT_EQ(SceneManager::activeIndex(), 1);
    bool standard = false;
    // A skip is also reported as a standard level-complete event, so the list is searched for one
    // with both the flag and the name.
    for (const auto& e : platform::Analytics::events())
        standard = standard || (e.standard && e.name == platform::Analytics::kLevelComplete);
    EXPECT_TRUE(standard);
}

TEST_F(LevelResults, AClaimPaysOnceHoweverOftenItIsPressed) {
    const struct {
        const char* name;
        bool failPanel, doubled;
        int paid;
        Figures shownAfter;
    } cases[] = {
        {"complete", false, false, 2543, {"0", "0", "0", "0", "0"}},
        {"complete doubled", false, true, 5086, {"0", "0", "0", "0", "0"}},
        {"fail", true, false, 543, {"0", "0", "0", "0"}},
        {"fail doubled", true, true, 1086, {"0", "0", "0", "0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting at 100 tells a payment that is added from one that overwrites the balance.
        setWallet(100);
        ride(0, 4);
        c.failPanel ? fail() : complete();
        ResultsPanel& r = c.failPanel ? failResults() : completeResults();
        if (c.doubled) {
            c.failPanel ? gm().DoubletheRewardFail() : gm().DoubletheReward();
            // Both doubling calls are made whichever panel is up. The amount must stay at twice
            // the total, 5086 or 1086, and not grow to four times.
            gm().DoubletheReward(); // a second video doubles nothing more
            gm().DoubletheRewardFail();
            frames(80);
        }
        // The claim method is called directly, so hiding the button is not enough to pass: the
        // method itself must refuse to pay again.
        for (int press = 0; press < 5; ++press) {
            c.failPanel ? gm().FailPanelClaimReward() : gm().ClaimReward();
            frame();
        }
        EXPECT_EQ(CurrencyManager::currencyValue, 100 + c.paid);
        EXPECT_EQ(pref(SaveKeys::Currency), 100 + c.paid);
        // The rows go to 0 only with the claim button gone.
        frames(60);
        EXPECT_FALSE(active(r.claimButton));
        EXPECT_FALSE(active(r.doubleButton));
        EXPECT_EQ(c.failPanel ? failFigures() : completeFigures(), c.shownAfter);
        // A video that ends after the claim changes nothing.
        c.failPanel ? gm().DoubletheRewardFail() : gm().DoubletheReward();
        c.failPanel ? gm().FailPanelClaimReward() : gm().ClaimReward();
        EXPECT_EQ(CurrencyManager::currencyValue, 100 + c.paid);
    }
}

// The claim comes 1 s after completion, ahead of the button's entrance at 5 s. The checks run at 7
// s, when an entrance that ignored the claim would have brought the button back.
TEST_F(LevelResults, ALateClaimButtonIsNotOfferedAgainAfterTheClaim) {
    ride(0, 4);
    gm().LevelCompleted();
    frames(10);
    gm().ClaimReward(); // before the button's own entrance
    frames(60);
    EXPECT_FALSE(active(completeResults().claimButton));
    EXPECT_EQ(CurrencyManager::currencyValue, 2543);
}

// The doubling flag is static and would outlive its level, so starting another level has to clear
// it. Otherwise the pass on level 5 would pay 5086 instead of 2543.
TEST_F(LevelResults, ADoublingBelongsToThePanelItWasWatchedOn) {
    ride(0, 4);
    fail();
    gm().DoubletheRewardFail();
    EXPECT_TRUE(GameManager2::isDoubleReward);
    ride(0, 5); // left without claiming
    EXPECT_FALSE(GameManager2::isDoubleReward);
    complete();
    gm().ClaimReward();
    EXPECT_EQ(CurrencyManager::currencyValue, 2543);

    // A complete-panel video that ends while the fail panel is up doubles nothing there.
    ride(0, 6);
    fail();
    gm().DoubletheReward();
    gm().FailPanelClaimReward();
    EXPECT_EQ(CurrencyManager::currencyValue, 2543 + 543);
}

TEST_F(LevelResults, ClaimsSaturateAndOddFailCountersReadAsNone) {
    // The doubled claim of 5086 does not fit in the 1000 left below INT_MAX. The sum has to stop
    // at the limit, since signed overflow is undefined and a wrapped balance would be negative.
    setWallet(INT_MAX - 1000);
    ride(0, 4);
    complete();
    gm().DoubletheReward();
    gm().ClaimReward();
    EXPECT_EQ(CurrencyManager::currencyValue, INT_MAX);
    EXPECT_EQ(pref(SaveKeys::Currency), INT_MAX);

    // Values that would break the bonus sum if used as they are: -1 makes the number of tries 0
    // and so the divisor 0, INT_MAX overflows when 1 is added, and 2000000 would leave a bonus of
    // 0.
    for (int stored : {-1, -7, INT_MIN, INT_MAX, 2000000}) {
        SCOPED_TRACE(stored);
        setWallet(0);
        platform::PrefStore::setInt(SaveKeys::FailCounter(0, 3), stored);
        ride(0, 3);
        complete();
        EXPECT_EQ(text(completeResults().bonus), "2000");
        EXPECT_EQ(text(completeResults().tries), "0");
        EXPECT_EQ(text(completeResults().greeting), "Amazing!\n You have completed on your first Go!");
        gm().ClaimReward();
        EXPECT_EQ(CurrencyManager::currencyValue, 2543);
        // Stored again so that the failing run starts from the odd value whatever the pass has
        // done to it. The failure must then write 1, not the odd value plus 1.
        platform::PrefStore::setInt(SaveKeys::FailCounter(0, 3), stored);
        ride(0, 3);
        fail();
        EXPECT_EQ(pref(SaveKeys::FailCounter(0, 3)), 1);
    }
}

// Leaving counts as a claim if none was made. The last row claims first and then leaves, and must
// not be paid twice.
TEST_F(LevelResults, LeavingAnUnclaimedCompletePanelPaysTheShownTotalOnce) {
    const struct {
        const char* name;
        std::function<void(GameManager2&)> leave;
        bool claimFirst, doubled;
        int paid;
    } cases[] = {
        {"menu", [](GameManager2& g) { g.MainLoader(false); }, false, false, 2543},
        {"next", [](GameManager2& g) { g.MainLoader(true); }, false, false, 2543},
        {"replay", [](GameManager2& g) { g.Restart_Retry_Replay(); }, false, false, 2543},
        {"replay doubled", [](GameManager2& g) { g.Restart_Retry_Replay(); }, false, true, 5086},
        {"claimed, then menu", [](GameManager2& g) { g.MainLoader(false); }, true, false, 2543},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setWallet(0);
        ride(0, 4);
        complete();
        // No frames run after the doubling, so leaving has to pay the full doubled total while the
        // rows are still counting up.
        if (c.doubled) gm().DoubletheReward();
        if (c.claimFirst) gm().ClaimReward();
        c.leave(gm());
        // Lets the scene change happen, after which the wallet has been read back from the save; a
        // payment made to the static alone would be lost here.
        frame();
        EXPECT_EQ(CurrencyManager::currencyValue, c.paid);
        EXPECT_EQ(pref(SaveKeys::Currency), c.paid);
    }
    // The fail panel and a level left before its end pay nothing on the way out.
    setWallet(0);
    ride(0, 4);
    fail();
    gm().MainLoader(false);
    ride(0, 4);
    gm().Restart_Retry_Replay();
    frame();
    EXPECT_EQ(CurrencyManager::currencyValue, 0);
}

// Ten frames of 0.1 s in the air give about 1 s, and the panel pays 1 coin + 10 for air time = 11.
// The flags raised later would add flips, wheelie time and air time if counting went on.
TEST_F(LevelResults, ACrashFreezesTheRideFiguresAndThePanelPaysWhatItShows) {
    start(0, 4);
    gm().coinUpdate();
    frame();
    // Airborne when it crashes: nothing counts from the crash on.
    bike()->inAir = true;
    frames(10);
    const float air = GameManager2::inAirTime;
    // The tolerance allows for one frame more or less.
    EXPECT_NEAR(air, 1.0f, 0.11f);
    Motorcycle_Controller::crash = true;
    // Raised in the same step as the crash, so even a flip that ends at that moment must not
    // count.
    bike()->flipDone = true;
    frames(40);
    bike()->inAir = true;
    bike()->oneWheeling = true;
    realSeconds(2.05);
    frames(10);
    ASSERT_TRUE(active(failResults().panel));
    bike()->inAir = true;
    frames(200); // 20 s on the panel
    EXPECT_FLOAT_EQ(GameManager2::inAirTime, air);
    EXPECT_FLOAT_EQ(GameManager2::wheelieTime, 0.0f);
    EXPECT_EQ(gm().flips, 0);
    EXPECT_EQ(failFigures(), (Figures{"1", "10", "0", "11"}));
    gm().FailPanelClaimReward();
    EXPECT_EQ(CurrencyManager::currencyValue, 11);
}

// Both sounds go through the one effects source, so its clip tells which was asked for last, even
// when it has finished playing.
TEST_F(LevelResults, TheFailAndTheWinPlayTheirSounds) {
    for (bool won : {true, false}) {
        SCOPED_TRACE(won ? "win" : "fail");
        ride(0, 4);
        won ? complete() : fail();
        // The effects source holds the clip it was last asked to play.
        const AudioSource& fx = *Game_AudioManager::Instance->fxAudio;
        EXPECT_EQ(fx.clip, won ? Game_AudioManager::Instance->victorySound : Game_AudioManager::Instance->failSound);
    }
}

// The name is read back straight after the call, without a frame, so it has to be in the store
// before the video ends.
TEST_F(LevelResults, ShowRewardedStoresTheRewardName) {
    ride(0, 4);
    for (const char* reward : {"DoubleComplete", "DoubleFail", "SkipGame"}) {
        gm().ShowRewarded(reward);
        EXPECT_EQ(platform::PrefStore::getString(SaveKeys::Reward), reward);
    }
}

} // namespace
