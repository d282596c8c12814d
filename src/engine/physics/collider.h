#pragma once
// Colliders give objects a shape for contacts, triggers and ray casts. A collider belongs to
// the nearest Rigidbody on its object or an ancestor; without one it is static and follows
// its transform when that moves. Sizes are in the object's local space (its scale applies).
#include "engine/core/component.h"
#include "engine/physics/physics_types.h"

#include <cstdint>
#include <vector>

namespace engine {

struct ColliderRuntime;

class Collider : public Component {
public:
    Collider() = default;
    Collider(const Collider&) = default;

    glm::vec3 center() const { return center_; }
    void setCenter(const glm::vec3& c);
    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool t);
    float friction() const { return friction_; }
    void setFriction(float f);
    // Restitution in [0, 1].
    float bounciness() const { return bounciness_; }
    void setBounciness(float b);
    // Keep it 0 on fast rolling bodies: the pair's value is mixed with the other's friction.
    float rollingFriction() const { return rollingFriction_; }
    void setRollingFriction(float f);

    // The body this collider moves with, or null for a static collider.
    Rigidbody* attachedRigidbody() const;
    // World-space bounds (centre and half extents), empty when not in a world.
    bool bounds(glm::vec3& center, glm::vec3& halfExtents) const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    ColliderRuntime* runtime() const { return rt_.get(); }
    detail::RuntimeSlot<ColliderRuntime>& runtimeSlot() { return rt_; }

    enum class Kind { Box, Sphere, Capsule, Cylinder, Mesh };
    virtual Kind kind() const = 0;

protected:
    // Shape parameters changed: rebuild the body or static object that holds it.
    void shapeChanged();

private:
    glm::vec3 center_{0.0f};
    bool isTrigger_ = false;
    float friction_ = 0.6f;
    float bounciness_ = 0.0f;
    float rollingFriction_ = 0.0f;
    detail::RuntimeSlot<ColliderRuntime> rt_;
};

class BoxCollider : public Cloneable<BoxCollider, Collider> {
public:
    glm::vec3 size() const { return size_; } // full extents
    void setSize(const glm::vec3& s) { size_ = s, shapeChanged(); }
    Kind kind() const override { return Kind::Box; }

private:
    glm::vec3 size_{1.0f};
};

class SphereCollider : public Cloneable<SphereCollider, Collider> {
public:
    float radius() const { return radius_; }
    void setRadius(float r) { radius_ = r, shapeChanged(); }
    Kind kind() const override { return Kind::Sphere; }

private:
    float radius_ = 0.5f;
};

// Capsules and cylinders lie along one local axis: 0 = x, 1 = y, 2 = z.
class CapsuleCollider : public Cloneable<CapsuleCollider, Collider> {
public:
    float radius() const { return radius_; }
    void setRadius(float r) { radius_ = r, shapeChanged(); }
    float height() const { return height_; } // end to end, caps included
    void setHeight(float h) { height_ = h, shapeChanged(); }
    int direction() const { return direction_; }
    void setDirection(int axis) { direction_ = axis, shapeChanged(); }
    Kind kind() const override { return Kind::Capsule; }

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

class CylinderCollider : public Cloneable<CylinderCollider, Collider> {
public:
    float radius() const { return radius_; }
    void setRadius(float r) { radius_ = r, shapeChanged(); }
    float height() const { return height_; }
    void setHeight(float h) { height_ = h, shapeChanged(); }
    int direction() const { return direction_; }
    void setDirection(int axis) { direction_ = axis, shapeChanged(); }
    Kind kind() const override { return Kind::Cylinder; }

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

// A convex hull of the vertices, or (convex = false) static triangles. Triangles on a
// dynamic body fall back to their hull.
class MeshCollider : public Cloneable<MeshCollider, Collider> {
public:
    const std::vector<glm::vec3>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    void setMesh(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> triangleIndices);
    bool convex() const { return convex_; }
    void setConvex(bool c) { convex_ = c, shapeChanged(); }
    Kind kind() const override { return Kind::Mesh; }

private:
    std::vector<glm::vec3> vertices_;
    std::vector<std::uint32_t> indices_;
    bool convex_ = false;
};

} // namespace engine
