// How the bike rides, at the fresh-save, half and fully upgraded tunings. Margins are
// generous: these catch a bike that cannot wheelie, loops over, cannot flip or falls apart,
// not a few hundredths of a second.
#include "bike_fixture.h"

using namespace engine;

namespace {

struct Tune {
    const char* what;
    ridelab::Tuning t;
};
const Tune kTunings[] = {{"fresh 30/1", {30, 1}}, {"half 46/1.5", {46, 1.5f}}, {"full 70/2", {70, 2}}};
// The other two bikes, at both ends of the range.
const Tune kOtherBikes[] = {{"Moto2 fresh", {30, 1, 1}},
                            {"Moto2 full", {70, 2, 1}},
                            {"Moto3 fresh", {30, 1, 2}},
                            {"Moto3 full", {70, 2, 2}}};

TEST_F(BikeTest, FullThrottleFromRestReaches90PercentOfTopSpeedWithin4sWithoutLoopingOver) {
    for (const auto& k : kTunings) {
        SCOPED_TRACE(k.what);
        float maxPitch = 0.0f;
        const double t = ridelab::timeTo90(*engine, k.t, &maxPitch);
        EXPECT_GT(t, 0.0);
        EXPECT_LT(t, 4.0);
        EXPECT_LT(maxPitch, 15.0f);
    }
}

TEST_F(BikeTest, LeanBackAtSpeedLiftsTheFrontWithin1sAndLeanForwardPutsItDown) {
    for (const auto& k : kTunings) {
        SCOPED_TRACE(k.what);
        ridelab::FeelFigures f;
        ridelab::wheelie(*engine, k.t, f);
        EXPECT_GT(f.wheelieLift, 0.0);
        EXPECT_LT(f.wheelieLift, 1.0);
        EXPECT_GT(f.wheelieDown, 0.0);
        EXPECT_LT(f.wheelieDown, 1.0);
    }
}

TEST_F(BikeTest, OffTheKickerNoInputLandsAndRidesOnAndHeldLeanBackFlipsBeforeLanding) {
    for (const auto& k : kTunings) {
        SCOPED_TRACE(k.what);
        ridelab::FeelFigures f;
        ridelab::kicker(*engine, k.t, false, f);
        EXPECT_GT(f.airTime, 0.8);
        EXPECT_TRUE(f.noInputRidesOn);
        ridelab::kicker(*engine, k.t, true, f);
        EXPECT_GT(f.flipCountedAt, 0.0);
        EXPECT_GT(f.flipLandedAt, 0.0);
        EXPECT_LT(f.flipCountedAt, f.flipLandedAt) << "the flip counts while still in the air";
        EXPECT_EQ(f.flipsHoldingBack, 1);
        EXPECT_TRUE(f.flipRidesOn);
    }
}

TEST_F(BikeTest, BrakingLocksTheRearWheelAndStopsTheBike) {
    for (const auto& k : kTunings) {
        SCOPED_TRACE(k.what);
        ridelab::FeelFigures f;
        ridelab::brake(*engine, k.t, f);
        EXPECT_TRUE(f.brakeLocksWheel);
        EXPECT_GT(f.brakeStopTime, 0.0);
        EXPECT_LT(f.brakeStopTime, 10.0);
        EXPECT_GT(f.brakeDistance, 0.0f);
    }
}

TEST_F(BikeTest, HeadFirstIntoTheGroundIsACrashAndAHardLandingOnTheWheelsIsNot) {
    ridelab::FeelFigures f;
    ridelab::drops(*engine, {30, 1}, f);
    EXPECT_TRUE(f.headFirstCrash);
    EXPECT_FALSE(f.hardLandingCrash);
}

TEST_F(BikeTest, TheOtherBikesWheelieFlipAndLandToo) {
    for (const auto& k : kOtherBikes) {
        SCOPED_TRACE(k.what);
        ridelab::FeelFigures f;
        ridelab::wheelie(*engine, k.t, f);
        EXPECT_GT(f.wheelieLift, 0.0);
        EXPECT_LT(f.wheelieLift, 1.0);
        EXPECT_GT(f.wheelieDown, 0.0);
        ridelab::kicker(*engine, k.t, true, f);
        EXPECT_GT(f.flipCountedAt, 0.0);
        EXPECT_LT(f.flipCountedAt, f.flipLandedAt);
        EXPECT_TRUE(f.flipRidesOn);
    }
}

TEST_F(BikeTest, ABackflipCountsOnceAtEveryFrameRate) {
    for (double dt : {1.0 / 60.0, 1.0 / 30.0, 1.0 / 16.0}) {
        SCOPED_TRACE(dt);
        engine.reset();
        engine = std::make_unique<Engine>(std::make_unique<HeadlessBackend>(dt));
        ridelab::FeelFigures f;
        ridelab::kicker(*engine, {30, 1}, true, f);
        EXPECT_GT(f.flipCountedAt, 0.0);
        EXPECT_EQ(f.flipsHoldingBack, 1);
        EXPECT_TRUE(f.flipRidesOn);
    }
}

// The air spin and wheelie upgrades: fully upgraded, the bike turns faster in the air and
// lifts its front sooner, lands its flip and puts the front down again. (On the fresh
// speed's short flight a faster spin needs the lean released sooner than the test rider
// does, as on every fast tuning; it still comes down on its wheels.)
TEST_F(BikeTest, AirSpinAndWheelieUpgradesChangeTheRide) {
    const struct {
        const char* what;
        ridelab::Tuning fresh, upgraded;
        bool ridesOn;
    } cases[] = {
        {"fresh speed", {30, 1, 0, 15, 30}, {30, 1, 0, 30, 70}, false},
        {"half speed", {46, 1.5f, 0, 15, 30}, {46, 1.5f, 0, 30, 70}, true},
        {"full speed", {70, 2, 0, 15, 30}, {70, 2, 0, 30, 70}, true},
        {"Moto3 half speed", {46, 1.5f, 2, 15, 30}, {46, 1.5f, 2, 30, 70}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ridelab::FeelFigures fresh, upgraded;
        ridelab::kicker(*engine, c.fresh, true, fresh);
        ridelab::kicker(*engine, c.upgraded, true, upgraded);
        EXPECT_GT(upgraded.flipCountedAt, 0.0);
        EXPECT_LT(upgraded.flipCountedAt, fresh.flipCountedAt - 0.04) << "the air spin turns it faster";
        EXPECT_GT(upgraded.flipLandedAt, upgraded.flipCountedAt);
        if (c.ridesOn) {
            EXPECT_TRUE(upgraded.flipRidesOn);
        }
        ridelab::wheelie(*engine, c.fresh, fresh);
        ridelab::wheelie(*engine, c.upgraded, upgraded);
        EXPECT_GT(upgraded.wheelieLift, 0.0);
        EXPECT_LT(upgraded.wheelieLift, fresh.wheelieLift) << "the wheelie leans it back harder";
        EXPECT_GT(upgraded.wheelieDown, 0.0);
        EXPECT_LT(upgraded.wheelieDown, 1.0);
    }
}

TEST_F(BikeTest, EveryBikeRidesAndTheyDiffer) {
    float masses[3];
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ridelab::Lab lab(*engine, {30, 1}, {}, i);
        lab.setAxes(1.0f, 0.0f);
        lab.run(3.0);
        EXPECT_GT(lab.speed(), 9.0f);
        EXPECT_FALSE(lab.crashed());
        masses[i] = lab.bike().body->mass();
    }
    EXPECT_NE(masses[0], masses[1]);
    EXPECT_NE(masses[1], masses[2]);
}

} // namespace
