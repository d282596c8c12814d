#pragma once
// Scene-wide lighting: ambient light, fog and the sky material. Scene builders set them;
// they go back to their defaults whenever a scene unloads.
#include "engine/render/material.h"

#include <glm/glm.hpp>
#include <memory>

namespace engine {

enum class FogMode { Linear, Exponential };

struct RenderSettings {
    static inline glm::vec3 ambientLight{0.35f, 0.38f, 0.45f};
    static inline bool fog = false;
    static inline FogMode fogMode = FogMode::Linear;
    static inline glm::vec3 fogColor{0.72f, 0.80f, 0.90f};
    static inline float fogStart = 60.0f;
    static inline float fogEnd = 300.0f;
    static inline float fogDensity = 0.01f;
    // Drawn by cameras that clear with the sky; the game turns it through "_Rotation".
    static inline std::shared_ptr<Material> skybox = std::make_shared<Material>(Material::sky(SkyTheme::Day));

    // Where shadows matter most (the rider, say): when the radius is above zero, the shadow
    // map covers this sphere (within the quality level's shadow distance) instead of the
    // view ahead of the camera, which puts its texels where they show.
    static inline glm::vec3 shadowFocus{0.0f};
    static inline float shadowFocusRadius = 0.0f;

    static void reset();
};

} // namespace engine
