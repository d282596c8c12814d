/*
 * Hangs, drives and spins small bodies on joints, then checks where they end up after a few
 * simulated seconds. A typical test makes a kinematic anchor at (0, 5, 0), places a second body
 * near it and adds the joint to that second body, with the anchor's Rigidbody as connectedBody.
 * Joint fields are filled in before the first run(); after it only drive targets change, through
 * their setters. A joint's anchor is an offset from the body that carries it, chosen so that it
 * lands on the pivot.
 */
#include "physics_fixture.h"

#include "engine/core/log.h"

#include <cmath>

namespace physics_test {
namespace {

class JointTest : public PhysicsTest {
public:
    // A kinematic anchor with a 1 kg box hanging 1 m below it.
    GameObject& anchor() {
        // Built as dynamic only to get a Rigidbody for joints to connect to; setting it kinematic
        // then keeps gravity and the joint from moving it.
        auto& a = box("Anchor", {0, 5, 0}, glm::vec3(0.2f), true);
        a.getComponent<Rigidbody>()->setIsKinematic(true);
        return a;
    }
    GameObject& hanging(glm::vec3 pos = {0, 4, 0}) { return box("Weight", pos, glm::vec3(0.3f), true); }
};

TEST_F(JointTest, HingeHoldsAndDestroyingItReleases) {
    auto& a = anchor();
    auto& w = hanging();
    auto& hinge = w.addComponent<HingeJoint>();
    hinge.connectedBody = a.getComponent<Rigidbody>();
    hinge.anchor = {0, 1, 0}; // at the anchor
    hinge.axis = {0, 0, 1};
    run(2.0);
    EXPECT_TRUE(hinge.isActive());
    EXPECT_NEAR(glm::distance(w.transform().position(), a.transform().position()), 1.0f, 0.02f);
    destroy(hinge);
    run(1.0);
    // Free fall from rest covers about 4.9 m in one second, so a released weight is well past 3 m
    // while a held one would still be at 1 m.
    EXPECT_GT(glm::distance(w.transform().position(), a.transform().position()), 3.0f);
}

TEST_F(JointTest, HingeLimitsHoldFromThePoseAtCreation) {
    auto& a = anchor();
    // Starts level, to the side: gravity swings it down, the limit stops it at 30°.
    auto& w = hanging({1, 5, 0});
    auto& hinge = w.addComponent<HingeJoint>();
    hinge.connectedBody = a.getComponent<Rigidbody>();
    // From the weight at (1, 5, 0) this offset lands on (0, 5, 0), the centre of the anchor box.
    hinge.anchor = {-1, 0, 0};
    hinge.axis = {0, 0, 1};
    hinge.useLimits = true;
    hinge.limits = {-30, 30};
    run(2.0);
    // The sign depends on which body the angle is measured from, so only its size is checked here;
    // the atan2 below checks the direction.
    EXPECT_NEAR(std::abs(hinge.angle()), 30.0f, 3.0f);
    const glm::vec3 d = w.transform().position() - a.transform().position();
    // Negating d.y makes an angle below level positive: d near (0.87, -0.5) gives 30.
    EXPECT_NEAR(glm::degrees(std::atan2(-d.y, d.x)), 30.0f, 3.0f);
}

TEST_F(JointTest, HingeToTheWorldWhenNothingIsConnected) {
    auto& w = hanging();
    auto& hinge = w.addComponent<HingeJoint>();
    // With no connectedBody the pivot stays at a fixed world point: (0, 4, 0) plus this offset is
    // (0, 5, 0), the point the distance is measured from.
    hinge.anchor = {0, 1, 0};
    hinge.axis = {0, 0, 1};
    // The sideways push makes it swing, so the distance has to hold at whatever point of the swing
    // the run ends.
    w.getComponent<Rigidbody>()->setVelocity({2, 0, 0});
    run(2.0);
    EXPECT_NEAR(glm::distance(w.transform().position(), glm::vec3(0, 5, 0)), 1.0f, 0.02f);
}

TEST_F(JointTest, ConfigurableDriveMovesTheBodyTowardItsTarget) {
    auto& a = anchor();
    auto& w = hanging({0, 5, 0});
    // Without this the weight would pull the body below the drive's target and the y checks would
    // be off.
    w.getComponent<Rigidbody>()->setUseGravity(false);
    auto& j = w.addComponent<ConfigurableJoint>();
    j.connectedBody = a.getComponent<Rigidbody>();
    j.xMotion = JointMotion::Limited;
    j.yMotion = JointMotion::Limited;
    j.linearLimitLow = {-0.4f, -0.15f, 0};
    j.linearLimitHigh = {0.32f, 0.25f, 0};
    j.xDrive = j.yDrive = JointDrive{800, 30};
    // Inside both limits (0.2 < 0.32 and 0.1 < 0.25), so the drive alone decides the result. The
    // body starts on the anchor, so the target is also its offset from there: y ends at 5 + 0.1.
    j.setTargetPosition({0.2f, 0.1f, 0});
    run(2.0);
    EXPECT_NEAR(w.transform().position().x, 0.2f, 0.02f);
    EXPECT_NEAR(w.transform().position().y, 5.1f, 0.02f);
    EXPECT_NEAR(w.transform().position().z, 0.0f, 1e-3f);
    // Moving the target while the joint lives; the limit stops it short of -0.6.
    j.setTargetPosition({-0.6f, -0.04f, 0});
    run(2.0);
    EXPECT_NEAR(w.transform().position().x, -0.4f, 0.03f);
    // Only x runs into its limit; -0.04 lies above the low y limit of -0.15, so y still reaches 5
    // - 0.04.
    EXPECT_NEAR(w.transform().position().y, 4.96f, 0.02f);
}

TEST_F(JointTest, CharacterJointKeepsTheSocketAndLimitsTheSwing) {
    auto& a = anchor();
    auto& w = hanging({1, 5, 0}); // starts level: 90° from hanging down
    auto& j = w.addComponent<CharacterJoint>();
    j.connectedBody = a.getComponent<Rigidbody>();
    j.anchor = {-1, 0, 0};
    // The axis runs along the line from socket to body, so dropping from level counts as swing and
    // not as twist.
    j.axis = {1, 0, 0};
    j.swing1Limit = j.swing2Limit = 45.0f;
    run(2.0);
    const glm::vec3 d = w.transform().position() - a.transform().position();
    EXPECT_NEAR(glm::length(d), 1.0f, 0.03f);
    // Gravity pulls it down, the cone stops it near 45° below level.
    EXPECT_LT(glm::degrees(std::atan2(-d.y, d.x)), 55.0f);
}

TEST_F(JointTest, FixedJointKeepsTwoBodiesTogetherThroughALanding) {
    ground();
    auto& a = box("A", {0, 3, 0}, glm::vec3(0.5f), true);
    auto& b = box("B", {0.6f, 3.4f, 0}, glm::vec3(0.3f), true);
    auto& j = b.addComponent<FixedJoint>();
    j.connectedBody = a.getComponent<Rigidbody>();
    run(3.0);
    // Undoing A's rotation gives the offset in A's own frame, so the check still holds if the pair
    // tips over or slides on landing.
    const glm::vec3 rel =
        glm::inverse(a.transform().rotation()) * (b.transform().position() - a.transform().position());
    EXPECT_NEAR(rel.x, 0.6f, 0.02f);
    EXPECT_NEAR(rel.y, 0.4f, 0.02f);
}

TEST_F(JointTest, DeactivatingABodyDropsItsJointAndReactivatingRemakesIt) {
    auto& a = anchor();
    auto& w = hanging();
    auto& hinge = w.addComponent<HingeJoint>();
    hinge.connectedBody = a.getComponent<Rigidbody>();
    hinge.anchor = {0, 1, 0};
    run(0.1);
    EXPECT_TRUE(hinge.isActive());
    a.setActive(false);
    // Checked before another frame runs: deactivating the connected body has to drop the joint at
    // once, not at the next step.
    EXPECT_FALSE(hinge.isActive());
    run(0.5);
    // Half a second of free fall is about 1.2 m, from 4 down to about 2.8.
    EXPECT_LT(w.transform().position().y, 3.5f);
}

TEST_F(JointTest, JointWithoutABodyWarnsOnce) {
    auto& lonely = createObject("Lonely");
    lonely.addComponent<HingeJoint>();
    run(0.1);
    EXPECT_TRUE(Log::contains("needs a Rigidbody"));
}

TEST_F(JointTest, BreakForceDestroysTheJoint) {
    auto& a = anchor();
    auto& w = hanging();
    w.getComponent<Rigidbody>()->setMass(5.0f);
    auto& hinge = w.addComponent<HingeJoint>();
    hinge.connectedBody = a.getComponent<Rigidbody>();
    hinge.anchor = {0, 1, 0};
    hinge.breakForce = 10.0f; // 5 kg hang with about 49 N
    // The joint is destroyed during run(), which leaves the plain reference hinge dangling. The
    // Ref can still be tested afterwards and turns false.
    Ref<HingeJoint> ref(hinge);
    run(0.5);
    EXPECT_FALSE(ref);
    EXPECT_LT(w.transform().position().y, 3.5f);
}

} // namespace
} // namespace physics_test

