#pragma once
// A camera draws the scene from its object's position looking along its forward (+z) axis.
// Every active camera draws, in ascending depth; the one on the object tagged "MainCamera"
// is Camera::main().
#include "engine/core/component.h"

#include <glm/glm.hpp>

namespace engine {

enum class CameraClear { Skybox, SolidColor, Depth, Nothing };

class Camera : public Cloneable<Camera> {
public:
    float fieldOfView = 60.0f; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    CameraClear clearFlags = CameraClear::Skybox;
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    float depth = 0.0f;
    glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f}; // viewport as fractions of the screen
    int cullingMask = -1;                   // bit per layer

    static Camera* main();

    // World to view space (view space looks down -z, as GL expects).
    glm::mat4 viewMatrix() const;
    glm::mat4 projectionMatrix(float aspect) const;
    // World point to viewport fractions (x, y in [0, 1] on screen; z = distance ahead).
    glm::vec3 worldToViewportPoint(const glm::vec3& world, float aspect) const;
};

} // namespace engine
