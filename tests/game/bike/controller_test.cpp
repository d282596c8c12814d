// Motorcycle_Controller: flips, lean, frozen input, engine pitch, ground probe, crash and
// the restart and respawn inputs.
#include "bike_fixture.h"

#include "content/prefabs/bikes.h"
#include "engine/core/layers.h"
#include "engine/physics/physics_world.h"
#include "game/bike/camera_follow_2d.h"
#include "game/bike/smooth_follow.h"

#include <cmath>

using namespace engine;

namespace {

// A controller whose frame is a kinematic body the test turns by hand, and a hip joint.
struct RigTest : BikeTest {
    // These initialisers run after the BikeTest base is constructed and in declaration order, so
    // the root exists before the frame and the hips are parented to it.
    GameObject& root = createObject("Bike");
    GameObject& frame = createObject("Frame", &root.transform());
    GameObject& hipsObject = createObject("Hips", &root.transform());
    Motorcycle_Controller* c = nullptr;
    ConfigurableJoint* hips = nullptr;

    RigTest() {
        auto& rb = frame.addComponent<Rigidbody>();
        // Kinematic, so gravity and contacts leave the pose alone and the pitch the controller
        // reads is the one the test has set.
        rb.setIsKinematic(true);
        frame.addComponent<BoxCollider>();
        hipsObject.transform().setPosition({0, 1, 0});
        hipsObject.addComponent<BoxCollider>();
        hipsObject.addComponent<Rigidbody>().setIsKinematic(true);
        hips = &hipsObject.addComponent<ConfigurableJoint>();
        hips->connectedBody = &rb;
        c = &root.addComponent<Motorcycle_Controller>();
        // Only the body and the hip joint are wired here. The RigTest cases therefore run the
        // controller with no wheels, forks or hand and foot joints assigned.
        c->body = &rb;
        c->hips = hips;
        // The two goals lie on opposite sides in x and differ in y, so a blend towards the wrong
        // one cannot pass for the right one.
        c->leanBackwardTargetPosition = {-0.3f, 0.0f, 0.0f};
        c->leanForwardTargetPosition = {0.2f, 0.1f, 0.0f};
    }
};

struct FlipCase {
    const char* what;
    std::vector<float> z; // the frame's pitch in successive physics steps, degrees
    // How many frames must show flipDone over the whole sequence.
    int flips;
};

TEST_F(RigTest, FlipsAreWholeTurnsInTheAir) {
    // What matters is going on round, not just being upside down. Reaching 212 and returning
    // through 180 to 25 counts 0, while 215 carried on through 330 to 10 counts 1. The lingering
    // case never gets past 355 yet counts 1, so a turn is credited before level is crossed, and
    // hovering at 340 to 355 must not credit it again.
    const FlipCase cases[] = {
        {"backward flip", {0, 60, 120, 180, 215, 270, 300, 330, 10}, 1},
        {"forward flip", {0, 340, 300, 250, 215, 150, 90, 40, 20}, 1},
        {"a fast turn counts too", {0, 100, 200, 300, 20}, 1},
        {"tips back past 210 and falls back", {0, 90, 180, 212, 180, 90, 25}, 0},
        {"stays upside down", {0, 90, 180, 215, 200, 190, 180}, 0},
        {"counts once while lingering near level", {0, 120, 215, 330, 340, 350, 355, 340, 350}, 1},
        {"two backflips", {0, 120, 215, 330, 0, 120, 215, 330, 0}, 2},
        {"a wobble across level is no flip", {0, 350, 10, 340, 20, 0}, 0},
    };
    for (const auto& fc : cases) {
        SCOPED_TRACE(fc.what);
        // All cases share one controller, so it is levelled and given two frames to settle before
        // counting starts; otherwise a half-finished turn could leak into the next case.
        frame.transform().setEulerAngles({0, 0, 0});
        engine->frame();
        engine->frame();
        int counted = 0;
        auto frameCounting = [&] {
            engine->frame();
            // Frames are counted, not rising edges, so a pulse held for two frames would count
            // twice and fail the case.
            if (c->flipDone) ++counted;
        };
        for (float z : fc.z) {
            frame.transform().setEulerAngles({0, 0, z});
            // One pose per physics step: the count never depends on how frames fall.
            const auto steps = engine->time().physicsSteps;
            // A frame may pass without a physics step, so the pose is held until the step counter
            // moves. Setting a new angle every frame could skip one before physics had seen it.
            // Every frame in between is still checked for the pulse.
            while (engine->time().physicsSteps == steps)
                frameCounting();
        }
        // Extra frames catch a flip reported just after the last pose and give its pulse time to
        // end before the check below.
        for (int i = 0; i < 3; ++i)
            frameCounting();
        EXPECT_EQ(counted, fc.flips);
        EXPECT_FALSE(c->flipDone) << "the pulse lasts one frame";
    }
}

TEST_F(RigTest, LeanFollowsTheAxisAndAZeroAxisLeavesTheHipsWhereTheyAre) {
    struct Step {
        float axis;
        bool left, right, leftOrRight;
        int towards; // -1 back, +1 forward, 0 unchanged
    };
    // The rows run in order on the same hips. A zero row after a lean starts from displaced hips,
    // so it proves they stay there and do not spring back to the middle.
    const Step steps[] = {
        {0.0f, false, false, false, 0}, {-1.0f, true, false, true, -1}, {0.0f, false, false, false, 0},
        {0.4f, false, true, true, +1},  {0.0f, false, false, false, 0},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.axis);
        Input::setAxisSource("Horizontal", "test", s.axis);
        const glm::vec3 before = hips->targetPosition();
        engine->frame();
        EXPECT_EQ(c->left, s.left);
        EXPECT_EQ(c->right, s.right);
        EXPECT_EQ(c->leftORright, s.leftOrRight);
        const glm::vec3 after = hips->targetPosition();
        if (s.towards == 0) {
            EXPECT_EQ(after, before);
        } else {
            // The axis value does not enter the expected result: 0.4 must blend as fast as a full
            // axis would, since only its sign picks the goal.
            const glm::vec3 goal =
                s.towards < 0 ? c->leanBackwardTargetPosition : c->leanForwardTargetPosition;
            // One frame of blending at leanSpeed × dt.
            const glm::vec3 expected = before + (goal - before) * (c->leanSpeed / 60.0f);
            EXPECT_NEAR(glm::distance(after, expected), 0.0f, 1e-5f);
        }
    }
}

