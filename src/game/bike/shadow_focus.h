#pragma once

#include "engine/render/render_settings.h"

#include <glm/vec3.hpp>

// The followed rider is where shadows are looked at; the map covers the ground around it.
inline void focusShadows(const glm::vec3& at) {
    engine::RenderSettings::shadowFocus = at;
    engine::RenderSettings::shadowFocusRadius = 12.0f;
}
