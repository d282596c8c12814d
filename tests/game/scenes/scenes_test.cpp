// Sound, quality, camera moves and loading screens, in small fixture scenes.
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/render/quality.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/menu/ui_manager.h"
#include "game/scenes/camera_moves.h"
#include "game/scenes/loading.h"
#include "game/scenes/settings.h"
#include "game/scenes/sound_manager.h"
#include "platform/panel_anim/panel_anim.h"
#include "platform/pref_store.h"
#include "support/engine_fixture.h"

using namespace engine;
using platform::PrefStore;

namespace {

class ScenesTest : public test::EngineFixture {
protected:
    ScenesTest() { PrefStore::openInMemory(); }
    ~ScenesTest() override {
        // The engine is an inherited member, so left alone it would be destroyed only after this
        // body, with the store already closed. Resetting it first means components torn down with
        // it still find the preferences open.
        engine.reset();
        PrefStore::close();
    }
};

// Borrowed pointers to components the loaded scene owns, so a rig is usable only as long as its
// scene.
struct SoundRig {
    SoundManager* sound = nullptr;
    Slider *music = nullptr, *fx = nullptr;
    AudioSource *musicSource = nullptr, *fxSource = nullptr;
};

SoundRig soundRig() {
    SoundRig r;
    GameObject& go = createObject("Sound");
    r.musicSource = &go.addComponent<AudioSource>();
    // With automatic playback off, a source later found playing must have been started by the
    // sound manager.
    r.musicSource->playOnAwake = false;
    r.fxSource = &go.addComponent<AudioSource>();
    r.fxSource->playOnAwake = false;
    r.music = &createObject("Music").addComponent<Slider>();
    r.fx = &createObject("Effects").addComponent<Slider>();
    r.sound = &go.addComponent<SoundManager>();
    r.sound->soundVolume = r.music;
    r.sound->fxVolume = r.fx;
    r.sound->soundsAudio = r.musicSource;
    r.sound->fxAudio = r.fxSource;
    r.sound->musicClip = std::make_shared<AudioClip>("music", 1, 8000, std::vector<float>(8000, 0.1f));
    return r;
}

} // namespace

// With no flag stored, the defaults of 0.5 for music and 1.0 for effects must reach both the
// sliders and the store, and FirstRun then reads 1.
TEST_F(ScenesTest, SoundFirstStartWritesTheDefaultsAndPlaysTheMusicAtHalfVolume) {
    SoundRig r;
    loadScene([&](Scene&) { r = soundRig(); });
    frames(2);
    EXPECT_FLOAT_EQ(r.music->value(), 0.5f);
    EXPECT_FLOAT_EQ(r.fx->value(), 1.0f);
    EXPECT_FLOAT_EQ(r.musicSource->volume, 0.5f);
    EXPECT_TRUE(r.musicSource->isPlaying());
    EXPECT_TRUE(r.musicSource->loop);
    EXPECT_FLOAT_EQ(PrefStore::getFloat("SVolume"), 0.5f);
    EXPECT_FLOAT_EQ(PrefStore::getFloat("FXVolume"), 1.0f);
    EXPECT_EQ(PrefStore::getInt("FirstRun"), 1);
    // A slider move applies and saves at once.
    r.music->setValue(0.0f);
    EXPECT_FLOAT_EQ(r.musicSource->volume, 0.0f);
    EXPECT_FLOAT_EQ(PrefStore::getFloat("SVolume"), 0.0f);
    r.fx->setValue(0.25f);
    EXPECT_FLOAT_EQ(PrefStore::getFloat("FXVolume"), 0.25f);
}

// The flag alone does not prove that volumes were ever saved. Missing keys must lead to 0.5 and
// 1.0; reading them as 0 would start the game silent.
TEST_F(ScenesTest, SoundWithTheFlagSetButNoVolumesStartsAtTheFirstRunVolumes) {
    PrefStore::setInt("FirstRun", 1); // a level was played before the menu
    SoundRig r;
    loadScene([&](Scene&) { r = soundRig(); });
    frames(2);
    EXPECT_FLOAT_EQ(r.music->value(), 0.5f);
    EXPECT_FLOAT_EQ(r.musicSource->volume, 0.5f);
    EXPECT_FLOAT_EQ(r.fxSource->volume, 1.0f);
    EXPECT_FLOAT_EQ(PrefStore::getFloat("SVolume"), 0.5f);
}

