#pragma once
// A container that plays its turn animation on contact.
#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

class ContainerRotateAnimationControl : public engine::Cloneable<ContainerRotateAnimationControl> {
public:
    void onCollisionEnter(const engine::Collision&) override;
};
