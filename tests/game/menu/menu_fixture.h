#pragma once
// The real main menu scene in a headless engine with an in-memory save, driven by scenario
// scripts the way a player would drive it.
#include "engine/backend/backend.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/script/scenario.h"
#include "game/bike/motorcycle_controller.h"
#include "game/menu/player_scroller.h"
#include "game/menu/ui_manager.h"
#include "game/progress/bike_status.h"
#include "game/progress/currency_manager.h"
#include "game/run_state.h"
#include "game/scenes/build_list.h"
#include "platform/pref_store.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class MenuFixture : public ::testing::Test {
protected:
    static constexpr int kMenuScene = scenes::kMainMenu;

    void SetUp() override {
        platform::PrefStore::openInMemory();
        run::resetRun();
        engine::Log::clear();
        engine::Input::reset();
        auto backend = std::make_unique<engine::HeadlessBackend>(1.0 / 60.0);
        engine_ = std::make_unique<engine::Engine>(std::move(backend));
    }
    void TearDown() override {
        engine_.reset();
        engine::Input::reset();
        platform::PrefStore::close();
    }
    void openMenu() { ASSERT_TRUE(engine_->loadScene(kMenuScene)); }
    // Runs a scenario script to its end (or a failure); the script's failure is returned.
    // The script ends on a command that holds it there, so the run goes on for the next one
    // (a finished script would end the run).
    std::string script(const std::string& text, double maxSeconds = 60.0) {
        static const bool registered = [] {
            engine::ScenarioRunner::registerCommand(
                "test-end", [](engine::ScenarioRunner& runner, const engine::ScenarioCommand&, std::string&) {
                    endedRunner() = &runner;
                    return engine::StepResult::Wait;
                });
            return true;
        }();
        (void)registered;
        auto runner = std::make_unique<engine::ScenarioRunner>();
        std::string error;
        if (!runner->loadText("menu.script", text + "test-end\n", error)) return error;
        engine::ScenarioRunner* r = runner.get();
        engine_->addSubsystem(std::move(runner));
        const double end = engine_->time().unscaledTime + maxSeconds;
        while (endedRunner() != r && !r->failed() && !engine_->quitRequested() &&
               engine_->time().unscaledTime < end)
            engine_->frame();
        if (r->failed()) return r->failure();
        if (endedRunner() != r && !engine_->quitRequested()) return "script did not finish";
        return {};
    }
    // The runner whose script reached its end (each waits there for good).
    static engine::ScenarioRunner*& endedRunner() {
        static engine::ScenarioRunner* ended = nullptr;
        return ended;
    }
    void runFor(double seconds) {
        const double end = engine_->time().unscaledTime + seconds - 1e-9;
        while (engine_->time().unscaledTime < end)
            engine_->frame();
    }
    std::unique_ptr<engine::Engine> engine_;
};
