/*
 * Adds half a degree about z per update, so 720 updates make a full turn.
 */
#include "game/level/circle_rotator.h"

#include "engine/core/engine.h"
#include "engine/render/render_settings.h"

using namespace engine;

void CircleRotator::onUpdate() {
    targetRotation += kStep;
    transform().setLocalEulerAngles({0.0f, 0.0f, targetRotation});
}
