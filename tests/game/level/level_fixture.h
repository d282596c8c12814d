/*
 * Runs the level manager in a headless engine on in-memory stores, with a level scene built in
 * code. start() passes the mode, level and bike through the preferences and loads that scene, and
 * each load calls build() again, so the manager and bikes are new and are looked up through their
 * Instance rather than kept. Tests then step time by hand, in scaled frames or in real seconds,
 * and send keys through InputFeeder at the start of a frame. SetUp opens the stores before the
 * engine exists, and TearDown destroys the engine before it closes them.
 */
#pragma once
// A small level scene for the level manager's tests: one level root per mode (a "BikePOs"
// start, nothing to ride on), a roster of two bike templates that carry only a controller
// (so the test sets the riding flags itself), the heads-up and panel texts, panels with
// instant tweens, a wallet and the manager. Frames are 0.1 s unless a test says otherwise.
#include "engine/audio/sound_bank.h"
#include "engine/backend/backend.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/bike/body_trigger.h"
#include "game/bike/motorcycle_controller.h"
#include "game/level/game_audio_manager.h"
#include "game/level/game_manager2.h"
#include "game/menu/ui_manager.h"
#include "game/progress/currency_manager.h"
#include "game/progress/save_keys.h"
#include "game/run_state.h"
#include "game/scenes/build_list.h"
#include "game/ui/panel_anim.h"
#include "platform/analytics.h"
#include "platform/pref_store.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

// Input for the next frame has to arrive after the frame's input sampling begins.
class InputFeeder : public engine::Subsystem {
public:
    // Holds one callback for the next frame only; an empty one means there is no input to feed.
    std::function<void()> next;
    void frameBegin() override {
        if (!next) return;
        // The callback is moved out and the field emptied before the call, so it runs once and may
        // itself set a new one for the following frame. The explicit reset is needed because a
        // moved-from std::function need not be empty.
        auto f = std::move(next);
        next = {};
        f();
    }
};

class LevelFixture : public ::testing::Test {
protected:
    static constexpr int kLevelScene = scenes::kLevel;
    // Levels count from 1, so 10 is the last that exists and 0 and 11 are both out of range.
    static constexpr int kLevelsPerMode = 10;

    void SetUp() override {
        platform::PrefStore::openInMemory();
        platform::Analytics::openInMemory();
        // The log, input and run state are shared by the whole process and would otherwise carry
        // over from the test before.
        engine::Log::clear();
        engine::Input::reset();
        run::resetRun();
        auto backend = std::make_unique<engine::HeadlessBackend>(0.1);
        // The engine takes ownership in the next line, so the bare pointer is taken first. Like
        // feeder_ below, it is valid until TearDown resets the engine.
        backend_ = backend.get();
        engine_ = std::make_unique<engine::Engine>(std::move(backend));
        auto feeder = std::make_unique<InputFeeder>();
        feeder_ = feeder.get();
        engine_->addSubsystem(std::move(feeder));
        registerScenes();
    }

    void TearDown() override {
        // The time scale is static and a test may end paused at 0.0001, which would slow the next
        // test's waits.
        engine::Time::setTimeScale(1.0f);
        engine_.reset();
        engine::SceneRegistry::clear();
        platform::Analytics::close();
        platform::PrefStore::close();
    }

    // Stores the choice, loads the fixture level scene and runs its level start.
    void start(int mode, int level, const std::string& bike = "Moto1") {
        // The choice has to be stored before the load, since the scene is built without arguments
        // and the preferences are the only way it travels.
        platform::PrefStore::setInt(SaveKeys::Mode, mode);
        platform::PrefStore::setInt(SaveKeys::Level, level);
        platform::PrefStore::setString(SaveKeys::PlayerCar, bike);
        engine_->loadScene(kLevelScene);
        frame(); // loads at the end of the frame
        frame(); // the level start
    }

    void frame() { engine_->frame(); }
    // A key pressed in one frame and released in the next.
    void tapKey(const std::string& key) {
        // Takes two frames, 0.2 s of unscaled time, which counts towards any wait that is running.
        // The key is down for one sampled frame and up in the next.
        feeder_->next = [key] { engine::Input::setKey(key, true); };
        frame();
        feeder_->next = [key] { engine::Input::setKey(key, false); };
        frame();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine_->frame();
    }
    // Runs frames until `seconds` of real time have passed.
    void realSeconds(double seconds) {
        // Unscaled time goes on under the pause scale, so this also works while the game is held.
        // The small slack keeps rounding in the summed 0.1 s steps from adding a frame: 1.9 s is
        // 19 frames.
        const double end = engine::Time::unscaledTime() + seconds - 1e-6;
        while (engine::Time::unscaledTime() < end)
            engine_->frame();
    }

    // Valid only after start() has built a manager; the bike below is returned as a pointer
    // because a failed level start leaves none.
    GameManager2& gm() { return *GameManager2::Instance; }
    ResultsPanel& completeResults() { return *gm().completeResults; }
    ResultsPanel& failResults() { return *gm().failResults; }
    Motorcycle_Controller* bike() { return Motorcycle_Controller::Instance.get(); }
    // The marker tells a text reference that was never set from a text that is empty.
    static std::string text(const engine::Ref<engine::Text>& t) { return t ? t->getText() : "<none>"; }
    static bool active(const engine::Ref<PanelAnim>& p) { return p && p->gameObject().activeSelf(); }
    int pref(const std::string& key) { return platform::PrefStore::getInt(key); }

