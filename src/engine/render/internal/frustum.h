#pragma once
// The six planes of a view-projection matrix, to skip what lies wholly outside it.
#ifndef FLIP_ENGINE_INTERNALS
#error "an engine-internal header: outside the engine, use the public headers beside this folder"
#endif
#include <glm/glm.hpp>

#include <array>

namespace engine {

struct Frustum {
    std::array<glm::vec4, 6> planes{};

    explicit Frustum(const glm::mat4& viewProj) {
        const glm::mat4 m = glm::transpose(viewProj);
        planes = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
    }

    // A local box [lo, hi] placed by `model`: false only when it is wholly outside a plane.
    bool sees(const glm::mat4& model, const glm::vec3& lo, const glm::vec3& hi) const {
        const glm::vec3 centre = glm::vec3(model * glm::vec4((lo + hi) * 0.5f, 1.0f));
        const glm::vec3 half = (hi - lo) * 0.5f;
        const glm::vec3 extent = glm::abs(glm::vec3(model[0])) * half.x +
                                 glm::abs(glm::vec3(model[1])) * half.y +
                                 glm::abs(glm::vec3(model[2])) * half.z;
        for (const glm::vec4& p : planes) {
            const glm::vec3 n(p);
            if (glm::dot(n, centre) + p.w < -glm::dot(glm::abs(n), extent)) return false;
        }
        return true;
    }
};

} // namespace engine
