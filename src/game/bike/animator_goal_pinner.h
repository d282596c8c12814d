#pragma once
// Keeps the rider's hands, feet and hips on points of the bike model (grips, pegs, seat).
// A rider model carries whichever of the three pinners suits its rig.
// Keep the rider's hands, feet and hips on points of the bike model (grips, pegs, seat).
// A rider model carries whichever of the three suits its rig.
#include "engine/core/engine.h"
#include "engine/ik/biped_ik.h"

// Sets the rig's IK goals onto the targets in every IK pass of the rider's animation rig.
class AnimatorGoalPinner : public engine::Cloneable<AnimatorGoalPinner>, public engine::AnimatorIKListener {
public:
    engine::Ref<engine::HumanoidRig> thisAnimator;
    engine::Ref<engine::GameObject> hipsPos, rightHandPos, rightFootPos, leftHandPos, leftFootPos;

    void onAnimatorIK(int layerIndex) override;
};

// The name the rider rigs were first written against.
using AnimatorTest = AnimatorGoalPinner;
