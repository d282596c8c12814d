// Opening the menu, the welcome reward, the level scene's flags, the back key and the skip.
#include "menu_fixture.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "platform/analytics.h"
#include "platform/os.h"

using platform::PrefStore;

// Claiming sets each mode's progress to 1, which opens its first level, and ModeLock to 2, which
// opens modes 0 to 2. The saved values are checked one second after the click, while the coin text
// and the panels get another 1.5 s to catch up.
TEST_F(MenuFixture, FreshSaveOpensOnTheWelcomeRewardAndClaimingPaysAndOpensAllModes) {
    openMenu();
    EXPECT_EQ(script("wait 1\n"
                     "expect active 1stTimeReward\n"
                     "expect active UpperBar\n"
                     "expect inactive MainPanel\n"
                     "expect text CoinValue \"0\"\n"
                     "click ClaimReward\n"
                     "wait 1\n"
                     "expect pref int 1stReward 1\n"
                     "expect pref int LevelPassed0 1\n"
                     "expect pref int LevelPassed1 1\n"
                     "expect pref int LevelPassed2 1\n"
                     "expect pref int ModeLock 2\n"
                     "expect pref int Currency 2000\n"
                     "wait 1.5\n"
                     "expect text CoinValue \"2000\"\n"
                     "expect inactive 1stTimeReward\n"
                     "expect active MainPanel\n"),
              "");
}

// One row of the opening table: the state before the menu starts, the single panel that must be
// up, and both flags afterwards. A flag is cleared only when it was the one that chose the panel,
// so a flag that lost to something else stays set for a later start.
struct OpeningCase {
    // Becomes part of the test's name, so it must be unique within the table and made of
    // characters GoogleTest accepts there.
    const char* what;
    bool next, bikeChanger, rewarded;
    const char* opens;
    bool nextAfter, bikeChangerAfter;
};

class OpeningPanel : public MenuFixture, public ::testing::WithParamInterface<OpeningCase> {};

TEST_P(OpeningPanel, LevelFlagsPickTheOpeningPanelOnceAndTheWelcomeRewardComesFirst) {
    const OpeningCase& c = GetParam();
    PrefStore::setInt("1stReward", c.rewarded ? 1 : 0);
    // Both flags are static, so each row sets both, even to false; a true left behind by another
    // row would otherwise choose the panel here.
    UIManager::isNext = c.next;
    UIManager::isBikeChanger = c.bikeChanger;
    openMenu();
    runFor(1.0);
    for (const char* panel : {"1stTimeReward", "MainPanel", "GaragePanel", "ModePanel"}) {
        engine::GameObject* go = engine::findByPath(panel);
        ASSERT_NE(go, nullptr);
        // The panel is turned into a std::string so that the text is compared; two plain char
        // pointers would compare addresses.
        EXPECT_EQ(go->activeSelf(), std::string(panel) == c.opens) << panel;
    }
    EXPECT_EQ(UIManager::isNext, c.nextAfter);
    EXPECT_EQ(UIManager::isBikeChanger, c.bikeChangerAfter);
}

// The rows give the order of precedence: welcome reward, mode flag, garage flag, main panel. With
// both flags set the mode panel opens, isNext drops to false and isBikeChanger stays true. With
// the reward unclaimed, isNext is left at true.
INSTANTIATE_TEST_SUITE_P(
    Flags, OpeningPanel,
    ::testing::Values(OpeningCase{"ModeFlag", true, false, true, "ModePanel", false, false},
                      OpeningCase{"GarageFlag", false, true, true, "GaragePanel", false, false},
                      OpeningCase{"BothFlagsModeFirst", true, true, true, "ModePanel", false, true},
                      OpeningCase{"NoFlag", false, false, true, "MainPanel", false, false},
                      OpeningCase{"WelcomeRewardFirst", true, false, false, "1stTimeReward", true, false}),
    [](const auto& p) { return std::string(p.param.what); });

TEST_F(MenuFixture, TheModeFlagIsUsedUpByOneStart) {
    // The first start uses the flag up: the next one opens the main panel.
    PrefStore::setInt("1stReward", 1);
    UIManager::isNext = true;
    openMenu();
    runFor(0.5);
    // The flag is not touched between the two loads, so only its clearing during the first start
    // can make this one open the main panel.
    openMenu();
    runFor(1.0);
    EXPECT_TRUE(engine::findByPath("MainPanel")->activeSelf());
    EXPECT_FALSE(engine::findByPath("ModePanel")->activeSelf());
}

TEST_F(MenuFixture, BackKeyAsksEveryTimeAndQuitsOnlyWhileAsking) {
    PrefStore::setInt("1stReward", 1);
    openMenu();
    EXPECT_EQ(script("wait 1\n"
                     "expect active MainPanel\n"
                     "key tap Escape\n"
                     "wait 1.5\n"
                     "expect inactive MainPanel\n"
                     "expect active QuitPanel\n"),
              "");
    // The quit request needs its own check, because script() also returns an empty string when a
    // quit cuts the script short. Its result alone would not show that Escape had quit too early.
    EXPECT_FALSE(engine_->quitRequested());
    // After Stay the next press asks again; a press while asking quits.
    EXPECT_EQ(script("click CancelQuit\n"
                     "wait 1.5\n"
                     "expect active MainPanel\n"
                     "key tap Escape\n"
                     "wait 1.5\n"
                     "expect active QuitPanel\n"),
              "");
    EXPECT_FALSE(engine_->quitRequested());
    // Here the quit itself may stop the script before its last command, and script() counts that
    // as success.
    EXPECT_EQ(script("key tap Escape\n"
                     "wait 0.2\n"),
              "");
    EXPECT_TRUE(engine_->quitRequested());
}