// The counterpart of the missing keys: a stored 0 must stay 0. Code that took 0 to mean unset
// would bring back 0.5 and 1.0.
TEST_F(ScenesTest, SoundKeepsAStoredSilence) {
    PrefStore::setInt("FirstRun", 1);
    PrefStore::setFloat("SVolume", 0.0f);
    PrefStore::setFloat("FXVolume", 0.0f);
    SoundRig r;
    loadScene([&](Scene&) { r = soundRig(); });
    frames(2);
    EXPECT_FLOAT_EQ(r.musicSource->volume, 0.0f);
    EXPECT_FLOAT_EQ(r.fxSource->volume, 0.0f);
}

// Each call runs its own routine: the level applies 4 s after the call and the panel is switched
// off 6 s after it. Calls at 0 s and 2 s therefore give level 0 at 4 s, level 1 together with the
// first hiding at 6 s, and the second hiding at 8 s.
TEST_F(ScenesTest, TwoQualityChangesWithinFourSecondsApplyInOrderAndTheFirstHidesThePanel) {
    Settings* settings = nullptr;
    Dropdown* drop = nullptr;
    GameObject* cover = nullptr;
    loadScene([&](Scene&) {
        GameObject& panel = createObject("LoadingPanel");
        panel.addComponent<PanelAnim>();
        panel.setActive(false);
        cover = &panel;
        auto& ui = createObject("UIManager").addComponent<UIManager>();
        ui.loadingPanel = panel.getComponent<PanelAnim>();
        drop = &createObject("Quality").addComponent<Dropdown>();
        drop->options = QualitySettings::names();
        settings = &createObject("Settings").addComponent<Settings>();
        settings->qualitydropDown = drop;
    });
    // Level 3 differs from both requested levels, so each change shows when it lands.
    QualitySettings::setQualityLevel(3);
    frames(1);
    drop->setValueWithoutNotify(0);
    settings->ChangeQualitySettings();
    EXPECT_TRUE(cover->activeSelf());
    runFor(2.0);
    drop->setValueWithoutNotify(1);
    settings->ChangeQualitySettings();
    runFor(1.9); // 3.9 s after the first call
    EXPECT_EQ(QualitySettings::getQualityLevel(), 3);
    runFor(0.2); // 4.1 s
    // The dropdown has shown 1 since 2 s, yet the first routine applies 0: the choice is taken
    // when the call is made, not when its wait ends.
    EXPECT_EQ(QualitySettings::getQualityLevel(), 0);
    runFor(1.1); // 5.2 s: the first routine has played the panel out; it goes at 6 s
    EXPECT_TRUE(cover->activeSelf());
    runFor(0.9); // 6.1 s: gone, while the second change is still to come
    EXPECT_FALSE(cover->activeSelf());
    EXPECT_EQ(QualitySettings::getQualityLevel(), 1);
    runFor(2.1); // 8.2 s: the second hides it again
    EXPECT_FALSE(cover->activeSelf());
    // The quality level is static state that outlives this test's engine, so it is put back here.
    QualitySettings::setQualityLevel(QualitySettings::defaultLevel);
}

