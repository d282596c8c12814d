#pragma once
// The sun: a directional light shining along its object's forward (+z) axis. The first
// active light is the one used.
#include "engine/core/component.h"

#include <glm/glm.hpp>

namespace engine {

enum class LightShadows { None, Hard, Soft };

class Light : public Cloneable<Light> {
public:
    glm::vec3 color{1.0f, 0.96f, 0.88f};
    float intensity = 1.0f;
    LightShadows shadows = LightShadows::Soft;
    float shadowStrength = 0.8f;

    glm::vec3 direction() const; // world direction the light travels
};

} // namespace engine