// Mode 1 makes LevelPassed1 the progress that counts. The skip raises it from 4 to 5, one above
// the progress and not one above the stored Level of 3. The level names show the same step: a
// closed level has an empty name, so SelectLevel5 is blank before the skip and reads "Level5"
// after it.
TEST_F(MenuFixture, SkipFromTheMenuOpensOneMoreLevelAndBringsTheLevelPanelBackAfterFourSeconds) {
    // Opened before the skip so that its event is recorded, and closed at the end of the test so
    // that the records do not carry over.
    platform::Analytics::openInMemory();
    PrefStore::setInt("1stReward", 1);
    PrefStore::setInt("ModeLock", 2);
    PrefStore::setInt("Mode", 1);
    PrefStore::setInt("Level", 3);
    PrefStore::setInt("LevelPassed1", 4);
    // Brings the menu up on the mode panel, where the script can click ModeSelect1 straight away.
    UIManager::isNext = true;
    openMenu();
    EXPECT_EQ(script("wait 1\n"
                     "click ModeSelect1\n"
                     "wait 2\n"
                     "expect active LevelPanel\n"
                     "expect text SelectLevel4/LevelName \"Level4\"\n"
                     "expect text SelectLevel5/LevelName \"\"\n"),
              "");
    UIManager::Instance->SkipLevel();
    // Checked before another frame runs: the progress is saved within the SkipLevel call, while
    // the panels change over the following seconds.
    EXPECT_EQ(PrefStore::getInt("LevelPassed1"), 5);
    // The three looks fall at 0.6 s, 3.2 s and 4.6 s after the skip, so the last two stand on
    // either side of the four-second return of the level panel.
    runFor(0.6);
    EXPECT_TRUE(engine::findByPath("LoadingPanel")->activeSelf());
    runFor(2.6); // 3.2 s: the loading panel has gone, the level panel is still away
    EXPECT_FALSE(engine::findByPath("LoadingPanel")->activeSelf());
    EXPECT_FALSE(engine::findByPath("LevelPanel")->activeSelf());
    runFor(1.4);
    EXPECT_TRUE(engine::findByPath("LevelPanel")->activeSelf());
    EXPECT_EQ(script("wait 1\n"
                     "expect text SelectLevel5/LevelName \"Level5\"\n"
                     "expect text SelectLevel6/LevelName \"\"\n"),
              "");
    // Other events may be recorded along the way, so the loop asks only whether a standard
    // level-complete event is among them.
    bool standard = false;
    for (const auto& e : platform::Analytics::events())
        if (e.standard && e.name == platform::Analytics::kLevelComplete) standard = true;
    EXPECT_TRUE(standard);
    platform::Analytics::close();
}

// Missing progress counts as 1, the first level being open, so one skip stores 2. Reading the
// missing key as a plain 0 would give 1.
TEST_F(MenuFixture, AbsentProgressSkipStartsFromTheFirstLevel) {
    PrefStore::setInt("1stReward", 1);
    PrefStore::setInt("Mode", 2);
    openMenu();
    runFor(0.2);
    UIManager::Instance->SkipLevel();
    EXPECT_EQ(PrefStore::getInt("LevelPassed2"), 2);
}

// The first root is marked to survive the scene change, so the second load meets an old root and
// has to end up with exactly one.
TEST_F(MenuFixture, EachMenuLoadMakesOneFreshDecorationRootAndTheDroneOrbits) {
    openMenu();
    runFor(0.5);
    engine::GameObject* first = engine::find("MainParent");
    ASSERT_NE(first, nullptr);
    // A root kept across scenes is replaced on the next load, not doubled.
    engine::dontDestroyOnLoad(*first);
    openMenu();
    runFor(0.5);
    int roots = 0;
    // A root already marked for destruction can still turn up in this walk, so it is left out of
    // the count.
    engine_->forEachObject([&](engine::GameObject& go) {
        if (go.name == "MainParent" && !go.markedForDestroy()) ++roots;
    });
    EXPECT_EQ(roots, 1);
    engine::GameObject* drone = engine::findByPath("MainParent/Drone");
    ASSERT_NE(drone, nullptr);
    // The position is copied before time runs on. The test asks only for more than 0.1 units of
    // movement in a second, not for the shape of the path.
    const glm::vec3 before = drone->transform().position();
    runFor(1.0);
    EXPECT_GT(glm::distance(drone->transform().position(), before), 0.1f);
}

// The title and the address go out as one text joined by a space. The notice has to be up right
// after the click and gone 2.5 s later.
TEST_F(MenuFixture, ShareCopiesTheTitleAndAddressAndShowsANotice) {
    // The records belong to the platform layer and not to this fixture's engine, so they are
    // emptied first to make the count of one below mean this click.
    platform::Os::clearRecords();
    PrefStore::setInt("1stReward", 1);
    openMenu();
    EXPECT_EQ(script("wait 1.5\n"
                     "click Share\n"
                     "expect active ShareNotice\n"
                     "expect log \"Shared\"\n"
                     "wait 2.5\n"
                     "expect inactive ShareNotice\n"),
              "");
    ASSERT_EQ(platform::Os::sharedTexts().size(), 1u);
    EXPECT_EQ(platform::Os::sharedTexts()[0], "FlipRide https://flipride.example/get");
}
