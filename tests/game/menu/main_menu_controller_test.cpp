// The classic main menu: the balance text, the one-time purchase of the second set, the
// loading cover, the panels, the sound toggle, the store pages and the music carried into
// the selection screens.
#include "classic_fixture.h"

using namespace engine;
using platform::PrefStore;

// A refusal has to leave both the screen and the save as they were, so the lock, the question, the
// stored values and the balance text are each checked after the failed attempts.
TEST_F(ClassicFixture, FreshSaveShowsZeroAndTheSecondSetCanNeverBeBought) {
    MainMenuController* mm = buildMenu();
    EXPECT_EQ(mm->Score->getText(), "$ : 0");
    EXPECT_TRUE(active(mm->ModeLock2));

    mm->Play();
    mm->Mode2Lock();
    ASSERT_TRUE(active(mm->MQ2));
    // Yes is pressed three times because a refusal that changed some state on its way out could
    // let a later press through.
    for (int i = 0; i < 3; ++i)
        mm->Yes1();
    EXPECT_TRUE(active(mm->MQ2)) << "the question stays open";
    EXPECT_TRUE(active(mm->ModeLock2));
    EXPECT_EQ(PrefStore::getInt(SaveKeys::ModeLock2), 0);
    // The key's presence is checked rather than its value: a purchase that wrote 0 back would show
    // the same balance on screen.
    EXPECT_FALSE(PrefStore::hasKey(SaveKeys::Score)) << "a refused purchase writes nothing";
    EXPECT_EQ(mm->Score->getText(), "$ : 0");
    mm->No();
    EXPECT_FALSE(active(mm->MQ2));
}

