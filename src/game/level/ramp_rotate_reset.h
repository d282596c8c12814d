#pragma once
// A turning ramp whose animation restarts when something enters its volume.
#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

class RampRotateReset : public engine::Cloneable<RampRotateReset> {
public:
    engine::Ref<engine::Animator> Anim;

    void onStart() override;
    void onTriggerEnter(engine::Collider&) override;
};
