/*
 * Computes the skybox angle from total scaled time, so it keeps no running angle between frames.
 */
#include "game/level/rotate_sky.h"

#include "engine/core/engine.h"
#include "engine/render/render_settings.h"

using namespace engine;

void RotateSky::onUpdate() {
    if (RenderSettings::skybox)
        RenderSettings::skybox->setFloat("_Rotation", static_cast<float>(Time::time() * double(RoateSpeed)));
}