TEST_F(RigTest, AxesAndButtonsSetTheInputFlags) {
    struct Case {
        float vertical;
        int joystick; // -1 none
        bool accelerate, brake;
    };
    // The joystick rows keep the vertical axis at 0, so the flag can only come from the button: 2
    // accelerates and 1 brakes.
    const Case cases[] = {{1.0f, -1, true, false},
                          {-0.5f, -1, false, true},
                          {0.0f, -1, false, false},
                          {0.0f, 2, true, false},
                          {0.0f, 1, false, true}};
    for (const auto& k : cases) {
        Input::setAxisSource("Vertical", "test", k.vertical);
        if (k.joystick >= 0) Input::setJoystickButton(k.joystick, true);
        engine->frame();
        EXPECT_EQ(c->accelerate, k.accelerate);
        EXPECT_EQ(c->brake, k.brake);
        // Released before the next row, or its button would still be held there.
        if (k.joystick >= 0) Input::setJoystickButton(k.joystick, false);
    }
    // Fire1 off the ground jumps nothing: a jump starts from the ground.
    Input::setAxisSource("Fire1", "test", 1.0f);
    engine->frame();
    engine->frame();
    EXPECT_FALSE(c->jump);
    Input::setAxisSource("Fire1", "test", 0.0f);
}

TEST_F(RigTest, TiltPathLeansOnlyInLandscapeAndNeverDrives) {
    c->forMobile = true;
    c->usingAccelerometer = true;
    // The axis is held at full throttle on purpose: if the tilt path still read it, accelerate
    // would turn true in each row below.
    Input::setAxisSource("Vertical", "test", 1.0f);
    struct Case {
        ScreenOrientation o;
        float x;
        bool left, right;
    };
    // A tilt of 0.2 leans and 0.05 does not, so the threshold lies between them. Portrait ignores
    // even 0.5, which shows that the orientation is checked as well as the amount.
    const Case cases[] = {{ScreenOrientation::LandscapeLeft, 0.2f, true, false},
                          {ScreenOrientation::LandscapeRight, -0.2f, false, true},
                          {ScreenOrientation::LandscapeLeft, 0.05f, false, false},
                          {ScreenOrientation::Portrait, 0.5f, false, false}};
    for (const auto& k : cases) {
        Input::setOrientation(k.o);
        Input::setAcceleration({k.x, 0, 0});
        engine->frame();
        EXPECT_EQ(c->left, k.left);
        EXPECT_EQ(c->right, k.right);
        EXPECT_FALSE(c->accelerate);
        EXPECT_FALSE(c->brake);
    }
}

