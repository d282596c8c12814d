// Level start, the per-frame step, pause, restart and the quit confirmation.
#include "level_fixture.h"

#include "engine/audio/audio_listener.h"
#include "game/bike/checkpoint.h"

using namespace engine;

namespace {

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class LevelStart : public LevelFixture {};

TEST_F(LevelStart, ActivatesTheChosenLevelOfTheModeAndSpawnsTheBikeAtItsStart) {
    const struct {
        int mode;
        const char* set; // the level roots are named after their set
    } cases[] = {{0, "Default"}, {1, "Sky"}, {2, "City"}, {5, "City"}};
    // Mode 5 stands for a value beyond the three sets and has to fall back to the city levels.
    // Level 7 also shows the step from a level number to an array index, and the two-digit display
    // "07".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        start(c.mode, 7, "Moto2");
        const std::string rootName = std::string(c.set) + "7";
        GameObject* root = find(rootName);
        ASSERT_NE(root, nullptr);
        ASSERT_TRUE(gm().activeBike);
        EXPECT_EQ(gm().activeBike->name, "Moto2(Clone)");
        EXPECT_EQ(gm().activeBike->transform().parent(), &root->transform());
        // The bike is a child of the level root, so world positions are compared; the fixture
        // gives each start a different x, which makes a match conclusive.
        EXPECT_EQ(gm().activeBike->transform().position(), root->transform().find("BikePOs")->position());
        // Only the chosen root is active.
        int activeRoots = 0;
        // Goes through the roots of all three modes, so a level switched on in the wrong set is
        // counted too.
        for (auto* list : {&gm().default_Levels, &gm().sky_Levels, &gm().city_Levels})
            for (auto& r : *list)
                activeRoots += r->activeSelf() ? 1 : 0;
        EXPECT_EQ(activeRoots, 1);
        EXPECT_EQ(text(gm().levelIndicator), "07");
        EXPECT_EQ(text(gm().flipsIndicator), "00");
        EXPECT_EQ(text(gm().collectedCoins), "0");
        EXPECT_EQ(text(gm().inAirTimeIndicator), "scene"); // untouched until the bike flies
    }
}

TEST_F(LevelStart, FillsTheWalletDisplayAddsCrashSourcesAndReportsTheStart) {
    // The running value and the stored one are set alike, so the expected text holds whichever of
    // them the display is filled from.
    CurrencyManager::currencyValue = 1234;
    platform::PrefStore::setInt(SaveKeys::Currency, 1234);
    start(0, 3);
    EXPECT_EQ(text(gm().upperBarCoins), "1234");
    // The fixture puts no audio source on the manager's object, so all three were added by the
    // manager.
    EXPECT_EQ(gm().gameObject().getComponents<AudioSource>().size(), 3u);
    ASSERT_TRUE(gm().hitSC);
    EXPECT_FALSE(gm().hitSC->playOnAwake);
    EXPECT_EQ(gm().hitSC->rolloffMode, RolloffMode::Linear);
    bool started = false;
    for (const auto& e : platform::Analytics::events())
        if (e.name == "Level_Started")
            started = e.params == platform::AnalyticsParams{{"Mode", 0}, {"Level", 3}};
    // The parameters must match as a whole, so an extra or renamed one fails. If the event were
    // sent more than once, the last would decide.
    EXPECT_TRUE(started);
}

// The order of the three starts matters: level 2 must leave the flag at 0, the first level 1 sets
// it, and level 1 of another mode then finds it set.
TEST_F(LevelStart, HelpPanelOnlyOnTheFirstLevelOneEver) {
    start(0, 2);
    // Ten frames are 1 s, longer than the 0.5 s wait before a panel comes up, so a help panel on
    // its way would be visible by now.
    frames(10);
    EXPECT_FALSE(active(gm().helpPanel));
    EXPECT_EQ(pref(SaveKeys::Tutorial), 0);

    start(1, 1);
    frames(10);
    EXPECT_TRUE(active(gm().helpPanel));
    EXPECT_EQ(pref(SaveKeys::Tutorial), 1);

    start(0, 1); // level 1 of another mode: already seen
    frames(10);
    EXPECT_FALSE(active(gm().helpPanel));
    EXPECT_TRUE(active(gm().playPanel));
}

