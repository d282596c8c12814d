/*
 * Adds a local-space turn to the transform on each update, ignoring elapsed time.
 */
#include "game/level/heli_rotator.h"

#include "engine/core/engine.h"
#include "engine/render/render_settings.h"

using namespace engine;

void HeliRotator::onUpdate() {
    transform().rotate({0.0f, 0.0f, 1.0f}, kStep, Space::Self);
}