// The static members belong to each controller class separately. A crash raised on one must not
// show on the other, and each Instance must point at its own kind even though both live in one
// scene.
TEST_F(RigTest, ControllerHasItsOwnClassWideValuesAndNewestInstance) {
    GameObject& other = createObject("Bike2");
    auto& c2 = other.addComponent<Motorcycle_Controller2>();
    EXPECT_EQ(Motorcycle_Controller::Instance.get(), c);
    EXPECT_EQ(Motorcycle_Controller2::Instance.get(), &c2);
    Motorcycle_Controller::crash = true;
    EXPECT_FALSE(Motorcycle_Controller2::crash);
}

// The real bike on the ride lab's flat ground.
struct RideTest : BikeTest {};

TEST_F(RideTest, InputFreezesButNothingDrivesWhileNotControllable) {
    ridelab::Lab lab(*engine, {30, 1});
    lab.setAxes(1.0f, 0.0f);
    lab.run(0.5);
    // The lean is read in this frame; its torque would follow in the next physics steps.
    lab.setAxes(1.0f, -1.0f);
    // This frame is needed so that the controller reads the lean before control is taken away;
    // without it, left would never be set and the frozen flag could not be checked.
    lab.frame();
    Motorcycle_Controller::isControllable = false;
    // The wheel is already spinning from the half second of throttle, so the check is that it
    // gains no speed, not that it stops. The 0.01 allows for solver noise.
    const float spin = std::fabs(lab.bike().rearWheel->angularVelocity().z);
    lab.setAxes(0.0f, 0.0f);
    lab.run(1.0);
    // Both axes have been at zero for a second, so these flags can only be true because the last
    // input was kept.
    EXPECT_TRUE(lab.bike().accelerate);
    EXPECT_TRUE(lab.bike().left);
    EXPECT_LE(std::fabs(lab.bike().rearWheel->angularVelocity().z), spin + 0.01f);
    EXPECT_FALSE(lab.bike().dirt->isPlaying());
    EXPECT_LT(lab.frontClearance(), 0.05f) << "no lean torque lifts the front";
}

TEST_F(RideTest, EnginePitchStaysInRangeAndRestsAtHalf) {
    ridelab::Lab lab(*engine, {30, 1});
    lab.frame();
    EXPECT_FLOAT_EQ(lab.bike().pitch, 0.5f);
    lab.setAxes(1.0f, 0.0f);
    float highest = 0.0f;
    // Three seconds of full throttle. The bounds are checked in every frame, while the highest
    // value shows that the pitch really climbs close to its 1.8 ceiling and does not just sit at
    // 0.5.
    for (int i = 0; i < 180; ++i) {
        lab.frame();
        EXPECT_GE(lab.bike().pitch, 0.5f);
        EXPECT_LE(lab.bike().pitch, 1.8f);
        highest = std::max(highest, lab.bike().pitch);
    }
    EXPECT_GT(highest, 1.7f);
    lab.setAxes(0.0f, 0.0f);
    lab.run(1.0);
    EXPECT_FLOAT_EQ(lab.bike().pitch, 0.5f);
}

TEST_F(RideTest, InAirClearsOnLandingAndAWheelieIsTheRearWheelAlone) {
    // The bike starts 1.5 units up, so its first frames are spent falling with no wheel on the
    // ground.
    ridelab::Lab lab(*engine, {30, 1}, {}, 0, {0.0f, 1.5f, 0.0f});
    lab.frame();
    lab.frame();
    EXPECT_TRUE(lab.bike().inAir);
    EXPECT_FALSE(lab.bike().onGround);
    lab.run(1.5);
    EXPECT_TRUE(lab.bike().onGround);
    EXPECT_FALSE(lab.bike().inAir) << "landing on any ground ends the air";
    EXPECT_FALSE(lab.bike().oneWheeling) << "both wheels down";
    // Lean back at speed: the front comes up while the rear rides on.
    lab.setAxes(1.0f, 0.0f);
    lab.run(3.0);
    // Driving hard must not count as a wheelie by itself; this makes the lean the cause of the
    // change below.
    EXPECT_FALSE(lab.bike().oneWheeling);
    lab.setAxes(1.0f, -1.0f);
    // The condition is polled for up to 1.5 s, and a result above 0 is taken to mean that it came
    // true in that time.
    EXPECT_GT(lab.runUntil(1.5, [&] { return lab.bike().oneWheeling; }), 0.0);
    EXPECT_FALSE(lab.bike().inAir);
    lab.setAxes(1.0f, 1.0f);
    EXPECT_GT(lab.runUntil(1.5, [&] { return !lab.bike().oneWheeling; }), 0.0);
    // Off a surface that is not ground: neither on the ground nor in the air.
    for (GameObject* g : findGameObjectsWithTag("Ground"))
        g->tag = "Untagged";
    // Only the tags have changed, so the bike still rests on the same colliders.
    lab.run(0.1);
    EXPECT_FALSE(lab.bike().onGround);
    // inAir is not simply the opposite of onGround: here both are false at once.
    EXPECT_FALSE(lab.bike().inAir);
    EXPECT_FALSE(lab.bike().oneWheeling);
}