TEST_F(LevelStart, AMissingBikeOrLevelStopsTheStartWithAMessage) {
    start(0, 1, "NoSuchBike");
    // No active bike is the sign that the start stopped. Each case loads the scene again, so the
    // reference belongs to a new manager.
    EXPECT_FALSE(gm().activeBike);
    EXPECT_TRUE(Log::contains("No bike named 'NoSuchBike'"));
    start(1, kLevelsPerMode + 1);
    EXPECT_FALSE(gm().activeBike);
    // The log is not cleared between the starts, but the message names the level and mode, so it
    // cannot come from the one before.
    EXPECT_TRUE(Log::contains("Level 11 of mode 1 does not exist"));
    // Levels count from 1, so 0 lies just below the range as 11 lies just above it.
    start(2, 0);
    EXPECT_FALSE(gm().activeBike);
}

// Air time grows only while the controller flies free: in the air, off the ground, not
// jumping and not on one wheel.
struct AirCase {
    // Also used as the name of the test case, so it may hold only letters, digits and underscores.
    const char* what;
    bool inAir, onGround, jump, oneWheeling, grows;
};

class AirTime : public LevelFixture, public ::testing::WithParamInterface<AirCase> {};

TEST_P(AirTime, GrowsOnlyInFreeFlight) {
    const AirCase& c = GetParam();
    start(0, 2);
    Motorcycle_Controller* b = bike();
    ASSERT_NE(b, nullptr);
    // The flags are set again before each frame, so that nothing the controller does to them in
    // one frame reaches the next. Fifteen frames of 0.1 s make 1.5 s.
    for (int i = 0; i < 15; ++i) {
        b->inAir = c.inAir;
        b->onGround = c.onGround;
        b->jump = c.jump;
        b->oneWheeling = c.oneWheeling;
        frame();
    }
    if (c.grows) {
        EXPECT_NEAR(GameManager2::inAirTime, 1.5f, 1e-3f);
        // The display rounds to whole seconds and pads to two digits: 1.5 gives "02", where
        // cutting off would give "01".
        EXPECT_EQ(text(gm().inAirTimeIndicator), "02");
    } else {
        // Exactly zero, not merely small: not even a single frame may be added.
        EXPECT_FLOAT_EQ(GameManager2::inAirTime, 0.0f);
    }
}

// Every row but the first breaks free flight in one way. The third has no flag set at all, which
// shows that being off the ground is not enough without inAir.
INSTANTIATE_TEST_SUITE_P(
    Flight, AirTime,
    ::testing::Values(AirCase{"Flying", true, false, false, false, true},
                      AirCase{"OnTheGround", false, true, false, false, false},
                      AirCase{"NeitherAirNorGround", false, false, false, false, false},
                      AirCase{"AfterAJumpUntilTheNextLanding", true, false, true, false, false},
                      AirCase{"LandedWhileTheProbeStillReportsAir", true, true, false, false, false},
                      AirCase{"OnOneWheel", true, false, false, true, false}),
    [](const auto& p) { return std::string(p.param.what); });

TEST_F(LevelStart, CoinsAndFlipsCountOnTheDisplay) {
    start(0, 2);
    // No frame runs between these calls and the checks, so the texts have to be updated within the
    // calls. Coins are shown plain, flips with two digits.
    gm().coinUpdate();
    gm().coinUpdate();
    gm().flipUpdater();
    EXPECT_EQ(text(gm().collectedCoins), "2");
    EXPECT_EQ(text(gm().flipsIndicator), "01");
}

TEST_F(LevelStart, PauseHoldsTheGameAndResumeTakesThePanelAwayAfterTwoSeconds) {
    start(0, 2);
    // Lets the opening wait of the play panel run out before the pause.
    frames(10);
    gm().Pause();
    EXPECT_FLOAT_EQ(Time::timeScale(), GameManager2::kPausedTimeScale);
    EXPECT_TRUE(GameManager2::isGamePaused);
    EXPECT_TRUE(AudioListener::paused());
    EXPECT_TRUE(active(gm().pausePanel));
    gm().Resume();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(AudioListener::paused());
    // The two checks bracket the 2 s wait: still up after 1.9 s, gone after 2.1 s.
    realSeconds(1.9);
    EXPECT_TRUE(active(gm().pausePanel));
    realSeconds(0.2);
    EXPECT_FALSE(active(gm().pausePanel));
}

TEST_F(LevelStart, PanelWaitsUnderThePauseTimeScaleLastAsLongInRealTime) {
    start(0, 2);
    frames(10);
    gm().Pause();
    // The short wait while paused: 0.00005 s scaled is 0.5 s real at 0.0001.
    gm().PanelAnimIn(gm().exitPanel);
    EXPECT_TRUE(active(gm().exitPanel));
    gm().PanelAnimOut(gm().helpPanel); // 0.0002 s scaled, 2 s real
    // The help panel is off at this point, so it is switched on by hand after the call; otherwise
    // there would be nothing to see disappear when the wait ends.
    gm().helpPanel->gameObject().setActive(true);
    realSeconds(1.9);
    EXPECT_TRUE(active(gm().helpPanel));
    realSeconds(0.2);
    EXPECT_FALSE(active(gm().helpPanel));
}

