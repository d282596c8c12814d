#pragma once
// Props that react to the bike: planks that drop a moment after a touch, ramps and
// containers whose animations start on contact. Each keeps at most a counter or a cached
// reference; the animations themselves are content.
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

class RampDownAnimatorControl : public engine::Cloneable<RampDownAnimatorControl> {
public:
    engine::Ref<engine::GameObject> rampDown;
    int count = 0;

    void onTriggerEnter(engine::Collider&) override { contact(); }
    void onCollisionEnter(const engine::Collision&) override { contact(); }

private:
    void contact();
};

class RampRotateReset : public engine::Cloneable<RampRotateReset> {
public:
    engine::Ref<engine::Animator> Anim;

    void onStart() override;
    void onTriggerEnter(engine::Collider&) override;
};

class ContainerAnimation : public engine::Cloneable<ContainerAnimation> {
public:
    void onCollisionEnter(const engine::Collision&) override;
};

class ContainerRotateAnimationControl : public engine::Cloneable<ContainerRotateAnimationControl> {
public:
    void onCollisionEnter(const engine::Collision&) override;
};

class ContainerRotateUp : public engine::Cloneable<ContainerRotateUp> {
public:
    engine::Ref<engine::GameObject> ContainerToRotate;

    void onCollisionEnter(const engine::Collision&) override;
};
