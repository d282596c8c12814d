#pragma once
// Shared pieces of the bike tests: a fresh headless engine per test, the class-wide riding
// state put back between tests, and a way to press keys inside a frame.
#include "engine/backend/backend.h"
#include "engine/input/input.h"
#include "game/bike/body_trigger.h"
#include "game/bike/checkpoint.h"
#include "game/bike/motorcycle_controller.h"
#include "game/run_state.h"
#include "support/ride_lab.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

// Presses keys right after the frame's input was sampled, so getKeyDown sees them.
class KeyPresser : public engine::Subsystem {
public:
    std::vector<std::string> keys;
    void frameBegin() override {
        for (const auto& k : keys)
            engine::Input::setKey(k, true);
        keys.clear();
    }
};

struct BikeTest : ::testing::Test {
    std::unique_ptr<engine::Engine> engine =
        std::make_unique<engine::Engine>(std::make_unique<engine::HeadlessBackend>(1.0 / 60.0));
    KeyPresser* presser = nullptr;

    BikeTest() {
        auto p = std::make_unique<KeyPresser>();
        presser = p.get();
        engine->addSubsystem(std::move(p));
        resetClassWide();
        engine::Input::reset();
    }
    ~BikeTest() override {
        engine::Input::reset();
        engine.reset();
        resetClassWide();
    }
    static void resetClassWide() { run::resetRun(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine->frame();
    }
};