    engine::HeadlessBackend* backend_ = nullptr;
    std::unique_ptr<engine::Engine> engine_;
    InputFeeder* feeder_ = nullptr;

private:
    static engine::Ref<engine::Text> textObject(const std::string& name, const std::string& initial = "") {
        auto& t = engine::createObject(name).addComponent<engine::Text>();
        // The initial text lets a test see whether the manager has written to the display since
        // the scene was built.
        t.text = initial;
        return &t;
    }
    static engine::Ref<PanelAnim> panel(const std::string& name) {
        engine::GameObject& go = engine::createObject(name);
        auto& a = go.addComponent<PanelAnim>();
        // With no duration the tween takes no time, so what a test measures is the manager's own
        // waits. The panel starts inactive, so that seeing it active means something put it up.
        a.duration = 0.0f;
        go.setActive(false);
        return &a;
    }

    // The fixture's own build list: a stand-in menu and the fixture level scene.
    void registerScenes() {
        engine::SceneRegistry::clear();
        // An empty scene at index 1, the place the level's menu and garage exits lead to. Nothing
        // in it reads the flags those exits leave behind.
        engine::SceneRegistry::add({1, "Menu", nullptr, [](engine::Scene&, const engine::ScenePrepared&) {}});
        // build() is static and the lambda captures nothing, so it can run again for each load
        // without depending on the test object.
        engine::SceneRegistry::add(
            {kLevelScene, "Level", nullptr, [](engine::Scene&, const engine::ScenePrepared&) { build(); }});
    }

    static void build() {
        using namespace engine;
        createObject("Wallet").addComponent<CurrencyManager>();
        GameObject& managerObj = createObject("GameManager");
        auto& gm = managerObj.addComponent<GameManager2>();
        for (const char* name : {"Moto1", "Moto2"}) {
            // Bikes are templates, not scene objects: the manager picks one by the stored name and
            // spawns a clone, hence names such as "Moto2(Clone)".
            GameObject& t = Engine::current().createTemplate(name);
            GameObject& body = createObject("body", &t.transform());
            createObject("Camera", &body.transform()).setActive(false);
            t.addComponent<Motorcycle_Controller>();
            gm.Bikes.emplace_back(&t);
        }
        std::vector<Ref<GameObject>>* arrays[] = {&gm.default_Levels, &gm.sky_Levels, &gm.city_Levels};
        const char* names[] = {"Default", "Sky", "City"};
        for (int m = 0; m < 3; ++m)
            for (int l = 1; l <= kLevelsPerMode; ++l) {
                // Names count from 1 while the arrays count from 0, so "Sky5" is sky_Levels[4].
                GameObject& root = createObject(std::string(names[m]) + std::to_string(l));
                GameObject& start = createObject("BikePOs", &root.transform());
                // Gives each of the 30 starts its own x: level 7 is at 7, 17 or 27 depending on
                // the mode, and level 10 of one mode (10) does not meet level 1 of the next (11).
                // A bike placed in the wrong level is therefore seen by its position.
                start.transform().setPosition({float(10 * m + l), 1.0f, 0.0f});
                // Off until chosen, so an active root is one the manager switched on.
                root.setActive(false);
                arrays[m]->emplace_back(&root);
            }
        GameObject& cam = createObject("Main Camera");
        cam.tag = "MainCamera";

        gm.inAirTimeIndicator = textObject("Air", "scene");
        gm.wheelieTimeIndicator = textObject("Wheelie", "scene");
        gm.flipsIndicator = textObject("Flips");
        gm.collectedCoins = textObject("Coins");
        gm.levelIndicator = textObject("LevelNo");
        gm.upperBarCoins = textObject("Wallet");
        // Builds either results panel on the manager's object. The capture by reference is sound
        // because both calls are made inside build().
        auto results = [&managerObj](const char* prefix, bool complete) {
            auto& r = managerObj.addComponent<ResultsPanel>();
            const std::string p = prefix;
            r.panel = panel(p + "Panel");
            r.greeting = textObject(p + "Words");
            r.coins = textObject(p + "Coins");
            r.airTime = textObject(p + "Air");
            r.flips = textObject(p + "Flips");
            r.total = textObject(p + "Total");
            r.claimButton = panel(p + "Claim");
            r.doubleButton = panel(p + "Double");
            // The complete panel has a bonus and pays on leaving; the fail panel does neither, has
            // a wallet text of its own, and has its claim button up from the start.
            r.hasBonus = r.paysOnLeave = complete;
            if (complete) {
                r.bonus = textObject(p + "Tried");
                r.tries = textObject(p + "Tries");
            } else {
                r.wallet = textObject(p + "Wallet");
                r.claimButton->gameObject().setActive(true);
            }
            return Ref<ResultsPanel>(&r);
        };
        gm.completeResults = results("Complete", true);
        // The complete panel has no wallet text of its own: it writes to the one in the upper bar.
        gm.completeResults->wallet = gm.upperBarCoins;
        gm.failResults = results("Fail", false);
        gm.playPanel = panel("PlayPanel");
        gm.pausePanel = panel("PausePanel");
        gm.exitPanel = panel("ExitPanel");
        gm.helpPanel = panel("HelpPanel");
        // On an object of its own, so that its audio sources are not counted among those the
        // manager adds to itself.
        GameObject& audioObj = createObject("Game_AudioManager");
        auto& levelAudio = audioObj.addComponent<Game_AudioManager>();
        levelAudio.soundsAudio = &audioObj.addComponent<AudioSource>();
        levelAudio.fxAudio = &createObject("FX", &audioObj.transform()).addComponent<AudioSource>();
        levelAudio.victorySound = AudioClips::get("victory");
        levelAudio.failSound = AudioClips::get("failure");
        gm.bonesCrackSound = AudioClips::get("bone_crack");
        gm.hitSound = AudioClips::get("crash");
        gm.oohCrowdSound = AudioClips::get("crowd_ooh");
    }
};
