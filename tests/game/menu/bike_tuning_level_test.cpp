// A bike spawned outside the menu takes its saved tuning before its controller starts; one
// whose tuning the garage never initialised rides with its starting stats.
#include "content/prefabs/bikes.h"
#include "engine/backend/backend.h"
#include "engine/core/engine.h"
#include "game/bike/motorcycle_controller.h"
#include "game/progress/bike_status.h"
#include "platform/pref_store.h"

#include <gtest/gtest.h>

using platform::PrefStore;

// Gives each test an empty in-memory save and an engine holding a scene that builds nothing, so
// the bike a test spawns owes nothing to a menu. The store opens before the engine and closes
// after it, so objects torn down with the engine still find it open.
class BikeTuningInLevel : public ::testing::Test {
protected:
    void SetUp() override {
        PrefStore::openInMemory();
        engine_ = std::make_unique<engine::Engine>(std::make_unique<engine::HeadlessBackend>(1.0 / 60.0));
        engine::SceneDefinition def;
        def.index = 2;
        def.name = "LevelFixture";
        def.build = [](engine::Scene&, const engine::ScenePrepared&) {};
        engine_->loadSceneNow(def);
    }
    void TearDown() override {
        engine_.reset();
        PrefStore::close();
    }
    // The index counts from 0 while the save keys count from 1, so spawn(1) reads "Speed2". The
    // reference belongs to the spawned object and is good only until that object is destroyed.
    Motorcycle_Controller& spawn(int index) {
        engine::GameObject& bike = engine::instantiate(prefab::bikeTemplate(index));
        return *bike.getComponent<Motorcycle_Controller>();
    }
    std::unique_ptr<engine::Engine> engine_;
};

TEST_F(BikeTuningInLevel, SavedTuningReachesTheControllerBeforeItStarts) {
    PrefStore::setInt("FirstRun2", 1);
    PrefStore::setFloat("Speed2", 46.0f);
    PrefStore::setFloat("Acc2", 1.5f);
    PrefStore::setFloat("InAir2", 18.0f);
    PrefStore::setFloat("Wheel2", 38.0f);
    for (const char* k : {"SpeedUpgrade2", "AccUpgrade2", "InAirUpgrade2", "WheelUpgrade2"})
        PrefStore::setInt(k, 2);
    for (const char* k : {"CostOfSpeed2", "CostOfAcc2", "CostOfAir2", "CostOfWheel2"})
        PrefStore::setInt(k, 2000);
    Motorcycle_Controller& c = spawn(1);
    // No frame has run yet, so these values can only have arrived while the bike was being
    // instantiated.
    EXPECT_FLOAT_EQ(c.speed, 46.0f);
    EXPECT_FLOAT_EQ(c.acceleration, 1.5f);
    EXPECT_FLOAT_EQ(c.inAirRotationSpeed, 18.0f);
    EXPECT_FLOAT_EQ(c.wheelieStrength, 38.0f);
    engine_->frame(); // the controller starts with them
    EXPECT_FLOAT_EQ(c.speed, 46.0f);
}

TEST_F(BikeTuningInLevel, AnUninitialisedBikeRidesWithItsStartingStatsAndLeavesTheSaveAlone) {
    Motorcycle_Controller& c = spawn(0);
    auto* status = c.gameObject().getComponent<BikeStatus>();
    ASSERT_NE(status, nullptr);
    EXPECT_FLOAT_EQ(c.speed, status->DefspeedOfBike);
    EXPECT_FLOAT_EQ(c.acceleration, status->DefaccelerationOfBike);
    // Rules out a pass in which the controller and the starting stats are both zero.
    EXPECT_GT(c.speed, 0.0f);
    engine::destroy(c.gameObject());
    // Lets the destruction finish, so a write made on the way out would show in the checks below.
    engine_->frame();
    EXPECT_FALSE(PrefStore::hasKey("Speed1"));
    EXPECT_EQ(PrefStore::getInt("FirstRun1"), 0);
}