TEST_F(LevelStart, ARestartOrTheMenuFromThePausePanelBeginsUnpaused) {
    for (bool toMenu : {false, true}) {
        SCOPED_TRACE(toMenu);
        start(0, 2);
        gm().Pause();
        // The restart path loads the level itself. The menu path leaves the static pause flag
        // raised, and it is the next level start that has to clear it.
        if (toMenu) {
            gm().MainLoader(true);
            frame();
            EXPECT_EQ(SceneManager::activeIndex(), 1);
            EXPECT_TRUE(UIManager::isNext);
            EXPECT_TRUE(GameManager2::isGamePaused); // the menu scene has no level manager
            start(0, 2);
        } else {
            gm().Restart_Retry_Replay();
            // The same two frames as in start(): one to load the scene, one for the level start.
            frames(2);
        }
        EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
        EXPECT_FALSE(GameManager2::isGamePaused);
        EXPECT_FALSE(AudioListener::paused());
        // The normal 0.5 s wait of the play panel: 0.1 s frames, active at once.
        EXPECT_TRUE(active(gm().playPanel));
    }
}

TEST_F(LevelStart, ChangeBikeAsksTheMenuForTheGarage) {
    start(0, 2);
    gm().ChangeBike();
    frame();
    EXPECT_EQ(SceneManager::activeIndex(), 1);
    // The flag is static, so it outlives the level scene and the menu can read it once it is
    // loaded.
    EXPECT_TRUE(UIManager::isBikeChanger);
}

TEST_F(LevelStart, TheSecondEscapeQuitsOnlyWhileTheQuitPanelIsUp) {
    start(0, 2);
    tapKey("Escape");
    frames(10);
    EXPECT_TRUE(active(gm().exitPanel));
    EXPECT_FALSE(engine_->quitRequested());
    gm().PanelAnimOut(gm().exitPanel); // Stay
    // Three seconds, enough for the panel's wait to end and take it down.
    frames(30);
    EXPECT_FALSE(active(gm().exitPanel));
    tapKey("Escape"); // asks again
    // Once the panel is gone the count starts over: this Escape only asks again, though it is the
    // second pressed in this level.
    EXPECT_FALSE(engine_->quitRequested());
    frames(10);
    EXPECT_TRUE(active(gm().exitPanel));
    tapKey("Escape");
    EXPECT_TRUE(engine_->quitRequested());
}

TEST_F(LevelStart, ACrashPlaysItsSoundsOnceAndStaysRaisedUntilTheFailPanel) {
    start(0, 2);
    frames(2);
    // Raises the static flag directly, in place of a collision.
    Motorcycle_Controller::crash = true;
    frame(); // sounds; then the controller carries out the crash and raises crashed
    EXPECT_TRUE(gm().oohCrowdSC->isPlaying());
    EXPECT_TRUE(gm().bonesCrackSC->isPlaying());
    EXPECT_TRUE(Motorcycle_Controller::crashed);
    // Stopped by hand, because a sound that is still playing would hide a second start. The crash
    // flag stays raised through the next frames, so only a guard in the manager keeps the sound
    // from starting again.
    gm().bonesCrackSC->stop();
    frames(5);
    EXPECT_FALSE(gm().bonesCrackSC->isPlaying()) << "the crash sounds start once per crash";
    // The bike lies crashed (restart and respawn keys live) until the fail panel is up.
    frames(30);
    EXPECT_TRUE(Motorcycle_Controller::crash);
    EXPECT_TRUE(Motorcycle_Controller::crashed);
    frames(5); // 4 s: the freeze
    // The game is frozen by now, so this wait is counted in real time; scaled frames would not
    // measure it.
    realSeconds(2.05);
    frame();
    EXPECT_TRUE(active(gm().failResults->panel));
    EXPECT_FALSE(Motorcycle_Controller::crash);
    EXPECT_FALSE(Motorcycle_Controller::crashed);
}

} // namespace