// A request is judged against the state now playing: the same state carries on untouched, while a
// different one is entered at time 0 without waiting for the old clip to finish.
TEST_F(ScenesTest, CameraMovesCutOffAnotherStateButCarryOnTheirOwn) {
    AnimationController* moves = nullptr;
    Animator* animator = nullptr;
    loadScene([&](Scene&) {
        GameObject& rig = createObject("Rig");
        animator = &rig.addComponent<Animator>();
        auto c = std::make_shared<AnimatorController>();
        for (const char* s : {"Main", "MainToGarage", "GarageToMain", "GarageToLevels", "LevelsToGarage"}) {
            auto clip = std::make_shared<AnimationClip>();
            clip->name = s;
            // Two seconds of clip last four at speed 0.5, so no move reaches its end while this
            // test runs.
            clip->position("", {{0.0f, glm::vec3(0.0f)}, {2.0f, glm::vec3(1.0f)}});
            c->states.push_back({s, clip, 1.0f});
        }
        for (const char* p : {"main", "grg", "level", "lvlgrg"})
            c->parameters.push_back({p, AnimatorParamType::Bool, 1.0f});
        animator->controller = c;
        moves = &rig.addComponent<AnimationController>();
        moves->garageAnimator = animator;
    });
    for (const char* p : {"main", "grg", "level", "lvlgrg"})
        EXPECT_FALSE(animator->getBool(p)) << p;
    moves->GoToGarage();
    EXPECT_FLOAT_EQ(animator->speed, 0.5f);
    runFor(1.0);
    EXPECT_EQ(animator->currentStateName(), "MainToGarage");
    EXPECT_NEAR(animator->stateTime(), 0.5f, 0.05f); // half speed
    moves->GoToGarage();                             // already playing: carries on
    runFor(0.5);
    // 1.5 s at half speed gives 0.75. Had the repeated call restarted the state, only the last 0.5
    // s would count, giving 0.25.
    EXPECT_NEAR(animator->stateTime(), 0.75f, 0.05f);
    moves->GoToLevels(); // cut off: the new move starts from its beginning
    EXPECT_EQ(animator->currentStateName(), "GarageToLevels");
    EXPECT_NEAR(animator->stateTime(), 0.0f, 0.02f);
}

TEST_F(ScenesTest, CameraRotateOrbitsWithScaledTimeAndStandsStillAtTimeScaleZero) {
    GameObject* orbiter = nullptr;
    loadScene([&](Scene&) {
        GameObject& target = createObject("Target");
        orbiter = &createObject("Orbiter");
        orbiter->transform().setPosition({2, 0, 0});
        orbiter->addComponent<Camera_Rotate>().Target = &target;
    });
    runFor(1.0);
    const glm::vec3 p = orbiter->transform().position();
    EXPECT_NEAR(glm::length(p), 2.0f, 1e-4f);
    // One second turns it 5 degrees. Taking the absolute value of z leaves the direction of travel
    // unchecked.
    EXPECT_NEAR(glm::degrees(std::atan2(std::abs(p.z), p.x)), 5.0f, 0.2f);
    Time::setTimeScale(0.0f);
    runFor(1.0);
    // Frames still run here with a scaled delta of zero, so movement tied to real time or to the
    // frame count would show up.
    EXPECT_NEAR(glm::distance(orbiter->transform().position(), p), 0.0f, 1e-6f);
    Time::setTimeScale(1.0f);
}

// The first Keeper survives the second load, which builds another, and the empty third load
// removes neither. The count would be 1 if a copy destroyed itself on finding an earlier one.
TEST_F(ScenesTest, DonotDestroyKeepsEveryCopyAcrossSceneChanges) {
    auto build = [](Scene&) { createObject("Keeper").addComponent<DonotDestroy>(); };
    loadScene(build);
    frames(1);
    loadScene(build);
    frames(1);
    loadScene([](Scene&) {});
    frames(1);
    int keepers = 0;
    engine->forEachObject([&](GameObject& go) { keepers += go.name == "Keeper" ? 1 : 0; });
    EXPECT_EQ(keepers, 2);
}

// Progress is divided by 0.9 and capped at 1, so 0.9 already shows as full. The text is rounded
// and padded to two digits: 0.05 / 0.9 is 5.56 percent and reads 06%, where cutting off the
// decimals would give 05%.
TEST(LoadingPercent, ProgressIsShownAgainstNinetyPercent) {
    struct Case {
        float progress;
        const char* text;
        float bar;
    } cases[] = {{0.0f, "00%", 0.0f},
                 {0.05f, "06%", 0.05f / 0.9f},
                 {0.45f, "50%", 0.5f},
                 {0.9f, "100%", 1.0f},
                 {1.0f, "100%", 1.0f}};
    for (const auto& c : cases) {
        EXPECT_EQ(LoadingScene::percentOf(c.progress), c.text) << c.progress;
        EXPECT_NEAR(LoadingScene::barOf(c.progress), c.bar, 1e-6f);
    }
}

