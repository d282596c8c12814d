/*
 * Funnels trigger and collision callbacks into one contact handler, so either kind can start the
 * ramp.
 */
#pragma once
// A ramp whose drop animation starts on the bike's first contact.
#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

class RampDownAnimatorControl : public engine::Cloneable<RampDownAnimatorControl> {
public:
    engine::Ref<engine::GameObject> rampDown;
    // Contacts so far; it rises even when rampDown is unset, so the first contact is spent either
    // way.
    int count = 0;

    void onTriggerEnter(engine::Collider&) override { contact(); }
    void onCollisionEnter(const engine::Collision&) override { contact(); }

private:
    void contact();
};
