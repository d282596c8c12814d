// The autopilot rides the free-ride track to its finish through the input layer.
#include "bike_fixture.h"

#include "game/bike/autopilot.h"
#include "game/bike/ride_stats.h"

using namespace engine;

namespace {

TEST_F(BikeTest, AutopilotFinishesScene2WithoutCrashing) {
    engine->addSubsystem(std::make_unique<Autopilot>());
    ASSERT_TRUE(engine->loadScene("scene2"));
    const double t0 = engine->time().time;
    while (engine->time().time - t0 < 120.0 && !RideStats::current().finishSeen)
        engine->frame();
    EXPECT_TRUE(RideStats::current().finishSeen);
    EXPECT_FALSE(RideStats::current().crashed);
    EXPECT_GT(RideStats::current().bikeX, 200.0f);
    // It drove the axes, never the controller: after the finish it lets go.
    frames(2);
    EXPECT_EQ(Input::getAxisRaw("Vertical"), 0.0f);
}

} // namespace