TEST_F(ScenesTest, LoadingScreenWaitsThreeSecondsThenLoadsTheSceneInTheBackground) {
    // Static because the build callback below captures nothing and the static registration
    // outlives the test body.
    static bool targetBuilt = false;
    // The initialiser above runs once per process, so repeating the test in one run needs this
    // reset.
    targetBuilt = false;
    static const SceneRegistration target{{77, "LoadingTarget",
                                           [](const ProgressFn& progress) {
                                               progress(0.05f / 0.9f);
                                               return ScenePrepared();
                                           },
                                           [](Scene&, const ScenePrepared&) { targetBuilt = true; }}};
    Text* percent = nullptr;
    GameObject* screen = nullptr;
    loadScene([&](Scene&) {
        screen = &createObject("Loading");
        // Kept inactive through the load, so the three seconds count from the moment the test
        // switches it on.
        screen->setActive(false);
        auto& ls = screen->addComponent<LoadingScene>();
        ls.whichScene = 77;
        ls.loadingSlider = &createObject("Bar").addComponent<Slider>();
        percent = &createObject("Percent").addComponent<Text>();
        percent->text = "00%";
        ls.progressText = percent;
    });
    screen->setActive(true);
    runFor(2.9);
    EXPECT_FALSE(targetBuilt);
    EXPECT_EQ(percent->text, "00%");
    // A headless load is prepared and built at the end of the frame that starts it.
    runFor(0.1);
    EXPECT_TRUE(targetBuilt);
    EXPECT_EQ(engine->activeScene().name(), "LoadingTarget");
}

// Counted from the cover being switched on, the bar idles for 2 s and then fills at Fill_Speed 1
// per second, so it is full at about 3 s. Only then does the target return and the cover play out.
TEST_F(ScenesTest, TimedBarsIdleTwoSecondsFillAndSwapTheTargetPanelBack) {
    GameObject *cover = nullptr, *target = nullptr;
    Slider* bar = nullptr;
    loadScene([&](Scene&) {
        auto& ui = createObject("UIManager").addComponent<UIManager>();
        (void)ui;
        target = &createObject("ModePanel");
        target->addComponent<PanelAnim>();
        cover = &createObject("Cover");
        cover->addComponent<PanelAnim>();
        cover->setActive(false);
        bar = &createObject("Bar").addComponent<Slider>();
        auto& lp = cover->addComponent<LoadingPanel>();
        lp._bar = bar;
        lp.Fill_Speed = 1.0f;
        lp.targetPanel = target->getComponent<PanelAnim>();
    });
    frames(1);
    cover->setActive(true);
    runFor(1.9);
    EXPECT_FLOAT_EQ(bar->value(), 0.0f);
    EXPECT_FALSE(target->activeSelf()); // played out and switched off after 1 s
    runFor(1.2);
    EXPECT_GT(bar->value(), 0.9f);
    runFor(0.3);
    EXPECT_TRUE(target->activeSelf()); // the full bar swaps the panels back
    runFor(1.2);
    EXPECT_FALSE(cover->activeSelf());
}

// Both captions step every 0.25 s, but LoadingText repeats after four steps and TextAnimator after
// five. Ten samples span two and a half cycles of the first and two of the second.
TEST_F(ScenesTest, LoadingCaptionsCycleWithTheirDots) {
    Text *a = nullptr, *b = nullptr;
    loadScene([&](Scene&) {
        a = &createObject("A").addComponent<Text>();
        // LoadingText is given no reference, so it works on the Text of its own object;
        // TextAnimator is told which one to write.
        a->gameObject().addComponent<LoadingText>();
        b = &createObject("B").addComponent<Text>();
        b->gameObject().addComponent<TextAnimator>().loadingText = b;
    });
    frames(1);
    std::vector<std::string> seenA, seenB;
    for (int i = 0; i < 10; ++i) {
        seenA.push_back(a->text);
        seenB.push_back(b->text);
        runFor(0.25);
    }
    const std::vector<std::string> wantA = {"Loading",  "Loading.",  "Loading..",  "Loading...", "Loading",
                                            "Loading.", "Loading..", "Loading...", "Loading",    "Loading."};
    const std::vector<std::string> wantB = {"Loading", "Loading.", "Loading..", "Loading...", "Loading....",
                                            "Loading", "Loading.", "Loading..", "Loading...", "Loading...."};
    EXPECT_EQ(seenA, wantA);
    EXPECT_EQ(seenB, wantB);
}
