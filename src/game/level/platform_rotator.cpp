/*
 * Turns the object about its own y axis; a zero directionOfRotation leaves it still.
 */
#include "game/level/platform_rotator.h"

#include "engine/core/engine.h"
#include "engine/render/render_settings.h"

using namespace engine;

void PlatformRotator::onUpdate() {
    transform().rotate({0.0f, 1.0f, 0.0f}, directionOfRotation, Space::Self);
}
