// The level scene reads its level files in the background step of an asynchronous load
// (the way the loading screen brings it in) and builds every mode's level roots.
#include "content/scenes/level_scene.h"
#include "engine/backend/backend.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/level/game_manager2.h"
#include "game/progress/save_keys.h"
#include "platform/analytics.h"
#include "platform/pref_store.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(LevelSceneLoad, ABackgroundLoadPreparesTheLevelsAndBuildsEveryModesRoots) {
    platform::PrefStore::openInMemory();
    platform::Analytics::openInMemory();
    platform::PrefStore::setInt(SaveKeys::Mode, 1);
    platform::PrefStore::setInt(SaveKeys::Level, 1);
    platform::PrefStore::setString(SaveKeys::PlayerCar, "Moto3");
    Log::clear();
    {
        Engine engine(std::make_unique<HeadlessBackend>(1.0 / 60.0));
        auto op = engine.loadSceneAsync(scenes::kLevel);
        ASSERT_TRUE(op);
        op->allowSceneActivation = false;
        // Sound synthesis runs in the same step; a headless frame waits for all of it.
        engine.frame();
        EXPECT_FLOAT_EQ(op->progress(), 0.9f);
        EXPECT_FALSE(GameManager2::Instance); // held back: nothing built yet
        op->allowSceneActivation = true;
        for (int i = 0; i < 3; ++i)
            engine.frame();
        EXPECT_TRUE(op->isDone());
        ASSERT_TRUE(GameManager2::Instance);
        GameManager2& gm = *GameManager2::Instance;
        EXPECT_FALSE(gm.default_Levels.empty());
        EXPECT_FALSE(gm.sky_Levels.empty());
        EXPECT_FALSE(gm.city_Levels.empty());
        EXPECT_EQ(gm.Bikes.size(), 3u);
        ASSERT_TRUE(gm.activeBike);
        EXPECT_EQ(gm.activeBike->name, "Moto3(Clone)");
        // Only the chosen level is built: every other number keeps its place, with no root.
        ASSERT_TRUE(gm.sky_Levels[0]);
        EXPECT_TRUE(gm.sky_Levels[0]->activeSelf());
        EXPECT_TRUE(gm.sky_Levels[0]->transform().find("BikePOs"));
        EXPECT_TRUE(gm.sky_Levels[0]->transform().find("Finish"));
        int built = 0;
        for (auto* list : {&gm.default_Levels, &gm.sky_Levels, &gm.city_Levels})
            for (auto& root : *list)
                built += root ? 1 : 0;
        EXPECT_EQ(built, 1);
        EXPECT_EQ(Log::errorCount(), 0u);
    }
    platform::Analytics::close();
    platform::PrefStore::close();
}

} // namespace
