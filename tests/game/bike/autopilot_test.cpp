// The autopilot rides the free-ride track to its finish through the input layer, on every
// bike and across the tuning range, and lands a backflip when asked for stunts.
#include "bike_fixture.h"

#include "game/bike/autopilot.h"
#include "game/bike/ride_stats.h"
#include "platform/pref_store.h"

using namespace engine;

namespace {

struct AutopilotRun {
    const char* what;
    int bike;
    ridelab::Tuning tuning;
    bool stunts;
};

TEST_F(BikeTest, AutopilotFinishesScene2WithoutCrashing) {
    const AutopilotRun runs[] = {
        {"Moto1 fresh", 0, {30, 1}, false},   {"Moto2 fresh", 1, {30, 1}, false},
        {"Moto3 fresh", 2, {30, 1}, false},   {"Moto1 full", 0, {70, 2}, false},
        {"Moto3 half", 2, {46, 1.5f}, false}, {"Moto1 stunts", 0, {30, 1}, true},
    };
    platform::PrefStore::openInMemory();
    for (const auto& r : runs) {
        SCOPED_TRACE(r.what);
        engine.reset();
        resetClassWide();
        Input::reset();
        engine = std::make_unique<Engine>(std::make_unique<HeadlessBackend>(1.0 / 60.0));
        platform::PrefStore::setInt("Bike", r.bike);
        engine->addSubsystem(std::make_unique<Autopilot>(r.stunts));
        ASSERT_TRUE(engine->loadScene("scene2"));
        engine->frame(); // the scene is built at the end of the frame; the bike starts in the next
        ASSERT_TRUE(Motorcycle_Controller::Instance);
        EXPECT_EQ(Motorcycle_Controller::Instance->gameObject().name,
                  std::string("Moto") + char('1' + r.bike) + "(Clone)");
        Motorcycle_Controller::Instance->speed = r.tuning.speed;
        Motorcycle_Controller::Instance->acceleration = r.tuning.acceleration;

        const RideStats& s = RideStats::current();
        while (engine->time().time < 120.0 && !s.finishSeen && !s.crashed)
            engine->frame();
        EXPECT_TRUE(s.finishSeen);
        EXPECT_FALSE(s.crashed);
        EXPECT_GT(s.bikeX, 200.0f);
        if (r.stunts) {
            EXPECT_GE(s.flips, 1);
        }
        // It drove the axes, never the controller: after the finish it lets go.
        engine->frame();
        engine->frame();
        EXPECT_EQ(Input::getAxisRaw("Vertical"), 0.0f);
    }
    platform::PrefStore::close();
}

} // namespace

namespace {

TEST_F(BikeTest, RideStatsIgnoreFlagsLeftOverFromAnEarlierRide) {
    BodyTrigger::finish = true;
    Motorcycle_Controller::crashed = true;
    frames(3); // no bike yet
    EXPECT_FALSE(RideStats::current().finishSeen);
    EXPECT_FALSE(RideStats::current().crashed);
    ridelab::Lab lab(*engine, {30, 1});
    lab.setAxes(1.0f, 0.0f);
    lab.run(1.0); // a new ride starts with clear flags
    EXPECT_FALSE(RideStats::current().finishSeen);
    EXPECT_FALSE(RideStats::current().crashed);
    EXPECT_GT(RideStats::current().bikeX, 1.0f);
    EXPECT_GT(RideStats::current().speed, 3.0f);
    EXPECT_NEAR(RideStats::current().simulatedSeconds, engine->time().time, 1e-9);
}

} // namespace
