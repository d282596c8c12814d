/*
 * Moves its object around Target a little each frame at a fixed angular speed, and leaves it in
 * place while no target is set.
 */
#pragma once
// Orbits a target.
#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

class Camera_Rotate : public engine::Cloneable<Camera_Rotate> {
public:
    engine::Ref<engine::GameObject> Target;
    static constexpr float kDegreesPerSecond = 5.0f;
    void onUpdate() override;
};
