#pragma once
// A headless engine for component tests: build a few objects, step frames, look.
#include "engine/backend/backend.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "game/run_state.h"

#include <gtest/gtest.h>
#include <memory>

namespace test {

class EngineFixture : public ::testing::Test {
protected:
    EngineFixture() {
        run::resetRun();
        auto b = std::make_unique<engine::HeadlessBackend>(1.0 / 60.0);
        backend = b.get();
        engine = std::make_unique<engine::Engine>(std::move(b));
        engine::Input::reset();
    }
    ~EngineFixture() override {
        engine.reset();
        engine::Input::reset();
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine->frame();
    }
    // Runs frames until `seconds` of real frame time have passed.
    void runFor(double seconds) {
        const double end = engine->time().unscaledTime + seconds - 1e-9;
        while (engine->time().unscaledTime < end)
            engine->frame();
    }
    void setFrameTime(double dt) { backend->setFrameSeconds(dt); }
    // Builds a scene from a lambda, the way content does.
    void loadScene(std::function<void(engine::Scene&)> build, const std::string& name = "Fixture") {
        engine::SceneDefinition def;
        def.name = name;
        def.build = [build](engine::Scene& s, const engine::ScenePrepared&) { build(s); };
        engine->loadSceneNow(def);
    }

    engine::HeadlessBackend* backend = nullptr;
    std::unique_ptr<engine::Engine> engine;
};

} // namespace test
