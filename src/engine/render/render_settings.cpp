/*
 * Puts the scene-wide settings back to starting values that repeat the header's initialisers, so
 * change a default in both places.
 */
#include "engine/render/render_settings.h"

namespace engine {

void RenderSettings::reset() {
    ambientLight = {0.35f, 0.38f, 0.45f};
    fog = false;
    fogMode = FogMode::Linear;
    fogColor = {0.72f, 0.80f, 0.90f};
    fogStart = 60.0f;
    fogEnd = 300.0f;
    fogDensity = 0.01f;
    shadowFocus = glm::vec3(0.0f);
    shadowFocusRadius = 0.0f;
    // A new material drops edits made to the old one, such as its rotation.
    skybox = std::make_shared<Material>(Material::sky(SkyTheme::Day));
}

} // namespace engine
