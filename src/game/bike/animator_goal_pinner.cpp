/*
 * Pulls the rider's hands and feet onto their target objects during the IK pass, reading the
 * target positions afresh each time so the limbs follow the moving bike.
 */
#include "game/bike/animator_goal_pinner.h"

using namespace engine;

namespace {

void pinGoal(HumanoidRig& rig, AvatarIKGoal goal, const Ref<GameObject>& target) {
    // A goal without a target keeps whatever weight and position it had.
    if (!target) return;
    rig.setIKPositionWeight(goal, 1.0f);
    rig.setIKPosition(goal, target->transform().position());
}

} // namespace

void AnimatorGoalPinner::onAnimatorIK(int /*layerIndex*/) {
    if (!thisAnimator || !isActiveAndEnabled()) return;
    HumanoidRig& rig = *thisAnimator;
    pinGoal(rig, AvatarIKGoal::RightHand, rightHandPos);
    pinGoal(rig, AvatarIKGoal::RightFoot, rightFootPos);
    pinGoal(rig, AvatarIKGoal::LeftHand, leftHandPos);
    pinGoal(rig, AvatarIKGoal::LeftFoot, leftFootPos);
    pinGoal(rig, AvatarIKGoal::RightHand, rightHandPos);
}
