/*
 * Creates placed objects and fits them with bodies, colliders and visible primitives, returning
 * references so that callers can go on configuring them. For a bar-shaped part, bar turns two
 * points into centre, pitch and length, part places the object there, and body and box make it
 * physical with the length along local x.
 */
#include "content/prefabs/part_builder.h"

#include "engine/physics/physics_world.h"

#include <cmath>

using namespace engine;

namespace prefab {

GameObject& part(Transform& parent, const std::string& name, glm::vec3 at, float pitchDeg,
                 const std::string& layer, const std::string& tag) {
    GameObject& go = createObject(name, &parent);
    go.transform().setLocalPosition(at);
    go.transform().setLocalEulerAngles({0.0f, 0.0f, pitchDeg});
    go.setLayerByName(layer);
    go.tag = tag;
    return go;
}

Bar bar(glm::vec2 a, glm::vec2 b, float z) {
    const glm::vec2 d = b - a;
    // Local +x runs from a to b, so the order of the points matters. From (-0.23, 0.50) to (-0.65,
    // 0.35) the pitch is about -160 degrees and the length about 0.446.
    return {glm::vec3((a + b) * 0.5f, z), glm::degrees(std::atan2(d.y, d.x)), glm::length(d)};
}

Rigidbody& body(GameObject& go, float mass, float angularDrag) {
    auto& rb = go.addComponent<Rigidbody>();
    rb.setMass(mass);
    rb.setAngularDrag(angularDrag);
    return rb;
}

BoxCollider& box(GameObject& go, glm::vec3 size, float friction, glm::vec3 center) {
    auto& c = go.addComponent<BoxCollider>();
    c.setSize(size);
    c.setCenter(center);
    c.setFriction(friction);
    return c;
}

SphereCollider& sphere(GameObject& go, float radius, float friction) {
    auto& c = go.addComponent<SphereCollider>();
    c.setRadius(radius);
    c.setFriction(friction);
    return c;
}

GameObject& look(Transform& parent, PrimitiveType type, glm::vec3 at, glm::vec3 scale, glm::vec4 colour,
                 glm::vec3 eulerDeg) {
    GameObject& go = createPrimitive(type, "Look", colour, &parent);
    go.layer = parent.gameObject().layer;
    go.transform().setLocalPosition(at);
    go.transform().setLocalEulerAngles(eulerDeg);
    go.transform().setLocalScale(scale);
    return go;
}

void IgnoreOwnCollisions::onStart() {
    auto colliders = gameObject().getComponentsInChildren<Collider>();
    for (std::size_t i = 0; i < colliders.size(); ++i)
        for (std::size_t j = i + 1; j < colliders.size(); ++j)
            if (!colliders[i]->isTrigger() && !colliders[j]->isTrigger())
                Physics::ignoreCollision(*colliders[i], *colliders[j], true);
}

} // namespace prefab