// The three rows fix the price at 10000 with an inclusive limit: 12000 leaves 2000, exactly 10000
// leaves 0, and 9999, one short, is refused and keeps its full balance.
TEST_F(ClassicFixture, SecondSetPurchaseAtAndAroundItsPrice) {
    struct Case {
        int score;
        bool bought;
        int scoreAfter;
        const char* text;
    };
    const Case cases[] = {
        {12000, true, 2000, "$ : 2000"},
        {10000, true, 0, "$ : 0"},
        {9999, false, 9999, "$ : 9999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        // The store is opened anew for each row, before the score is set and the menu is built.
        // Otherwise the ModeLock2 of 1 saved by the 10000 row would still be there when the 9999
        // row expects 0.
        PrefStore::openInMemory();
        PrefStore::setInt(SaveKeys::Score, c.score);
        MainMenuController* mm = buildMenu();
        mm->Mode2Lock();
        mm->Yes1();
        EXPECT_EQ(PrefStore::getInt(SaveKeys::Score), c.scoreAfter);
        EXPECT_EQ(PrefStore::getInt(SaveKeys::ModeLock2), c.bought ? 1 : 0);
        EXPECT_EQ(active(mm->MQ2), !c.bought);
        EXPECT_EQ(active(mm->ModeLock2), !c.bought);
        EXPECT_EQ(mm->Score->getText(), c.text);
    }
}

// The save is kept between the two builds, so the second menu has to find the purchase in it. Its
// balance is still 12000 - 10000 = 2000, which shows that starting the menu charges nothing.
TEST_F(ClassicFixture, BoughtSetStaysOpenOnLaterStartsAndIsNotSoldTwice) {
    PrefStore::setInt(SaveKeys::Score, 12000);
    buildMenu()->Yes1();
    MainMenuController* again = buildMenu();
    EXPECT_FALSE(active(again->ModeLock2));
    EXPECT_EQ(again->Score->getText(), "$ : 2000");
}

// The two checks stand on either side of the three-second mark: the cover is still up at 2.9 s and
// gone two frames of roughly 0.1 s later.
TEST_F(ClassicFixture, LoadingCoverLeavesThreeSecondsAfterStart) {
    MainMenuController* mm = buildMenu();
    frames(28); // 2.9 s
    EXPECT_TRUE(active(mm->LoadingPanel));
    frames(2);
    EXPECT_FALSE(active(mm->LoadingPanel));
}

// Both values are static and outlive a scene, so they are planted before the menu is built and the
// menu has to pick them up as it starts. The tolerance on the music leaves room for the little
// that may play during the build.
TEST_F(ClassicFixture, StartRestoresTimeScaleAndMusicPosition) {
    Time::setTimeScale(0.0001f);
    MainMenuController::PLaybackTime = 12.5f;
    MainMenuController* mm = buildMenu();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_NEAR(mm->BGMusic->time(), 12.5, 0.25);
}

TEST_F(ClassicFixture, PlayAndBackSwapTheMainAndModePanels) {
    MainMenuController* mm = buildMenu();
    mm->Play();
    EXPECT_FALSE(active(mm->MainMenu));
    EXPECT_TRUE(active(mm->ModePanel));
    mm->BackMode();
    EXPECT_TRUE(active(mm->MainMenu));
    EXPECT_FALSE(active(mm->ModePanel));
}

TEST_F(ClassicFixture, SoundToggleSwapsFacesAndSetsTheMasterVolume) {
    MainMenuController* mm = buildMenu();
    auto* audio = AudioSystem::current();
    ASSERT_NE(audio, nullptr);
    // Off comes first, so the 1.0 checked later has to come from TurnSoundOn and not from the
    // volume the menu began with.
    mm->TurnSoundOff();
    EXPECT_FLOAT_EQ(audio->volume(), 0.0f);
    EXPECT_TRUE(active(mm->SoundOff));
    EXPECT_FALSE(active(mm->SoundOn));
    mm->TurnSoundOn();
    EXPECT_FLOAT_EQ(audio->volume(), 1.0f);
    EXPECT_FALSE(active(mm->SoundOff));
    EXPECT_TRUE(active(mm->SoundOn));
    EXPECT_FALSE(PrefStore::hasKey(SaveKeys::SVolume)) << "the toggle is for this run only";
}

// The opened addresses are compared as an ordered list, so the four calls must stay in the same
// order as the fallbacks below.
TEST_F(ClassicFixture, StoreButtonsOpenTheirPagesAndTheSettingsCanMoveThem) {
    MainMenuController* mm = buildMenu();
    mm->RateUs();
    mm->MoreGames();
    mm->AD1();
    mm->AD2();
    const std::vector<std::string> fallbacks = {StoreLinks::game(), StoreLinks::developer(),
                                                StoreLinks::product1(), StoreLinks::product2()};
    EXPECT_EQ(platform::Os::openedAddresses(), fallbacks);
    for (const auto& a : fallbacks)
        EXPECT_EQ(platform::Os::checkAddress(a), "") << a;

    // Without this the four addresses opened above would still stand at the front of the list
    // compared at the end.
    platform::Os::clearRecords();
    platform::RemoteSettings::fetchText(R"({"StorePageGame": "https://example.org/rate",
                                            "StorePageProduct2": "not an address"})");
    mm->RateUs();
    mm->AD2();
    // One entry for two presses: the malformed setting for the second product is neither opened
    // nor replaced by the built-in address.
    EXPECT_EQ(platform::Os::openedAddresses(), std::vector<std::string>{"https://example.org/rate"})
        << "a bad address is refused, not opened";
}

TEST_F(ClassicFixture, ModesLoadTheSelectionScreensAndCarryTheMusicOn) {
    const std::pair<void (MainMenuController::*)(), const char*> modes[] = {
        {&MainMenuController::Mode1, "LevelSelection"},
        {&MainMenuController::Mode2, "LevelSelection2"},
    };
    for (const auto& [mode, scene] : modes) {
        SCOPED_TRACE(scene);
        MainMenuController* mm = buildMenu();
        frames(40); // 4 s into the tune
        // The position is measured rather than taken to be 4 s, because the menu starts its music
        // from PLaybackTime, which an earlier round may have left above zero. It is read before
        // the mode call, while the menu is still the running scene.
        const double position = mm->BGMusic->time();
        // The tune must be well past its beginning, or a selection screen that restarted it from
        // zero could still land within the 0.25 s tolerance below.
        ASSERT_GT(position, 3.5);
        (mm->*mode)();
        EXPECT_TRUE(active(mm->LoadingPanel));
        EXPECT_FLOAT_EQ(MainMenuController::PLaybackTime, float(position));
        frames(2);
        ASSERT_EQ(SceneManager::activeName(), scene);
        auto* screen = findObjectOfType<LevelSelectionScreen>();
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(screen->BGMusic);
        EXPECT_NEAR(screen->BGMusic->time(), position, 0.25) << "the tune goes on where the menu left it";
    }
}
