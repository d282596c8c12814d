// Pinning the rider's limbs onto points of the bike.
#include "engine/backend/backend.h"
#include "game/bike/animator_goal_pinner.h"
#include "game/bike/biped_effector_pinner.h"
#include "game/bike/limb_pinner.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// A moving "bike" with five target points, and an arm and a leg chain of a rider.
struct PinFixture : ::testing::Test {
    // Declaration order matters here: the engine must exist before any object, and the bike before
    // the five points, because point() parents to it while the fixture is still being built.
    Engine engine{std::make_unique<HeadlessBackend>(1.0 / 60.0)};
    GameObject& bike = createObject("Bike");
    GameObject& hipsPos = point("HipsPos", {0, 1.0f, 0});
    GameObject& rightHandPos = point("RightHandPos", {0.5f, 1.2f, 0.1f});
    GameObject& leftHandPos = point("LeftHandPos", {0.5f, 1.2f, -0.1f});
    GameObject& rightFootPos = point("RightFootPos", {0.05f, 0.4f, 0.1f});
    GameObject& leftFootPos = point("LeftFootPos", {0.05f, 0.4f, -0.1f});

    GameObject& point(const char* name, glm::vec3 local) {
        GameObject& go = createObject(name, &bike.transform());
        // Local offsets, so that moving the bike carries all the points along without touching
        // them.
        go.transform().setLocalPosition(local);
        return go;
    }

    // upper -> lower -> end, laid out from `root` along `dir` with bones of 0.3 units.
    IKLimb chain(const char* name, glm::vec3 root, glm::vec3 dir) {
        GameObject& upper = createObject(std::string(name) + "Upper");
        // Each bone is placed in world space before its child is created, so no later move of a
        // parent shifts a bone that is already in place.
        upper.transform().setPosition(root);
        GameObject& lower = createObject(std::string(name) + "Lower", &upper.transform());
        lower.transform().setPosition(root + dir * 0.3f);
        GameObject& end = createObject(std::string(name) + "End", &lower.transform());
        end.transform().setPosition(root + dir * 0.6f);
        return IKLimb{&upper, &lower, &end, nullptr};
    }

    void moveBike(glm::vec3 p) { bike.transform().setPosition(p); }
};

// Moves the bike in onUpdate so the pinning must follow in the same frame.
struct Mover : Cloneable<Mover> {
    Ref<GameObject> bike;
    float step = 0.5f;
    void onUpdate() override {
        // The null check lets the component run before a bike has been assigned, or after it is
        // gone.
        if (bike) bike->transform().translate({step, 0, 0}, Space::World);
    }
};

TEST_F(PinFixture, RagdollTestPinsLimbsOntoTargetsInTheSameFrameAndLeavesRotations) {
    GameObject& rider = createObject("Rider");
    auto& pin = rider.addComponent<LimbPinner>();
    const char* names[] = {"Hips", "RightHand", "RightFoot", "LeftHand", "LeftFoot"};
    // The four arrays run in parallel: index i means the same limb in each, so a swapped entry
    // would pin a hand to a foot point.
    Ref<GameObject>* limbs[] = {&pin.hips, &pin.rightHand, &pin.rightFoot, &pin.leftHand, &pin.leftFoot};
    Ref<GameObject>* targets[] = {&pin.hipsPos, &pin.rightHandPos, &pin.rightFootPos, &pin.leftHandPos,
                                  &pin.leftFootPos};
    GameObject* targetObjects[] = {&hipsPos, &rightHandPos, &rightFootPos, &leftHandPos, &leftFootPos};
    for (int i = 0; i < 5; ++i) {
        GameObject& limb = createObject(names[i]);
        // A tilt the targets do not have, so copying the target's rotation along with its position
        // would show up.
        limb.transform().setEulerAngles({0, 0, 17.0f});
        *limbs[i] = &limb;
        *targets[i] = targetObjects[i];
    }
    for (int frame = 0; frame < 4; ++frame) {
        // In the last frame the bike is at (2.1, 0.6, 0), which puts the hips point at (2.1, 1.6,
        // 0). The positions must match exactly, with no easing and no frame of delay.
        moveBike({frame * 0.7f, 0.2f * frame, 0});
        engine.frame();
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ((*limbs[i])->transform().position(), targetObjects[i]->transform().position());
            EXPECT_NEAR((*limbs[i])->transform().eulerAngles().z, 17.0f, 1e-3f);
        }
    }
}

TEST_F(PinFixture, DisabledPinningLeavesLimbsAndReEnablingSnapsThemBack) {
    GameObject& rider = createObject("Rider");
    auto& pin = rider.addComponent<LimbPinner>();
    GameObject& hand = createObject("Hand");
    pin.rightHand = &hand;
    pin.rightHandPos = &rightHandPos;
    engine.frame();
    pin.setEnabled(false);
    moveBike({3, 0, 0});
    engine.frame();
    // The bike has moved 3 units, so a hand still being pinned would have gone with it.
    EXPECT_NE(hand.transform().position(), rightHandPos.transform().position());
    pin.setEnabled(true);
    // One frame has to be enough: the hand jumps back at once and does not glide.
    engine.frame();
    EXPECT_EQ(hand.transform().position(), rightHandPos.transform().position());
}

