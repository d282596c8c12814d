/*
 * Declares a contact reaction that acts on another object, linked through ContainerToRotate.
 */
#pragma once
// Starts another container's lift animation on contact.
#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

class ContainerRotateUp : public engine::Cloneable<ContainerRotateUp> {
public:
    // The container to lift; while this is empty, contacts do nothing.
    engine::Ref<engine::GameObject> ContainerToRotate;

    void onCollisionEnter(const engine::Collision&) override;
};