TEST_F(RideTest, AJumpPressHopsClearOncePerPressAndTheTimerRefills) {
    ridelab::Lab lab(*engine, {30, 1});
    lab.run(0.5);
    auto& b = lab.bike();
    ASSERT_TRUE(b.onGround);
    // Takes the lower of the two wheel clearances in each frame and keeps the highest of those. A
    // wheelie or a stoppie therefore scores nothing; both wheels must be up together. Each call
    // lasts 1.2 s whatever the hold.
    auto hop = [&](double hold) {
        // Held for `hold` seconds, then released; the highest both wheels got.
        Input::setAxisSource("Fire1", "ridelab", 1.0f);
        float highest = 0.0f;
        const double start = lab.time();
        while (lab.time() - start < 1.2) {
            if (lab.time() - start >= hold) Input::setAxisSource("Fire1", "ridelab", 0.0f);
            lab.frame();
            highest = std::max(highest, std::min(lab.rearClearance(), lab.frontClearance()));
        }
        Input::setAxisSource("Fire1", "ridelab", 0.0f);
        return highest;
    };
    const float tap = hop(1.0 / 60.0);
    EXPECT_GT(tap, 0.05f) << "a tap lifts both wheels off flat ground";
    EXPECT_LT(tap, 1.0f);
    // The hop took 1.2 s, so by the end of this wait 2.2 s have passed since the jump began and
    // the next press finds the timer full.
    lab.run(1.0); // the timer refills 2 s after the jump began
    const float held = hop(1.2);
    EXPECT_GT(held, 0.05f);
    EXPECT_LT(held, tap * 1.5f) << "holding the key is one jump, not a climb";
    // Right after a jump the timer is running: a second press does not jump.
    lab.run(0.3);
    // Landing is confirmed first, so that the refused jump below is due to the timer and not to
    // being off the ground.
    ASSERT_TRUE(b.onGround);
    EXPECT_LT(hop(1.0 / 60.0), 0.05f);
    lab.run(1.0);
    EXPECT_GT(hop(1.0 / 60.0), 0.05f) << "once it has refilled, it jumps again";
}

TEST_F(RideTest, CrashReleasesTheRiderAndFreesTheBikeUnlessSideView) {
    for (bool is2D : {false, true}) {
        SCOPED_TRACE(is2D ? "is2D" : "3D");
        ridelab::Lab lab(*engine, {30, 1});
        // Set before the first run, so the controller has the mode from the start.
        lab.bike().is2D = is2D;
        lab.run(0.3);
        const int motorcycle = Layers::nameToLayer("Motorcycle"), ragdoll = Layers::nameToLayer("Ragdoll");
        EXPECT_TRUE(Physics::getIgnoreLayerCollision(motorcycle, ragdoll));
        EXPECT_TRUE(Physics::getIgnoreLayerCollision(motorcycle, motorcycle));
        // Remembered before the crash: in side view the bodies must keep exactly these
        // constraints, and the non-zero check stops that comparison from passing on an empty
        // value.
        const unsigned planar = lab.bike().body->constraints();
        EXPECT_NE(planar, 0u);

        // The test only raises crash. The controller answers within the next frame by setting
        // crashed, taking control away and letting go of the rider.
        Motorcycle_Controller::crash = true;
        lab.frame();
        EXPECT_TRUE(Motorcycle_Controller::crashed);
        EXPECT_FALSE(Motorcycle_Controller::isControllable);
        // A joint reference reads as false once its joint is gone, so these five checks show the
        // rider is no longer held at hands, feet or hips.
        EXPECT_FALSE(lab.bike().leftHand);
        EXPECT_FALSE(lab.bike().rightHand);
        EXPECT_FALSE(lab.bike().leftFoot);
        EXPECT_FALSE(lab.bike().rightFoot);
        EXPECT_FALSE(lab.bike().hips);
        // While riding, the two layers ignore each other; once the rider is loose, the ragdoll has
        // to be able to hit the bike.
        EXPECT_FALSE(Physics::getIgnoreLayerCollision(motorcycle, ragdoll));
        for (auto* rb : {lab.bike().body.get(), lab.bike().frontFork.get(), lab.bike().rearFork.get()})
            EXPECT_EQ(rb->constraints(), is2D ? planar : 0u);
        // Compares two booleans: in 3D the wheel must be fully free, in side view it must still
        // have some constraint.
        EXPECT_EQ(lab.bike().frontWheel->constraints() == 0u, !is2D);
        lab.run(1.0); // the loose rider and bike stay in one piece as far as the engine goes
    }
}