TEST_F(PinFixture, FullBipedIkFollowsAMovingTargetInTheSameFrame) {
    GameObject& mover = createObject("Mover");
    // The bike moves half a unit during the update, so pinning and solving have to come after it
    // in the frame. Reading the targets too early would leave the hand 0.5 behind, far outside the
    // 1e-3 tolerance.
    mover.addComponent<Mover>().bike = &bike;
    GameObject& rider = createObject("Rider");
    auto& ik = rider.addComponent<FullBodyBipedIK>();
    ik.limbs.rightArm = chain("RightArm", {0, 1.5f, 0.1f}, {0, -1, 0});
    ik.limbs.leftLeg = chain("LeftLeg", {0, 1.0f, -0.1f}, {0, -1, 0});
    auto& test = rider.addComponent<BipedEffectorPinner>();
    test.ik = &ik;
    test.rightHandPos = &rightHandPos;
    test.leftFootPos = &leftFootPos;
    test.leftHandPos = &leftHandPos; // no chain: the effector is set, nothing moves
    test.rightFootPos = &rightFootPos;
    // The shoulder is placed before the bike moves on by 0.5. From there the hand target is (0.5,
    // -0.3, 0) away, about 0.583, and the foot target is about 0.56 from the hip; both are just
    // within the 0.6 reach of a chain. A larger step would put them out of reach and fail the
    // test.
    for (int frame = 0; frame < 3; ++frame) {
        // Keep the shoulder and hip near the moving bike so the targets stay in reach.
        ik.limbs.rightArm.upper->transform().setPosition(bike.transform().position() +
                                                         glm::vec3(0.5f, 1.5f, 0.1f));
        ik.limbs.leftLeg.upper->transform().setPosition(bike.transform().position() +
                                                        glm::vec3(0.3f, 0.9f, -0.1f));
        engine.frame();
        EXPECT_LT(
            glm::distance(ik.limbs.rightArm.end->transform().position(), rightHandPos.transform().position()),
            1e-3f);
        EXPECT_LT(
            glm::distance(ik.limbs.leftLeg.end->transform().position(), leftFootPos.transform().position()),
            1e-3f);
        // Compared exactly, because the effector takes the point's position as it is; only the
        // solved limbs above need a tolerance.
        EXPECT_EQ(ik.solver.leftHandEffector.position, leftHandPos.transform().position());
    }
}

TEST_F(PinFixture, AnimatorTestSetsAllFourGoalsOnEveryIkPass) {
    GameObject& rider = createObject("Rider");
    auto& rig = rider.addComponent<HumanoidRig>();
    // Two layers ask for an IK pass and the one between them does not, so the goals are set more
    // than once in a frame and must still end up the same.
    rig.ikPassLayers = {true, false, true};
    // The only limb with bones. The hand target is about 0.32 from this shoulder, well within the
    // 0.6 reach; for the other three goals only weight and position can be checked.
    rig.limbs.rightArm = chain("RightArm", {0.4f, 1.5f, 0.1f}, {0, -1, 0});
    auto& test = rider.addComponent<AnimatorGoalPinner>();
    test.thisAnimator = &rig;
    test.rightHandPos = &rightHandPos;
    test.rightFootPos = &rightFootPos;
    test.leftHandPos = &leftHandPos;
    test.leftFootPos = &leftFootPos;
    engine.frame();
    for (auto [goal, target] : {std::pair{AvatarIKGoal::RightHand, &rightHandPos},
                                {AvatarIKGoal::RightFoot, &rightFootPos},
                                {AvatarIKGoal::LeftHand, &leftHandPos},
                                {AvatarIKGoal::LeftFoot, &leftFootPos}}) {
        // Full weight means the goal alone decides where the hand goes, which is why the arm check
        // below can ask for 1e-3.
        EXPECT_EQ(rig.getIKPositionWeight(goal), 1.0f);
        EXPECT_EQ(rig.getIKPosition(goal), target->transform().position());
    }
    EXPECT_LT(
        glm::distance(rig.limbs.rightArm.end->transform().position(), rightHandPos.transform().position()),
        1e-3f);

    // Disabled: the rig's goals fall back to weight 0 and the arm stays where it was.
    test.setEnabled(false);
    const glm::vec3 before = rig.limbs.rightArm.end->transform().position();
    // Moves the target away, so an arm that was still following would no longer be at its old
    // position.
    moveBike({0.2f, 0, 0});
    engine.frame();
    // The weight does not outlive the frame it was set in, so the pinner has to set it again on
    // every pass to keep its hold.
    EXPECT_EQ(rig.getIKPositionWeight(AvatarIKGoal::RightHand), 0.0f);
    EXPECT_EQ(rig.limbs.rightArm.end->transform().position(), before);
}

} // namespace
