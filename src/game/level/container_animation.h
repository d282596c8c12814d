#pragma once
// A container that plays its fall-down animation on contact.
#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

class ContainerAnimation : public engine::Cloneable<ContainerAnimation> {
public:
    void onCollisionEnter(const engine::Collision&) override;
};
