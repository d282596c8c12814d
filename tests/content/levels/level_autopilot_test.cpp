// Every shipped level, loaded in the real level scene, is finished by the autopilot: the
// complete panel opens and the report figures agree with what the panel shows.
#include "content/levels/level_file.h"
#include "content/scenes/level_scene.h"
#include "engine/backend/backend.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "game/bike/autopilot.h"
#include "game/level/game_manager2.h"
#include "game/level/level_report.h"
#include "game/progress/save_keys.h"
#include "platform/analytics.h"
#include "platform/pref_store.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class LevelAutopilot : public ::testing::TestWithParam<int> {};

TEST_P(LevelAutopilot, FinishesEveryLevelOfTheMode) {
    const int mode = GetParam();
    std::vector<std::string> errors;
    const auto levels = levels::loadMode(levels::levelsFolder() + "/" + std::to_string(mode), errors);
    ASSERT_TRUE(errors.empty());
    for (std::size_t l = 1; l <= levels.size(); ++l) {
        SCOPED_TRACE(levels[l - 1].file);
        platform::PrefStore::openInMemory();
        platform::Analytics::openInMemory();
        platform::PrefStore::setInt(SaveKeys::Tutorial, 1);
        platform::PrefStore::setInt(SaveKeys::Mode, mode);
        platform::PrefStore::setInt(SaveKeys::Level, int(l));
        platform::PrefStore::setString(SaveKeys::PlayerCar, "Moto1");
        Input::reset();
        Log::clear();
        LevelReport::reset(); // the last level's panel must not end this ride at once
        {
            Engine engine(std::make_unique<HeadlessBackend>(1.0 / 60.0));
            engine.addSubsystem(std::make_unique<Autopilot>());
            engine.loadScene(scenes::kLevel);
            // 90 s of riding is far more than any level needs.
            for (int f = 0; f < 90 * 60 && LevelReport::current().panel.empty(); ++f)
                engine.frame();
            const LevelReport& r = LevelReport::current();
            EXPECT_EQ(r.panel, "complete");
            EXPECT_EQ(r.mode, mode);
            EXPECT_EQ(r.level, int(l));
            EXPECT_GT(r.finishTime, 0.0);
            EXPECT_GT(r.coins, 0);
            EXPECT_EQ(Log::errorCount(), 0u);
        }
        platform::Analytics::close();
        platform::PrefStore::close();
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, LevelAutopilot, ::testing::Values(0, 1, 2));

} // namespace
