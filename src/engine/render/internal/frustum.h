#pragma once
// The six planes of a view-projection matrix, to skip what lies wholly outside it.
#ifndef FLIP_ENGINE_INTERNALS
#error "an engine-internal header: outside the engine, use the public headers beside this folder"
#endif
#include <glm/glm.hpp>

#include <array>

namespace engine {

// The world-aligned box around a local box [lo, hi] placed by `model`.
struct WorldBox {
    glm::vec3 centre{0.0f}, extent{0.0f};

    WorldBox(const glm::mat4& model, const glm::vec3& lo, const glm::vec3& hi) {
        centre = glm::vec3(model * glm::vec4((lo + hi) * 0.5f, 1.0f));
        const glm::vec3 half = (hi - lo) * 0.5f;
        extent = glm::abs(glm::vec3(model[0])) * half.x + glm::abs(glm::vec3(model[1])) * half.y +
                 glm::abs(glm::vec3(model[2])) * half.z;
    }

    // How far `p` is from the nearest point of the box (0 inside it).
    float distanceTo(const glm::vec3& p) const {
        return glm::length(p - glm::clamp(p, centre - extent, centre + extent));
    }
};

struct Frustum {
    std::array<glm::vec4, 6> planes{};

    explicit Frustum(const glm::mat4& viewProj) {
        const glm::mat4 m = glm::transpose(viewProj);
        planes = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
    }

    // A local box [lo, hi] placed by `model`: false only when it is wholly outside a plane.
    bool sees(const glm::mat4& model, const glm::vec3& lo, const glm::vec3& hi) const {
        return sees(WorldBox(model, lo, hi));
    }
    bool sees(const WorldBox& box) const {
        for (const glm::vec4& p : planes) {
            const glm::vec3 n(p);
            if (glm::dot(n, box.centre) + p.w < -glm::dot(glm::abs(n), box.extent)) return false;
        }
        return true;
    }
};

} // namespace engine
