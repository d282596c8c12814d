#pragma once
#include "engine/core/engine.h"
#include "engine/ik/biped_ik.h"

// Moves the limb objects themselves onto the targets; rotations stay as they are.
class LimbPinner : public engine::Cloneable<LimbPinner> {
public:
    engine::Ref<engine::GameObject> hips, rightHand, rightFoot, leftHand, leftFoot;
    engine::Ref<engine::GameObject> hipsPos, rightHandPos, rightFootPos, leftHandPos, leftFootPos;

    void onUpdate() override;
};

// The name the rider rigs were first written against.
using RagdollTest = LimbPinner;
