#pragma once
// Small helpers for building physical prefabs in the riding plane: parts placed by their
// centre and pitch in the prefab's own coordinates, boxes between two points, joints with
// anchors given in prefab coordinates.
#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"

#include <string>

namespace prefab {

// An object under `parent` at (x, y, z) pitched by `pitchDeg` about z.
engine::GameObject& part(engine::Transform& parent, const std::string& name, glm::vec3 at, float pitchDeg,
                         const std::string& layer, const std::string& tag);

// Centre and pitch of a bar from a to b (in the x-y plane).
struct Bar {
    glm::vec3 center;
    float pitchDeg;
    float length;
};
Bar bar(glm::vec2 a, glm::vec2 b, float z = 0.0f);

engine::Rigidbody& body(engine::GameObject& go, float mass, float angularDrag = 0.05f);
engine::BoxCollider& box(engine::GameObject& go, glm::vec3 size, float friction,
                         glm::vec3 center = glm::vec3(0));
engine::SphereCollider& sphere(engine::GameObject& go, float radius, float friction);

// A visible primitive under `parent`, placed in the parent's local space.
engine::GameObject& look(engine::Transform& parent, engine::PrimitiveType type, glm::vec3 at, glm::vec3 scale,
                         glm::vec4 colour, glm::vec3 eulerDeg = glm::vec3(0));

// Joint on `self` held to `other`, anchored at a point and axis given in world (prefab) space.
template <class J>
J& joint(engine::GameObject& self, engine::Rigidbody& other, glm::vec3 worldAnchor,
         glm::vec3 worldAxis = {0, 0, 1}) {
    J& j = self.addComponent<J>();
    j.connectedBody = &other;
    j.anchor = self.transform().inverseTransformPoint(worldAnchor);
    j.axis = glm::normalize(self.transform().inverseTransformDirection(worldAxis));
    return j;
}

// Keeps every collider of a rider from colliding with the other colliders of the same rider
// (limbs overlap at the joints); set up when the copy starts.
class IgnoreOwnCollisions : public engine::Cloneable<IgnoreOwnCollisions> {
public:
    void onStart() override;
};

} // namespace prefab
