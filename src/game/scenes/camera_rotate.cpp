/*
 * Carries its object around the target about the vertical axis, scaled by frame time so that the
 * frame rate does not matter: at 5 degrees per second a full circle takes 72 seconds.
 */
#include "game/scenes/camera_rotate.h"

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"

using namespace engine;

void Camera_Rotate::onUpdate() {
    if (!Target) return;
    transform().rotateAround(Target->transform().position(), {0.0f, 1.0f, 0.0f},
                             kDegreesPerSecond * Time::deltaTime());
}
