#include "engine/render/camera.h"

#include "engine/core/engine.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

Camera* Camera::main() {
    // Asked every frame (the renderer, camera fades): the cameras are a short list kept
    // between structure changes, and only their tags are read here, never the whole scene.
    for (Camera* c : Engine::current().activeComponents<Camera>()) {
        const GameObject& go = c->gameObject();
        if (go.tag == "MainCamera" && !go.markedForDestroy() && c->enabled() &&
            go.getComponent<Camera>() == c)
            return c;
    }
    return nullptr;
}

glm::mat4 Camera::viewMatrix() const {
    // The world is left-handed (+z forward); flipping z gives GL's right-handed view space.
    const glm::mat4 flip = glm::scale(glm::mat4(1.0f), {1.0f, 1.0f, -1.0f});
    const Transform& t = transform();
    const glm::mat4 world = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    return flip * glm::inverse(world);
}

glm::mat4 Camera::projectionMatrix(float aspect) const {
    return glm::perspective(glm::radians(fieldOfView), aspect > 0.0f ? aspect : 1.0f, nearClipPlane,
                            farClipPlane);
}

glm::vec3 Camera::worldToViewportPoint(const glm::vec3& world, float aspect) const {
    const glm::vec4 view = viewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = projectionMatrix(aspect) * view;
    if (clip.w == 0.0f) return {0.5f, 0.5f, 0.0f};
    return {clip.x / clip.w * 0.5f + 0.5f, clip.y / clip.w * 0.5f + 0.5f, -view.z};
}

} // namespace engine
