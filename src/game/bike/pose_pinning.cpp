/*
 * Copies target positions onto a rider in three ways: as IK goals during the animation pass, as
 * solver effectors in late update, or straight onto limb objects in update. Targets are read
 * afresh on each call, so moving ones are followed, and a missing target skips only its own limb.
 */
#include "game/bike/pose_pinning.h"

using namespace engine;

namespace {

// Without a target the goal's weight and position keep whatever they last held; nothing here
// resets the weight to zero.
void pinGoal(HumanoidRig& rig, AvatarIKGoal goal, const Ref<GameObject>& target) {
    if (!target) return;
    rig.setIKPositionWeight(goal, 1.0f);
    rig.setIKPosition(goal, target->transform().position());
}

void pin(const Ref<GameObject>& limb, const Ref<GameObject>& target) {
    if (limb && target) limb->transform().setPosition(target->transform().position());
}

} // namespace

void AnimatorTest::onAnimatorIK(int /*layerIndex*/) {
    if (!thisAnimator || !isActiveAndEnabled()) return;
    HumanoidRig& rig = *thisAnimator;
    pinGoal(rig, AvatarIKGoal::RightHand, rightHandPos);
    pinGoal(rig, AvatarIKGoal::RightFoot, rightFootPos);
    pinGoal(rig, AvatarIKGoal::LeftHand, leftHandPos);
    pinGoal(rig, AvatarIKGoal::LeftFoot, leftFootPos);
    pinGoal(rig, AvatarIKGoal::RightHand, rightHandPos);
}

void FullBipedIkTest::onLateUpdate() {
    if (!ik) return;
    auto& s = ik->solver;
    if (rightHandPos) s.rightHandEffector.position = rightHandPos->transform().position();
    if (leftHandPos) s.leftHandEffector.position = leftHandPos->transform().position();
    if (rightFootPos) s.rightFootEffector.position = rightFootPos->transform().position();
    if (leftFootPos) s.leftFootEffector.position = leftFootPos->transform().position();
}

void RagdollTest::onUpdate() {
    pin(hips, hipsPos);
    pin(rightHand, rightHandPos);
    pin(rightFoot, rightFootPos);
    pin(leftHand, leftHandPos);
    pin(leftFoot, leftFootPos);
}
