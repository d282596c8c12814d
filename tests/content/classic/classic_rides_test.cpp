// The classic rides are ridable: the autopilot takes every bike from the start of "scene3"
// and of the practice run "Game" to the finish without a crash, and Escape leaves each ride
// for the screen that led there.
#include "engine/backend/backend.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "game/bike/autopilot.h"
#include "game/bike/body_trigger.h"
#include "game/bike/checkpoint.h"
#include "game/bike/motorcycle_controller.h"
#include "game/bike/ride_stats.h"
#include "game/progress/save_keys.h"
#include "game/run_state.h"
#include "platform/pref_store.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

using namespace engine;

namespace {

// Presses Escape right after the frame's input was sampled.
class EscapePress : public Subsystem {
public:
    // Good for one press: the test sets it and the next frameBegin clears it.
    bool press = false;
    void frameBegin() override {
        if (press) Input::setKey("Escape", true);
        press = false;
    }
};

// One classic ride: its scene, the scene Escape must lead to, and the x position of its finish.
struct Ride {
    const char* scene;
    const char* backTo;
    float finishX;
};

// googletest finds this by argument lookup and prints the scene name instead of the struct's raw
// bytes.
void PrintTo(const Ride& r, std::ostream* os) {
    *os << r.scene;
}

class ClassicRide : public ::testing::TestWithParam<Ride> {
protected:
    // Preferences, input and run state are reached through static calls and outlive an engine, so
    // they are put in a known state before one is built. The preferences stay in memory.
    void SetUp() override {
        platform::PrefStore::openInMemory();
        Input::reset();
        run::resetRun();
        engine_ = std::make_unique<Engine>(std::make_unique<HeadlessBackend>(1.0 / 60.0));
        auto esc = std::make_unique<EscapePress>();
        // The pointer is taken before ownership moves to the engine, and is valid only until
        // engine_ is reset.
        escape_ = esc.get();
        engine_->addSubsystem(std::move(esc));
    }
    void TearDown() override {
        engine_.reset();
        Input::reset();
        run::resetRun();
    }
    std::unique_ptr<Engine> engine_;
    EscapePress* escape_ = nullptr;
};

// One engine rides all three bikes in turn, so run state and ride figures are reset for each.
TEST_P(ClassicRide, AutopilotFinishesOnEveryBike) {
    engine_->addSubsystem(std::make_unique<Autopilot>());
    for (int bike = 0; bike < 3; ++bike) {
        SCOPED_TRACE("bike " + std::to_string(bike));
        run::resetRun();
        RideStats::reset();
        platform::PrefStore::setInt(SaveKeys::Bike, bike);
        ASSERT_TRUE(engine_->loadScene(GetParam().scene));
        engine_->frame();
        RideStats::reset(); // the last ride's finish is not this one's
        // Engine time runs on from bike to bike, so the 150 second limit is counted from this
        // ride's own start.
        const double t0 = engine_->time().time;
        while (engine_->time().time - t0 < 150.0 && !RideStats::current().finishSeen)
            engine_->frame();
        EXPECT_TRUE(RideStats::current().finishSeen);
        EXPECT_FALSE(RideStats::current().crashed);
        // Allows 5 units short of the finish: for scene3, at 244, the bike must be past 239.
        EXPECT_GT(RideStats::current().bikeX, GetParam().finishX - 5.0f);
    }
}

TEST_P(ClassicRide, EscapeLeavesForTheScreenBefore) {
    ASSERT_TRUE(engine_->loadScene(GetParam().scene));
    engine_->frame();
    ASSERT_EQ(SceneManager::activeName(), GetParam().scene);
    escape_->press = true;
    // The press enters during the first frame, and the new scene must be active by the end of the
    // second.
    engine_->frame();
    engine_->frame();
    EXPECT_EQ(SceneManager::activeName(), GetParam().backTo);
}

INSTANTIATE_TEST_SUITE_P(Rides, ClassicRide,
                         ::testing::Values(Ride{"scene3", "LevelSelection2", 244.0f},
                                           Ride{"Game", "ClassicMenu", 125.0f},
                                           Ride{"scene2", "LevelSelection", 205.0f}),
                         [](const ::testing::TestParamInfo<Ride>& p) { return std::string(p.param.scene); });

} // namespace