struct InputCase {
    const char* what;
    bool crashThisFrame;      // the crash step runs in the frame of the input
    bool crashSeenEarlier;    // crashed, then cleared by a level manager before the input
    bool checkpoint;          // a checkpoint was reached
    std::string key;          // "R", "C" or ""
    std::vector<int> touches; // finger ids
    bool restarts, respawns;
};

TEST_F(RideTest, RestartAndRespawnInputsLiveOnlyAfterTheCrashStep) {
    // The rows vary one condition at a time. R or two touches restart, C or one touch respawns,
    // and a respawn also needs a checkpoint. With two touches the order counts: {0, 1} restarts,
    // {1, 0} does not. A crash that was seen and then cleared no longer opens either input.
    const InputCase cases[] = {
        {"R in the crash frame restarts", true, false, false, "R", {}, true, false},
        {"R without a crash does nothing", false, false, false, "R", {}, false, false},
        {"R after the crash was seen and cleared", false, true, false, "R", {}, false, false},
        {"two touches led by finger 0 restart", true, false, false, "", {0, 1}, true, false},
        {"two touches led by finger 1 do nothing", true, false, false, "", {1, 0}, false, false},
        {"C with a checkpoint respawns", true, false, true, "C", {}, false, true},
        {"C without a checkpoint does nothing", true, false, false, "C", {}, false, false},
        {"one touch with a checkpoint respawns", true, false, true, "", {0}, false, true},
        {"one touch without a checkpoint does nothing", true, false, false, "", {0}, false, false},
        {"C with a checkpoint but no crash", false, false, true, "C", {}, false, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        // Crash flags, score and checkpoint are class-wide, so a row would otherwise inherit them
        // from the one before.
        resetClassWide();
        Input::reset();
        ridelab::Lab lab(*engine, {30, 1});
        // Used only for comparing addresses later, never followed, because a respawn or restart
        // may have destroyed the object by then.
        GameObject* oldRoot = &lab.bike().gameObject();
        lab.run(0.2);
        GameObject& point = createObject("Checkpoint");
        // Far along x, so a respawned bike at 25 cannot be confused with the one that was there
        // before.
        point.transform().setPosition({25.0f, 0.02f, 0.0f});
        if (k.checkpoint) {
            Checkpoint::lastPoint = &point;
            Checkpoint::moto = &prefab::bikeTemplate(0);
        }
        // Any non-zero value would do; it makes the reset to 0 on restart visible.
        Motorcycle_Controller::score = 7;
        if (k.crashSeenEarlier) {
            Motorcycle_Controller::crash = true;
            lab.frame();
            // Both flags must go: this leaves the state of a crash that was handled a frame ago
            // and then wiped before the input arrives.
            Motorcycle_Controller::crash = Motorcycle_Controller::crashed = false;
        }
        if (k.crashThisFrame) Motorcycle_Controller::crash = true;
        if (!k.key.empty()) presser->keys.push_back(k.key);
        std::vector<Touch> touches;
        for (int id : k.touches)
            touches.push_back(Touch{id, {100, 100}, {0, 0}, TouchPhase::Began});
        Input::setTouches(touches);
        lab.frame();
        Input::setTouches({});

        EXPECT_EQ(SceneManager::activeName() == "scene2", k.restarts); // outside the level scene
        if (k.restarts) {
            EXPECT_EQ(Motorcycle_Controller::score, 0);
        }
        auto* now = Motorcycle_Controller::Instance.get();
        if (k.respawns) {
            ASSERT_TRUE(now);
            EXPECT_NE(&now->gameObject(), oldRoot);
            EXPECT_NEAR(now->gameObject().transform().position().x, 25.0f, 1e-4f);
            // The old bike must be gone as well, not merely joined by a new one.
            EXPECT_EQ(findObjectsOfType<Motorcycle_Controller>().size(), 1u);
        } else if (!k.restarts) {
            ASSERT_TRUE(now);
            EXPECT_EQ(&now->gameObject(), oldRoot);
        }
        // Rows without a key release R instead, which changes nothing as it was not pressed.
        Input::setKey(k.key.empty() ? "R" : k.key, false);
    }
}

TEST_F(BikeTest, StartPointsTheFollowCameraAtTheFrame) {
    struct Case {
        int sceneIndex;
        bool is2D;
        bool smoothGetsTarget, sideGetsTarget;
    };
    // is2D alone decides for the side camera, whatever the scene. The smooth camera depends on the
    // scene too: with is2D off it gets the target in scene 2 but not in scene 7, where neither
    // camera is given one.
    const Case cases[] = {
        {2, false, true, false}, {7, false, false, false}, {7, true, false, true}, {2, true, false, true}};
    for (const auto& k : cases) {
        SceneDefinition def;
        def.index = k.sceneIndex;
        def.name = "CameraCase";
        // Both follow components sit on one tagged camera, so each row can check that one gets the
        // target and the other does not.
        def.build = [](Scene&, const ScenePrepared&) {
            GameObject& cam = createObject("Main Camera");
            cam.tag = "MainCamera";
            cam.addComponent<SmoothFollow>();
            cam.addComponent<CameraFollow2D>();
        };
        engine->loadSceneNow(def);
        GameObject& bike = instantiate(prefab::bikeTemplate(1));
        // Must come before the first frame, since the controller picks the camera when it starts.
        bike.getComponent<Motorcycle_Controller>()->is2D = k.is2D;
        engine->frame();
        GameObject* cam = findWithTag("MainCamera");
        // The target is the object carrying the body, not the bike's root, so comparing with the
        // root would fail.
        GameObject* frame = &bike.getComponent<Motorcycle_Controller>()->body->gameObject();
        EXPECT_EQ(cam->getComponent<SmoothFollow>()->target == frame, k.smoothGetsTarget);
        EXPECT_EQ(cam->getComponent<CameraFollow2D>()->target == frame, k.sideGetsTarget);
    }
}

} // namespace

