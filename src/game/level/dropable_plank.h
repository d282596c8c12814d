#pragma once
// A plank that drops a moment after the bike touches it.
#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

class DropablePlank : public engine::Cloneable<DropablePlank> {
public:
    engine::Ref<engine::Rigidbody> rb;

    static constexpr double kDropDelay = 0.2; // seconds of scaled time after a contact

    void onStart() override;
    void onCollisionEnter(const engine::Collision&) override;
    void Drop();
};
