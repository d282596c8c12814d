#pragma once
// Keep the rider's hands, feet and hips on points of the bike model (grips, pegs, seat).
// A rider model carries whichever of the three suits its rig.
#include "engine/core/engine.h"
#include "engine/ik/biped_ik.h"

// Sets the rig's IK goals onto the targets in every IK pass of the rider's animation rig.
class AnimatorTest : public engine::Cloneable<AnimatorTest>, public engine::AnimatorIKListener {
public:
    engine::Ref<engine::HumanoidRig> thisAnimator;
    engine::Ref<engine::GameObject> hipsPos, rightHandPos, rightFootPos, leftHandPos, leftFootPos;

    void onAnimatorIK(int layerIndex) override;
};

// Feeds the full-body IK's effectors with the targets after the animation update.
class FullBipedIkTest : public engine::Cloneable<FullBipedIkTest> {
public:
    engine::Ref<engine::FullBodyBipedIK> ik;
    engine::Ref<engine::GameObject> rightHandPos, rightFootPos, leftHandPos, leftFootPos;

    void onLateUpdate() override;
};

// Moves the limb objects themselves onto the targets; rotations stay as they are.
class RagdollTest : public engine::Cloneable<RagdollTest> {
public:
    engine::Ref<engine::GameObject> hips, rightHand, rightFoot, leftHand, leftFoot;
    engine::Ref<engine::GameObject> hipsPos, rightHandPos, rightFootPos, leftHandPos, leftFootPos;

    void onUpdate() override;
};
