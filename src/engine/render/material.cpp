/*
 * Answers questions about a material's draw state from its named properties and builds the preset
 * skies. Blend factors and depth write live in the same float map as free properties, so setting
 * "_SrcBlend" by name changes what blends() reports.
 */
#include "engine/render/material.h"

namespace engine {

// Any negative renderQueue, not just -1, falls back to the shader's queue. An explicit 0 is kept.
int Material::effectiveQueue() const {
    if (renderQueue >= 0) return renderQueue;
    return shader == ShaderKind::Sky ? RenderQueue::Background : RenderQueue::Geometry;
}

// Factors one and zero replace the destination outright, which is the only pair counted as not
// blending.
bool Material::blends() const {
    return !(srcBlend() == 1 && dstBlend() == 0);
}

// An unset name reads as 0, the same as a stored 0; hasFloat() tells them apart.
float Material::getFloat(const std::string& name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

// "_Color" goes to the public field, so access by name and by field cannot disagree.
void Material::setColor(const std::string& name, glm::vec4 value) {
    if (name == "_Color")
        color = value;
    else
        colors_[name] = value;
}

// An unset colour comes back as zero in all four channels, alpha included.
glm::vec4 Material::getColor(const std::string& name) const {
    if (name == "_Color") return color;
    auto it = colors_.find(name);
    return it == colors_.end() ? glm::vec4(0.0f) : it->second;
}

Material Material::sky(SkyTheme theme) {
    Material m(glm::vec4(1.0f), ShaderKind::Sky);
    struct Look {
        glm::vec4 top, horizon, ground, cloud;
        float cover, sun;
    };
    // Zeroed first, so a theme value outside the switch yields black colours and no cover instead
    // of indeterminate floats.
    Look look{};
    switch (theme) {
    case SkyTheme::Day:
        look = {{0.20f, 0.45f, 0.85f, 1},
                {0.72f, 0.85f, 0.97f, 1},
                {0.42f, 0.45f, 0.40f, 1},
                {1, 1, 1, 1},
                0.45f,
                1.0f};
        break;
    case SkyTheme::Sunset:
        look = {{0.18f, 0.22f, 0.50f, 1},
                {0.98f, 0.62f, 0.35f, 1},
                {0.30f, 0.22f, 0.25f, 1},
                {1.0f, 0.80f, 0.70f, 1},
                0.35f,
                1.0f};
        break;
    case SkyTheme::Night:
        look = {{0.02f, 0.03f, 0.10f, 1},
                {0.10f, 0.14f, 0.30f, 1},
                {0.05f, 0.05f, 0.08f, 1},
                {0.35f, 0.38f, 0.50f, 1},
                0.25f,
                0.0f};
        break;
    case SkyTheme::City:
        look = {{0.40f, 0.52f, 0.68f, 1},
                {0.80f, 0.80f, 0.78f, 1},
                {0.35f, 0.35f, 0.36f, 1},
                {0.92f, 0.92f, 0.92f, 1},
                0.60f,
                0.6f};
        break;
    }
    m.setColor("_SkyTint", look.top);
    m.setColor("_HorizonColor", look.horizon);
    m.setColor("_GroundColor", look.ground);
    m.setColor("_CloudColor", look.cloud);
    m.setFloat("_CloudCover", look.cover);
    m.setFloat("_SunSize", look.sun);
    m.setFloat("_Rotation", 0.0f);
    return m;
}

} // namespace engine
