/*
 * Checks how simulated rigid bodies react to gravity, forces, torques, constraints, kinematic
 * motion and fast impacts, by comparing poses and velocities with values worked out by hand. A
 * test builds its objects through the fixture, sets up the bodies before time advances, steps the
 * engine with run() or engine.frame(), and then reads the result from the transform or the
 * Rigidbody. Small components feed in torque or rotation from onFixedUpdate when something must
 * happen on every step. The expected figures rest on a 0.02 s physics step, so changing the step
 * means recomputing them.
 */
#include "physics_fixture.h"

#include <cmath>

namespace physics_test {
namespace {

// Applies a torque impulse every physics step, like the bike's throttle on a wheel.
class Spinner : public Cloneable<Spinner> {
public:
    // Because ForceMode::Impulse is used, this is the change of angular momentum per step, not a
    // torque. A steady torque T therefore has to be given as T times the step length.
    glm::vec3 impulse{0.0f};
    void onFixedUpdate() override {
        gameObject().getComponent<Rigidbody>()->addTorque(impulse, ForceMode::Impulse);
    }
};

// Turns its object about y every physics step.
class Turner : public Cloneable<Turner> {
public:
    float degreesPerSecond = 90.0f;
    void onFixedUpdate() override {
        // Scaling by the time step makes the angle depend on elapsed time and not on the number of
        // steps: 45 degrees per second for 4 s gives 180 degrees.
        transform().rotate({0, degreesPerSecond * Time::deltaTime(), 0}, Space::World);
    }
};

TEST_F(PhysicsTest, FallingBoxComesToRestOnTheGround) {
    ground();
    auto& b = box("Box", {0, 3, 0}, glm::vec3(1), true);
    // A drop of 2.5 m takes about 0.7 s, which leaves over a second to settle. The unit box then
    // rests with its centre half an edge, 0.5, above the ground.
    run(2.0);
    EXPECT_NEAR(b.transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(glm::length(b.getComponent<Rigidbody>()->velocity()), 0.0f, 0.05f);
}

TEST_F(PhysicsTest, RotationLockStopsSpinAndIsReleased) {
    auto& s = sphere("Wheel", {0, 0, 0}, 0.35f, true);
    auto* rb = s.getComponent<Rigidbody>();
    rb->setUseGravity(false);
    rb->setAngularDrag(0);
    rb->setAngularVelocity({0, 0, -10});
    run(0.2);
    EXPECT_NEAR(rb->angularVelocity().z, -10.0f, 0.1f);
    rb->setConstraints(RigidbodyConstraints::FreezeRotation);
    // Read before any step runs, so setting the lock must itself clear the spin of -10 rad/s.
    EXPECT_EQ(glm::length(rb->angularVelocity()), 0.0f);
    const glm::quat before = s.transform().rotation();
    // An impulse given while rotation is locked must be dropped. The orientation has to hold still
    // for half a second as well as the velocity.
    rb->addTorque({0, 0, -5}, ForceMode::Impulse);
    run(0.5);
    EXPECT_LT(glm::length(rb->angularVelocity()), 1e-6f);
    // The absolute value is needed because q and -q describe the same rotation. A dot product of
    // magnitude 1 means that the orientation did not change.
    EXPECT_GT(std::abs(glm::dot(before, s.transform().rotation())), 0.99999f);
    rb->setConstraints(RigidbodyConstraints::None);
    rb->addTorque({0, 0, -0.5f}, ForceMode::Impulse);
    run(0.1);
    EXPECT_LT(rb->angularVelocity().z, -1.0f);
}

TEST_F(PhysicsTest, MaximumAngularSpeedClampsATorqueDrivenWheel) {
    auto& s = sphere("Wheel", {0, 0, 0}, 0.35f, true, 0.9f);
    auto* rb = s.getComponent<Rigidbody>();
    rb->setUseGravity(false);
    rb->setAngularDrag(0);
    rb->setMaxAngularVelocity(30.0f);
    // A torque of 30 over a 0.02 s step is an impulse of 0.6 per step, given 150 times in 3 s.
    // With no angular drag, the speed limit is what stops the wheel from accelerating.
    s.addComponent<Spinner>().impulse = {0, 0, -30.0f * 1.0f * 0.02f};
    run(3.0);
    EXPECT_LE(glm::length(rb->angularVelocity()), 30.0f + 1e-3f);
    // The lower bound shows that the wheel was driven up to the limit; a wheel that hardly turned
    // would pass the upper bound alone.
    EXPECT_GT(glm::length(rb->angularVelocity()), 29.0f);
    // Raising the limit lets it spin up further.
    rb->setMaxAngularVelocity(60.0f);
    run(3.0);
    EXPECT_GT(glm::length(rb->angularVelocity()), 31.0f);
}

TEST_F(PhysicsTest, PositiveZTorqueImpulseTurnsTheNoseUp) {
    // +x is forward, z points through the riding plane.
    auto& frame = box("Frame", {0, 5, 0}, {1.0f, 0.2f, 0.3f}, true);
    auto* rb = frame.getComponent<Rigidbody>();
    rb->setUseGravity(false);
    // With unit inertia the angular velocity gained equals the impulse, so 0.68 can be compared
    // directly.
    rb->setInertiaTensor({1, 1, 1});
    rb->addTorque({0, 0, 0.68f}, ForceMode::Impulse);
    EXPECT_NEAR(rb->angularVelocity().z, 0.68f, 1e-4f); // pitch inertia 1 kg·m²
    // Half a second at 0.68 rad/s is about 0.34 rad, or 19 degrees. The sine of that is 0.33,
    // which is the height the right axis should reach, with slack down to 0.2 for drag.
    run(0.5);
    EXPECT_GT(frame.transform().right().y, 0.2f);
    EXPECT_GT(frame.transform().eulerAngles().z, 10.0f);
    EXPECT_LT(frame.transform().eulerAngles().z, 90.0f);
}

TEST_F(PhysicsTest, ContinuousForceActsForOneStepAndImpulseAtOnce) {
    auto& b = box("Box", {0, 0, 0}, glm::vec3(1), true, 2.0f);
    auto* rb = b.getComponent<Rigidbody>();
    rb->setUseGravity(false);
    rb->addForce({10, 0, 0});
    run(0.02);
    EXPECT_NEAR(rb->velocity().x, 10.0f / 2.0f * 0.02f, 1e-4f);
    // Ten more steps must leave the speed at 0.1, because a continuous force is used up by the
    // step that follows it and has to be added again to keep pushing.
    run(0.2);
    EXPECT_NEAR(rb->velocity().x, 0.1f, 1e-4f);
    rb->addForce({0, 4, 0}, ForceMode::Impulse);
    // Impulses change the velocity without waiting for a step: 4 divided by the mass of 2 gives 2.
    // VelocityChange below ignores the mass, so 3 stays 3.
    EXPECT_NEAR(rb->velocity().y, 2.0f, 1e-4f);
    rb->addForce({0, 0, 3}, ForceMode::VelocityChange);
    EXPECT_NEAR(rb->velocity().z, 3.0f, 1e-4f);
    // Relative torque follows the body's axes.
    b.transform().setRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    // This step sits between turning the transform and applying the torque, so that the body has
    // the new orientation by then. Spin is cleared afterwards to start the measurement from zero.
    run(0.02);
    rb->setAngularVelocity({0, 0, 0});
    rb->setInertiaTensor({1, 1, 1});
    rb->addRelativeTorque({0, 0, 1}, ForceMode::Impulse); // local z is world x now
    EXPECT_NEAR(rb->angularVelocity().x, 1.0f, 1e-3f);
}

TEST_F(PhysicsTest, FreezeFlagsKeepABodyInTheRidingPlane) {
    // A ramp tilted across the plane would push a free box sideways and twist it.
    auto& ramp = box("Ramp", {0, 0, 0}, {10, 0.5f, 10}, false);
    ramp.transform().setEulerAngles({20, 0, 15});
    auto& b = box("Box", {0, 3, 0}, {0.6f, 0.4f, 0.5f}, true);
    auto* rb = b.getComponent<Rigidbody>();
    // What remains free is movement in x and y and rotation about z. Turning about z leaves the
    // forward axis alone, which is why its x and y parts are checked below.
    rb->setConstraints(RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotationX |
                       RigidbodyConstraints::FreezeRotationY);
    rb->setVelocity({0, 0, 3}); // a frozen axis takes no velocity either
    run(3.0);
    EXPECT_NEAR(b.transform().position().z, 0.0f, 1e-4f);
    EXPECT_NEAR(b.transform().forward().x, 0.0f, 1e-3f);
    EXPECT_NEAR(b.transform().forward().y, 0.0f, 1e-3f);
    EXPECT_LT(b.transform().position().y, 2.0f); // it did fall and slide
}

TEST_F(PhysicsTest, KinematicTurningPlatformCarriesABox) {
    auto& platform = box("Platform", {0, 0, 0}, {5, 0.2f, 5}, true);
    platform.getComponent<Rigidbody>()->setIsKinematic(true);
    platform.addComponent<Turner>().degreesPerSecond = 45.0f;
    // The height is half the platform's thickness plus half the box, 0.1 + 0.25 = 0.35, so the box
    // starts in contact. Friction alone carries it round, and at 0.785 rad/s on a 1.5 m radius
    // that takes about 0.93 m/s² of acceleration.
    auto& b = box("Box", {1.5f, 0.35f, 0}, glm::vec3(0.5f), true);
    b.getComponent<BoxCollider>()->setFriction(1.0f);
    platform.getComponent<BoxCollider>()->setFriction(1.0f);
    run(4.0); // half a turn
    const glm::vec3 p = b.transform().position();
    EXPECT_NEAR(p.x, -1.5f, 0.25f);
    EXPECT_NEAR(p.z, 0.0f, 0.25f);
    EXPECT_NEAR(p.y, 0.35f, 0.05f);
}

TEST_F(PhysicsTest, KinematicBodyFollowsItsTransformAndPushes) {
    ground();
    auto& pusher = box("Pusher", {-2, 0.5f, 0}, glm::vec3(1), true);
    pusher.getComponent<Rigidbody>()->setIsKinematic(true);
    auto& b = box("Box", {0, 0.5f, 0}, glm::vec3(1), true);
    // 100 moves of 0.03 take the pusher from -2 to 1, with its front face at 1.5. A box pushed
    // without overlap would have its centre at 2 or beyond; the bound of 1.4 leaves room for some
    // penetration.
    for (int i = 0; i < 100; ++i) {
        pusher.transform().translate({0.03f, 0, 0}, Space::World);
        engine.frame();
    }
    EXPECT_NEAR(pusher.transform().position().x, 1.0f, 1e-3f);
    EXPECT_GT(b.transform().position().x, 1.4f);
}

TEST_F(PhysicsTest, MovingTheTransformTeleportsTheBody) {
    ground();
    auto& b = box("Box", {0, 0.5f, 0}, glm::vec3(1), true);
    run(0.2);
    b.transform().setPosition({5, 3, 0});
    // One step is enough to show that the body takes over the new pose instead of writing its old
    // one back. Falling costs only about 4 mm in that time, well inside the 2.9 bound.
    run(0.02);
    EXPECT_NEAR(b.transform().position().x, 5.0f, 1e-3f);
    EXPECT_GT(b.transform().position().y, 2.9f);
    EXPECT_NEAR(b.getComponent<Rigidbody>()->position().x, 5.0f, 1e-3f);
}

TEST_F(PhysicsTest, InterpolatedPoseLiesBetweenTheLastTwoSteps) {
    auto& b = box("Box", {0, 0, 0}, glm::vec3(1), true);
    auto* rb = b.getComponent<Rigidbody>();
    rb->setUseGravity(false);
    rb->setVelocity({1, 0, 0});
    run(0.1);
    // Factor 0 gives the pose before the latest step and 1 the pose after it, so at 1 m/s the two
    // lie 0.02 m apart.
    const Pose a = rb->interpolatedPose(0.0f), c = rb->interpolatedPose(1.0f),
               mid = rb->interpolatedPose(0.5f);
    EXPECT_NEAR(c.position.x, b.transform().position().x, 1e-6f);
    EXPECT_NEAR(c.position.x - a.position.x, 0.02f, 1e-4f);
    EXPECT_NEAR(mid.position.x, (a.position.x + c.position.x) * 0.5f, 1e-5f);
}

TEST_F(PhysicsTest, CentreOfMassAndInertiaComeFromTheColliders) {
    auto& root = createObject("Body");
    auto& rb = root.addComponent<Rigidbody>();
    rb.setMass(2.0f);
    auto& a = createObject("A", &root.transform());
    a.transform().setLocalPosition({1, 0, 0});
    a.addComponent<BoxCollider>();
    auto& b = createObject("B", &root.transform());
    b.transform().setLocalPosition({3, 0, 0});
    b.addComponent<BoxCollider>();
    // Colliders on child objects count towards the parent's body. Two equal boxes at x = 1 and x =
    // 3 balance at 2.
    EXPECT_NEAR(rb.centerOfMass().x, 2.0f, 1e-4f);
    // Two unit boxes 1 m either side of the centre: 2·(1·(1+1)/12) + 2·1·1 about y.
    EXPECT_NEAR(rb.inertiaTensor().y, 2.0f * (2.0f / 12.0f) + 2.0f, 1e-3f);
    // A centre set by hand replaces the computed one. The root sits unrotated at the origin, so
    // local and world values agree here.
    rb.setCenterOfMass({1, 0, 0});
    EXPECT_NEAR(rb.worldCenterOfMass().x, 1.0f, 1e-4f);
}

TEST_F(PhysicsTest, GravityCanBeChangedAndSwitchedOffPerBody) {
    auto& a = box("A", {0, 0, 0}, glm::vec3(1), true);
    auto& b = box("B", {5, 0, 0}, glm::vec3(1), true);
    b.getComponent<Rigidbody>()->setUseGravity(false);
    Physics::setGravity({0, -20, 0});
    run(0.5);
    // 0.5 s at -20 m/s² gives -10 m/s, while the body without gravity must stay at exactly zero.
    EXPECT_NEAR(a.getComponent<Rigidbody>()->velocity().y, -10.0f, 0.05f);
    EXPECT_EQ(b.getComponent<Rigidbody>()->velocity().y, 0.0f);
}

// A sphere wheel at 30 m/s meets a 0.2 m plate, head on and at a slant.
struct FastCase {
    // Becomes the suffix of the generated test name, so it has to be unique and use letters and
    // digits only.
    const char* name;
    glm::vec3 velocity;
    float radius;
};

class FastWheel : public PhysicsTest, public ::testing::WithParamInterface<FastCase> {};

// At 30 m/s a wheel covers 0.6 m in one 0.02 s step. That is more than the plate's 0.2 m plus the
// small wheel's 0.2 m diameter, so checking overlap at step ends alone could miss the plate
// entirely.
TEST_P(FastWheel, NeverPassesAThinSurface) {
    const FastCase c = GetParam();
    ground(0.0f, 0.2f, 400.0f);
    auto& wheel = sphere("Wheel", {0, 2.0f, 0}, c.radius, true, 0.9f);
    wheel.getComponent<Rigidbody>()->setVelocity(c.velocity);
    float lowest = 1e9f;
    for (int i = 0; i < 100; ++i) {
        engine.frame();
        // The minimum over all frames also catches a wheel that sinks in and is pushed out again,
        // which the final height would hide.
        lowest = std::min(lowest, wheel.transform().position().y);
    }
    EXPECT_GT(lowest, c.radius * 0.5f);
    EXPECT_GT(wheel.transform().position().y, c.radius * 0.8f);
}

INSTANTIATE_TEST_SUITE_P(Speeds, FastWheel,
                         ::testing::Values(FastCase{"StraightDown", {0, -30, 0}, 0.35f},
                                           FastCase{"Slanted", {25, -16.6f, 0}, 0.35f},
                                           FastCase{"SmallWheel", {0, -30, 0}, 0.1f},
                                           FastCase{"Grazing", {30, -3, 0}, 0.35f}),
                         [](const auto& p) { return std::string(p.param.name); });

} // namespace
} // namespace physics_test

namespace physics_test {
namespace {

// A 4 m drop at top speed: neither a frame-like box nor a wheel may come back up.
class HardLanding : public PhysicsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(HardLanding, NothingBouncesOffTheGround) {
    ground(0.0f, 1.0f, 400.0f);
    // Both bodies start with their lowest point about 4 m up: 4.35 - 0.35 = 4 for the wheel and
    // 4.1 - 0.09 = 4.01 for the frame.
    GameObject& b = GetParam() ? sphere("Wheel", {0, 4.35f, 0}, 0.35f, true, 0.9f)
                               : box("Frame", {0, 4.1f, 0}, {0.84f, 0.18f, 0.24f}, true, 2.6f);
    auto* rb = b.getComponent<Rigidbody>();
    rb->setVelocity({24, 0, 0});
    bool landed = false;
    float maxUp = 0.0f;
    for (int i = 0; i < 150; ++i) {
        engine.frame();
        landed = landed || rb->velocity().y > -1.0f;
        if (landed) maxUp = std::max(maxUp, rb->velocity().y);
    }
    EXPECT_TRUE(landed);
    // A 4 m fall ends at nearly 9 m/s, so 0.3 m/s upwards allows roughly 3% of the impact speed to
    // come back.
    EXPECT_LT(maxUp, 0.3f);
}

INSTANTIATE_TEST_SUITE_P(Bodies, HardLanding, ::testing::Values(false, true),
                         [](const auto& p) { return p.param ? std::string("Wheel") : std::string("Frame"); });

} // namespace
} // namespace physics_test

namespace physics_test {
namespace {

TEST_F(PhysicsTest, KinematicPlankStartsFallingWhenReleased) {
    auto& plank = box("Plank", {0, 2, 0}, {3, 0.2f, 1}, true);
    auto* rb = plank.getComponent<Rigidbody>();
    rb->setIsKinematic(true);
    // Resting height on the plank: 2 + 0.1 + 0.25 = 2.35.
    auto& crate = box("Crate", {0, 2.35f, 0}, glm::vec3(0.5f), true);
    run(1.0);
    EXPECT_NEAR(plank.transform().position().y, 2.0f, 1e-5f);
    EXPECT_NEAR(crate.transform().position().y, 2.35f, 0.02f);
    rb->setIsKinematic(false);
    // Free fall for 0.5 s covers about 1.2 m, which puts the plank near 0.8 and the crate near
    // 1.1. Both must start moving although they have been at rest for a second.
    run(0.5);
    EXPECT_LT(plank.transform().position().y, 1.0f);
    EXPECT_LT(crate.transform().position().y, 1.4f);
}

} // namespace
} // namespace physics_test
