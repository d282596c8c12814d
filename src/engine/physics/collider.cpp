/*
 * Keeps the physics world in step with a collider's life and settings. Enabling registers it,
 * disabling removes it, and destroying it also drops its ignored pairs. Most setters store the
 * value and call shapeChanged(), which takes the collider out of the simulation and marks the
 * structure dirty, so that a later sync places it again.
 */
#include "engine/physics/internal/bullet.h"

#include "engine/core/game_object.h"

#include <algorithm>

namespace engine {

void Collider::onEnable() {
    if (auto* w = worldOf(Engine::current())) w->addCollider(*this);
}

void Collider::onDisable() {
    if (auto* rt = rt_.get(); rt && rt->world) rt->world->removeCollider(*this);
}

void Collider::onDestroy() {
    // A collider without a world of its own may still have ignored pairs in the current one. The
    // engine itself may be gone by now, hence the exists() test.
    if (auto* rt = rt_.get(); rt && rt->world)
        rt->world->forgetCollider(*this);
    else if (Engine::exists())
        if (auto* w = worldOf(Engine::current())) w->forgetCollider(*this);
}

void Collider::shapeChanged() {
    auto* rt = rt_.get();
    if (!rt || !rt->world || !rt->placed) return;
    PhysicsWorldImpl* w = rt->world;
    // Read before the link is cleared below, since the body it leaves must be refreshed too.
    Rigidbody* rb = rt->body;
    w->unplaceCollider(*this);
    rt->body = nullptr;
    if (rb) w->refreshBodies({rb});
    w->structureDirty = true;
}

void Collider::setCenter(const glm::vec3& c) {
    center_ = c;
    shapeChanged();
}

void Collider::setIsTrigger(bool t) {
    if (isTrigger_ == t) return;
    isTrigger_ = t;
    shapeChanged();
}

void Collider::setFriction(float f) {
    friction_ = std::max(0.0f, f);
    shapeChanged();
}

void Collider::setBounciness(float b) {
    bounciness_ = std::clamp(b, 0.0f, 1.0f);
    shapeChanged();
}

void Collider::setRollingFriction(float f) {
    rollingFriction_ = std::max(0.0f, f);
    shapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
    auto* rt = rt_.get();
    if (!rt || !rt->world) return nullptr;
    rt->world->syncStructure(); // a body added since the last step takes it over
    return rt->placed ? rt->body : nullptr;
}

bool Collider::bounds(glm::vec3& center, glm::vec3& halfExtents) const {
    auto* rt = rt_.get();
    if (!rt || !rt->world || !rt->shape) return false;
    btTransform where = rt->world->colliderWorldTransform(*this);
    if (rt->object) {
        where = rt->object->getWorldTransform();
    } else if (Rigidbody* rb = rt->body; rb && rb->runtime() && rb->runtime()->body) {
        // solids and the compound's children share one order, so the position in one is the index
        // in the other.
        const auto& solids = rb->runtime()->solids;
        auto it = std::find(solids.begin(), solids.end(), this);
        if (it != solids.end() && rb->runtime()->compound)
            where = rb->runtime()->body->getWorldTransform() *
                    rb->runtime()->compound->getChildTransform(int(it - solids.begin()));
    }
    btVector3 mn, mx;
    rt->shape->getAabb(where, mn, mx);
    center = toGlm((mn + mx) * 0.5f);
    halfExtents = toGlm((mx - mn) * 0.5f);
    return true;
}

void MeshCollider::setMesh(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> triangleIndices) {
    vertices_ = std::move(vertices);
    indices_ = std::move(triangleIndices);
    shapeChanged();
}

} // namespace engine
