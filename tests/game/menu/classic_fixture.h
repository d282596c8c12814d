/*
 * Loads bare scenes for the classic menu and the two selection screens and returns the started
 * controller for a test to drive. Both builders hand a lambda to load(), which runs it as the
 * scene's build step and then runs one frame, so the start code has already run when the test gets
 * its pointer. The save, remote settings, log, input and run state are shared by the whole
 * process, so they are reset before each test's engine exists. Objects belong to the engine, and
 * pointers to them must not outlive it or their scene.
 */
#pragma once
// Small fixture scenes for the classic screens: the controllers wired to bare objects (no
// widgets, no looks), a fresh in-memory save, a one-minute tone as the music, and frames of
// 0.1 s so the 3 s waits take 30 frames.
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/backend/backend.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/ui/text.h"
#include "game/menu/level_selection.h"
#include "game/menu/level_selection_controller.h"
#include "game/menu/main_menu_controller.h"
#include "game/menu/store_links.h"
#include "game/progress/save_keys.h"
#include "game/run_state.h"
#include "platform/os.h"
#include "platform/pref_store.h"
#include "platform/remote_settings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class ClassicFixture : public ::testing::Test {
protected:
    // The engine comes last because the shared state has to be clean before anything in a scene
    // can read it.
    void SetUp() override {
        platform::PrefStore::openInMemory();
        platform::RemoteSettings::reset();
        platform::Os::clearRecords();
        engine::Log::clear();
        engine::Input::reset();
        run::resetRun();
        auto backend = std::make_unique<engine::HeadlessBackend>(0.1);
        engine_ = std::make_unique<engine::Engine>(std::move(backend));
    }
    // The engine goes first, so nothing in its scene can touch the run state or remote settings
    // after they are reset.
    void TearDown() override {
        engine_.reset();
        run::resetRun();
        platform::RemoteSettings::reset();
    }

    // At 0.1 s a frame, frames(10) advances the game by one second.
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine_->frame();
    }

    // 8000 * 60 samples at 8000 a second give 60 s, far longer than the few seconds a test plays,
    // so a playback position can be compared without the loop wrapping it.
    static engine::AudioClipPtr tone() {
        return std::make_shared<engine::AudioClip>("tone", 1, 8000, std::vector<float>(8000 * 60, 0.1f));
    }
    static engine::AudioSource& music() {
        auto& m = engine::createObject("BGMusic").addComponent<engine::AudioSource>();
        m.clip = tone();
        m.loop = true;
        return m;
    }
    // The engine owns the object. Callers keep only its address, in a field of the controller
    // under test.
    static engine::GameObject& object(const std::string& name, bool active) {
        engine::GameObject& go = engine::createObject(name);
        go.setActive(active);
        return go;
    }

    // The classic main menu: cover shown, main panel shown, the rest hidden, as authored.
    MainMenuController* buildMenu() {
        MainMenuController* out = nullptr;
        // Capturing out by reference works because the build runs before load() returns, while
        // this local is still alive.
        load("ClassicFixture", [&out] {
            auto& mm = engine::createObject("Menu").addComponent<MainMenuController>();
            mm.LoadingPanel = &object("LoadingPanel", true);
            mm.SoundOn = &object("SoundOn", true);
            mm.SoundOff = &object("SoundOff", false);
            mm.ModePanel = &object("ModePanel", false);
            mm.ModeLock2 = &object("ModeLock2", true);
            mm.MQ2 = &object("MQ2", false);
            mm.MainMenu = &object("MainMenu", true);
            mm.BGMusic = &music();
            mm.Score = &engine::createObject("Score").addComponent<engine::Text>();
            out = &mm;
        });
        return out;
    }

    // A selection screen: 21 level buttons (0 shown), 21 locks (hidden), 3 bikes (0 shown),
    // 3 buy buttons (hidden), the select button shown.
    template <class Screen> Screen* buildSelection() {
        Screen* out = nullptr;
        // Calling this again in the same test loads a new scene but keeps the save, which is how a
        // test sees a screen start with changed values. Use the newest pointer after that.
        load("SelectionFixture", [&out] {
            auto& ls = engine::createObject("Selection").addComponent<Screen>();
            // The bound is inclusive, and button i and lock i share an index, so both lists must
            // grow together.
            for (int i = 0; i <= LevelSelectionScreen::kLastButton; ++i) {
                ls.LevelButtons.emplace_back(&object("Level" + std::to_string(i), i == 0));
                ls.LockImages.emplace_back(&object("Lock" + std::to_string(i), false));
            }
            for (int i = 0; i < 3; ++i) {
                ls.Bikes.emplace_back(&object("Bike" + std::to_string(i), i == 0));
                ls.BuyBikeButton.emplace_back(&object("Buy" + std::to_string(i), false));
            }
            ls.LoadingPanel = &object("LoadingPanel", false);
            ls.SelectionPanel = &object("SelectionPanel", true);
            ls.BikePanel = &object("BikePanel", false);
            ls.SelectBike = &object("SelectBike", true);
            ls.Score = &engine::createObject("Score").addComponent<engine::Text>();
            ls.BGMusic = &music();
            out = &ls;
        });
        return out;
    }

    // Reads the object's own flag, not its parents', and treats an unset reference as hidden.
    static bool active(const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); }
    // Indices of the shown objects of a list.
    static std::vector<int> shown(const std::vector<engine::Ref<engine::GameObject>>& list) {
        // Keeps list order, so buttons 19 and 20 showing together give {19, 20} and nothing
        // showing gives an empty list.
        std::vector<int> out;
        for (std::size_t i = 0; i < list.size(); ++i)
            if (active(list[i])) out.push_back(int(i));
        return out;
    }

    std::unique_ptr<engine::Engine> engine_;

private:
    template <class F> void load(const std::string& name, F&& build) {
        engine::SceneDefinition def;
        def.name = name;
        // The lambda holds build by reference, so this definition must not be used after load()
        // returns.
        def.build = [&build](engine::Scene&, const engine::ScenePrepared&) { build(); };
        engine_->loadSceneNow(def);
        // This frame also moves the clock and the music on by 0.1 s before the test's first step.
        frames(1); // onStart
    }
};
