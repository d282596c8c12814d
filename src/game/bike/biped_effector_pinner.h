#pragma once
#include "engine/core/engine.h"
#include "engine/ik/biped_ik.h"

// Feeds the full-body IK's effectors with the targets after the animation update.
class BipedEffectorPinner : public engine::Cloneable<BipedEffectorPinner> {
public:
    engine::Ref<engine::FullBodyBipedIK> ik;
    engine::Ref<engine::GameObject> rightHandPos, rightFootPos, leftHandPos, leftFootPos;

    void onLateUpdate() override;
};

// The name the rider rigs were first written against.
using FullBipedIkTest = BipedEffectorPinner;