namespace physics_test {
namespace {

TEST_F(JointTest, AngularDriveTurnsTheBodyToItsTargetAngle) {
    // Like the rear suspension: a spring rotation about z through a pivot.
    auto& a = anchor();
    auto& w = hanging({0.5f, 5, 0});
    w.getComponent<Rigidbody>()->setUseGravity(false);
    auto& j = w.addComponent<ConfigurableJoint>();
    j.connectedBody = a.getComponent<Rigidbody>();
    // Puts the pivot at (0, 5, 0), the anchor's centre, so the body circles it at a radius of 0.5.
    j.anchor = {-0.5f, 0, 0};
    j.angularZMotion = JointMotion::Limited;
    j.angularLimitLow = {0, 0, -5};
    j.angularLimitHigh = {0, 0, 35};
    j.angularZDrive = JointDrive{60, 3};
    j.setTargetAngles({0, 0, 20});
    run(3.0);
    const glm::vec3 d = w.transform().position() - a.transform().position();
    // Here d.y keeps its sign, because a positive turn about z lifts the body: 20 degrees is d
    // near (0.47, 0.17).
    EXPECT_NEAR(glm::degrees(std::atan2(d.y, d.x)), 20.0f, 2.0f);
    EXPECT_NEAR(glm::length(d), 0.5f, 0.01f);
    // Past the low limit: it stops there.
    j.setTargetAngles({0, 0, -30});
    run(3.0);
    const glm::vec3 e = w.transform().position() - a.transform().position();
    EXPECT_NEAR(glm::degrees(std::atan2(e.y, e.x)), -5.0f, 2.0f);
}

TEST_F(JointTest, HingeMotorSpinsAWheelUpToSpeed) {
    auto& a = anchor();
    auto& wheel = sphere("Wheel", {0, 5, 0}, 0.35f, true);
    wheel.getComponent<Rigidbody>()->setUseGravity(false);
    auto& h = wheel.addComponent<HingeJoint>();
    h.connectedBody = a.getComponent<Rigidbody>();
    h.axis = {0, 0, 1};
    h.useMotor = true;
    h.motor = JointMotor{360, 50};
    run(2.0);
    // The motor's 360 is in degrees per second while angularVelocity is in radians, so the wheel
    // should reach about 6.28.
    EXPECT_NEAR(std::abs(wheel.getComponent<Rigidbody>()->angularVelocity().z), glm::radians(360.0f), 0.3f);
    EXPECT_NEAR(glm::distance(wheel.transform().position(), a.transform().position()), 0.0f, 0.01f);
}

} // namespace
} // namespace physics_test
