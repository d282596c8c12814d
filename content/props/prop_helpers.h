#pragma once
// Small builders shared by the prop kinds: looks, volumes and animated bodies.
#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"

#include <string>

namespace props {

inline glm::vec4 rgb(float r, float g, float b) {
    return {r, g, b, 1.0f};
}

// A visible primitive under `parent` at a local position, scale and rotation.
engine::GameObject& look(engine::Transform& parent, engine::PrimitiveType type, const std::string& name,
                         glm::vec3 at, glm::vec3 scale, glm::vec4 colour, glm::vec3 euler = glm::vec3(0));
// A trigger box on "Ignore Raycast" whose bottom sits at `at`.
engine::GameObject& volume(engine::Transform& parent, const std::string& name, const std::string& tag,
                           glm::vec3 at, glm::vec3 size);
// A ridable box (tag "Ground") centred at the object's origin, moved by its transform.
engine::Rigidbody& kinematicSlab(engine::GameObject& go, glm::vec3 size, float friction = 1.0f);

} // namespace props
