#pragma once
// A headless engine with an in-memory save, and scene builders for the wallet and energy tests.
#include "engine/backend/backend.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "game/progress/currency_manager.h"
#include "game/run_state.h"
#include "game/scenes/build_list.h"
#include "platform/pref_store.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

class ProgressFixture : public ::testing::Test {
protected:
    static constexpr int kMenuScene = scenes::kMainMenu;
    static constexpr int kLevelScene = scenes::kLevel;

    void SetUp() override {
        platform::PrefStore::openInMemory();
        run::resetRun();
        engine::Log::clear();
        auto backend = std::make_unique<engine::HeadlessBackend>(1.0 / 60.0);
        backend_ = backend.get();
        engine_ = std::make_unique<engine::Engine>(std::move(backend));
        // The tests step half a second per frame; the default cap would shorten that.
        engine_->time().maximumDeltaTime = 1.0;
    }

    void TearDown() override {
        engine_.reset();
        platform::PrefStore::close();
    }

    // Loads a scene at `index` holding a coin display tagged "CurrencyIndicator", and a
    // wallet object named "Wallet" when asked; `extra` adds more objects.
    void loadScene(int index, bool withWallet, std::function<void(engine::Scene&)> extra = {}) {
        engine::SceneDefinition def;
        def.index = index;
        def.name = "Scene" + std::to_string(index);
        def.build = [withWallet, extra](engine::Scene& s, const engine::ScenePrepared&) {
            auto& coins = s.createObject("Coins");
            coins.tag = "CurrencyIndicator";
            coins.addComponent<engine::Text>().setText("-");
            if (withWallet) s.createObject("Wallet").addComponent<CurrencyManager>();
            if (extra) extra(s);
        };
        engine_->loadSceneNow(def);
    }

    void frames(int n, double dt) {
        backend_->setFrameSeconds(dt);
        for (int i = 0; i < n; ++i)
            engine_->frame();
    }

    engine::Text* display() {
        engine::GameObject* go = engine::findWithTag("CurrencyIndicator");
        return go ? go->getComponent<engine::Text>() : nullptr;
    }
    std::string shown() { return display() ? display()->text : "<no display>"; }

    engine::HeadlessBackend* backend_ = nullptr;
    std::unique_ptr<engine::Engine> engine_;
};