namespace {

// After a crash, while the bike lies crashed: C brings the ridden bike back at the last
// checkpoint and calls the fail off; R rides the same level again.
class CrashKeys : public LevelFixture {
protected:
    // The frame is needed for the controller to turn crash into crashed, the state in which the
    // restart and respawn keys work. A failed assertion leaves only this helper.
    void crash() {
        Motorcycle_Controller::crash = true;
        frame();
        ASSERT_TRUE(Motorcycle_Controller::crashed);
    }
    engine::GameObject& checkpointAt(glm::vec3 p) {
        engine::GameObject& point = engine::createObject("Checkpoint");
        point.transform().setPosition(p);
        // Sets the static checkpoint state directly, so no bike has to ride through one. The bike
        // is looked up by its stored name among the templates in Bikes, not among the clones in
        // the scene.
        Checkpoint::lastPoint = &point;
        for (auto& b : gm().Bikes)
            if (b && b->name == platform::PrefStore::getString(SaveKeys::PlayerCar)) Checkpoint::moto = b;
        return point;
    }
};

TEST_F(CrashKeys, CRespawnsTheRiddenBikeAtTheCheckpointAndTheRideGoesOn) {
    const struct {
        const char* what;
        double waitBeforeKey; // seconds between the crash and C
    } cases[] = {
        {"at once", 0.0},
        {"while the fail is pending", 3.0},
        {"during the freeze", 4.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        start(0, 3, "Moto2");
        frames(2);
        // The level root is the parent of the spawned bike. It is noted before the crash, because
        // the respawn puts another bike in activeBike.
        engine::GameObject* level = gm().activeBike->transform().parent()
                                        ? &gm().activeBike->transform().parent()->gameObject()
                                        : nullptr;
        ASSERT_TRUE(level);
        engine::GameObject* crashed = gm().activeBike.get();
        checkpointAt({40.0f, 2.0f, 0.0f});
        crash();
        // Time runs normally up to the freeze at 4 s, so shorter waits are counted in frames: 3.0
        // s is 30. For 4.5 s, 40 frames reach the freeze and the other 0.5 s passes in real time.
        if (c.waitBeforeKey > 4.0) {
            frames(40);
            realSeconds(c.waitBeforeKey - 4.0);
        } else {
            frames(int(c.waitBeforeKey * 10));
        }
        tapKey("C");
        frames(2);
        ASSERT_TRUE(bike());
        EXPECT_NE(&bike()->gameObject(), crashed);
        // rfind with position 0 tests for a prefix, so the suffix a clone's name carries does not
        // matter.
        EXPECT_EQ(bike()->gameObject().name.rfind("Moto2", 0), 0u) << "the ridden bike comes back";
        EXPECT_NEAR(bike()->transform().position().x, 40.0f, 1e-4f);
        EXPECT_EQ(gm().activeBike.get(), &bike()->gameObject());
        EXPECT_TRUE(level->activeSelf()) << "the level stays";
        EXPECT_FALSE(Motorcycle_Controller::crash);
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
        // 3 s and then 80 frames make 11 s, more than the 4 s before the freeze and the 2 s after
        // it, so a fail still pending would have shown its panel.
        realSeconds(3.0);
        frames(80);
        EXPECT_FALSE(active(gm().failResults->panel)) << "the fail is called off";
        EXPECT_EQ(engine::SceneManager::activeIndex(), kLevelScene);
    }
}

TEST_F(CrashKeys, WithoutACheckpointCDoesNothingAndTheFailComes) {
    start(0, 3);
    frames(2);
    engine::GameObject* crashed = gm().activeBike.get();
    crash();
    tapKey("C");
    EXPECT_EQ(gm().activeBike.get(), crashed);
    // With the frame in crash() and the two of tapKey this comes to 4.3 s, past the freeze; the
    // rest of the wait is in real time.
    frames(40);
    realSeconds(2.1);
    frame();
    EXPECT_TRUE(active(gm().failResults->panel));
    tapKey("C"); // the panel is up: the keys are done
    tapKey("R");
    frame();
    // The same object as before the crash shows that neither key acted: C would have put in a new
    // bike and R would have loaded the level again.
    EXPECT_EQ(gm().activeBike.get(), crashed);
}

TEST_F(CrashKeys, RRidesTheSameLevelWithTheSameBikeAgain) {
    start(1, 5, "Moto2");
    frames(2);
    crash();
    // Two seconds after the crash, still before the freeze.
    frames(20); // the keys work for as long as the bike lies crashed
    tapKey("R");
    frames(3);
    EXPECT_EQ(engine::SceneManager::activeIndex(), kLevelScene);
    // The restart builds the scene again, so the manager is a new one and is checked before gm()
    // uses it.
    ASSERT_TRUE(GameManager2::Instance);
    ASSERT_TRUE(gm().activeBike);
    EXPECT_EQ(gm().activeBike->name.rfind("Moto2", 0), 0u);
    // Level 5 of mode 1 is at index 4, since the arrays count from 0.
    EXPECT_TRUE(gm().sky_Levels[4]->activeSelf());
    EXPECT_FALSE(Motorcycle_Controller::crashed);
}

} // namespace
