/*
 * Turns props on each update, by relative rotation, an accumulated angle or a clock-driven
 * material value.
 */
#include "game/level/prop_motion.h"

#include "engine/core/engine.h"
#include "engine/render/render_settings.h"

using namespace engine;

void PlatformRotator::onUpdate() {
    transform().rotate({0.0f, 1.0f, 0.0f}, directionOfRotation, Space::Self);
}

void CircleRotator::onUpdate() {
    targetRotation += kStep;
    // Writes the absolute angle, which also holds local x and y at 0.
    transform().setLocalEulerAngles({0.0f, 0.0f, targetRotation});
}

void HeliRotator::onUpdate() {
    transform().rotate({0.0f, 0.0f, 1.0f}, kStep, Space::Self);
}

void RotateSky::onUpdate() {
    // At 100 seconds the default speed gives 120 degrees.
    if (RenderSettings::skybox)
        RenderSettings::skybox->setFloat("_Rotation", static_cast<float>(Time::time() * double(RoateSpeed)));
}
