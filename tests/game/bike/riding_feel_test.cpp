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
