/*
 * Assembles the basic objects props are made of: coloured shapes placed relative to a parent, and
 * trigger or ridable boxes whose size goes into the collider, leaving their own transform
 * unscaled.
 */
#include "content/props/prop_helpers.h"

#include "content/prefabs/track_builder.h"

using namespace engine;

namespace props {

GameObject& look(Transform& parent, PrimitiveType type, const std::string& name, glm::vec3 at,
                 glm::vec3 scale, glm::vec4 colour, glm::vec3 euler) {
    GameObject& go = createPrimitive(type, name, colour, &parent);
    go.transform().setLocalPosition(at);
    go.transform().setLocalScale(scale);
    go.transform().setLocalEulerAngles(euler);
    return go;
}

GameObject& volume(Transform& parent, const std::string& name, const std::string& tag, glm::vec3 at,
                   glm::vec3 size) {
    GameObject& go = createObject(name, &parent);
    go.tag = tag;
    go.setLayerByName("Ignore Raycast");
    // Set with setPosition, not as a local position as in look(), so callers pass level
    // coordinates.
    go.transform().setPosition(at);
    auto& c = go.addComponent<BoxCollider>();
    c.setSize(size);
    // Raised by half the height: a volume 4 high placed at y 2 spans 2 to 6.
    c.setCenter({0.0f, size.y * 0.5f, 0.0f});
    c.setIsTrigger(true);
    return go;
}

Rigidbody& kinematicSlab(GameObject& go, glm::vec3 size, float friction) {
    go.tag = "Ground";
    auto& c = go.addComponent<BoxCollider>();
    c.setSize(size);
    c.setFriction(friction);
    auto& rb = go.addComponent<Rigidbody>();
    rb.setIsKinematic(true);
    rb.setUseGravity(false);
    return rb;
}

} // namespace props