namespace {

TEST_F(BikeTest, TheSecondControllerRidesAndReleasesItsBallJointedRider) {
    SceneDefinition def;
    def.name = "Flat";
    def.build = [](Scene&, const ScenePrepared&) {
        GameObject& g = createObject("Ground");
        g.tag = "Ground";
        // The box is 2 high and centred at y = -1, so its top is at 0, just under the bike's start
        // at 0.02. Along x it runs from -10 to 30, which leaves a long way to ride forward.
        g.transform().setPosition({10, -1, 0});
        auto& c = g.addComponent<BoxCollider>();
        c.setSize({40, 2, 4});
        c.setFriction(1.0f);
    };
    engine->loadSceneNow(def);
    GameObject& bike = instantiate(prefab::bikeTemplate2(0), {0, 0.02f, 0}, glm::quat(1, 0, 0, 0));
    auto* c = bike.getComponent<Motorcycle_Controller2>();
    ASSERT_TRUE(c);
    // Only the second controller may be on this bike; the first would read the same axis and drive
    // it too.
    EXPECT_FALSE(bike.getComponent<Motorcycle_Controller>());
    Input::setAxisSource("Vertical", "test", 1.0f);
    frames(120);
    EXPECT_GT(c->body->velocity().x, 5.0f);
    // Checked while riding, so that the empty reference after the crash proves a release and not a
    // joint that was never there.
    EXPECT_TRUE(c->leftHand);
    Motorcycle_Controller2::crash = true;
    frames(1);
    EXPECT_TRUE(Motorcycle_Controller2::crashed);
    // The crash must stay within its own class, even though both controllers share the engine and
    // the input.
    EXPECT_FALSE(Motorcycle_Controller::crashed);
    EXPECT_FALSE(c->leftHand);
    EXPECT_FALSE(c->hips);
}

} // namespace
