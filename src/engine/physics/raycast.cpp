// Ray casts against every collider of the world, triggers included.
#include "engine/physics/internal/bullet.h"

#include "engine/core/game_object.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <cmath>

namespace engine {
namespace {

// Whether a point lies inside a collider's (convex) shape.
bool startsInside(const btVector3& point, const btCollisionShape* shape, const btTransform& where) {
    if (!shape->isConvex()) return false; // triangle meshes: back faces are filtered instead
    btGjkEpaSolver2::sResults r;
    // The point is tested as a sphere of radius 0; a negative distance means it is inside. A point
    // exactly on the surface does not count.
    return btGjkEpaSolver2::SignedDistance(point, 0, static_cast<const btConvexShape*>(shape), where, r) < 0;
}

// Gathers the closest acceptable hit. Returning m_closestHitFraction unchanged rejects a candidate
// and leaves the search range as it was; an accepted one lowers it, so Bullet can skip whatever
// lies farther along the ray.
struct NearestHit : btCollisionWorld::RayResultCallback {
    NearestHit(const PhysicsWorldImpl& w, const btVector3& from, const btVector3& to, unsigned mask)
        : world(w), from(from), to(to), mask(mask) {
        m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    }

    // Every object may be hit; layers are checked per collider below. A static collider
    // moved since the last step still has its old bounds in the broadphase: it is tested
    // on its own instead (see Physics::raycast).
    bool needsCollision(btBroadphaseProxy* proxy) const override { return !movedSinceStep(proxy); }

    static bool movedSinceStep(const btBroadphaseProxy* proxy) {
        const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const auto* tag = obj ? static_cast<const ObjectTag*>(obj->getUserPointer()) : nullptr;
        // Only objects tagged with a single collider can match; a body's own object is tagged with
        // the body and stays in the broadphase test.
        return tag && tag->collider && tag->collider->runtime() && tag->collider->runtime()->movePending;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const btCollisionObject* obj = r.m_collisionObject;
        // For a compound, Bullet passes the child's index in this field. Without shape info, -1
        // leaves colliderOf to settle on the only solid, if there is just one.
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = world.colliderOf(obj, child);
        if (!c) return m_closestHitFraction;
        const int layer = c->gameObject().layer;
        // A mask of binary 101 accepts layers 0 and 2 and rejects 1. A layer outside 0..31 has no
        // bit and is never masked out.
        if (layer >= 0 && layer < 32 && !((mask >> layer) & 1u)) return m_closestHitFraction;
        // The shape and pose of just this collider (one child of a body's compound).
        const btCollisionShape* shape = obj->getCollisionShape();
        btTransform where = obj->getWorldTransform();
        if (shape->isCompound() && child >= 0) {
            auto* compound = static_cast<const btCompoundShape*>(shape);
            if (child < compound->getNumChildShapes()) {
                where = where * compound->getChildTransform(child);
                shape = compound->getChildShape(child);
            }
        }
        // The rejected hit does not shorten the ray, so a collider behind the one surrounding the
        // origin can still be found.
        if (startsInside(from, shape, where)) return m_closestHitFraction;
        // On a tie the collider found first is kept.
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = obj;
        hit = c;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : obj->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return m_closestHitFraction;
    }

    const PhysicsWorldImpl& world;
    btVector3 from, to;
    unsigned mask;
    Collider* hit = nullptr;
    btVector3 normal{0, 0, 0};
};

} // namespace

// Runs in two passes that share one callback: the broadphase for everything in place, then a
// direct test of static colliders with a pending move. The closest fraction carries over, so the
// nearest hit wins across both.
bool Physics::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                      unsigned layerMask) {
    // Cleared before any early return, so a miss never leaves an old result behind.
    hit = RaycastHit{};
    const float len = glm::length(direction);
    // Written as negated comparisons so that NaN is turned away along with zero lengths and
    // negative distances.
    if (!(len > 1e-8f) || !(maxDistance > 0.0f)) return false;
    auto& w = PhysicsWorld::current().impl();
    w.sync();
    const glm::vec3 dir = direction / len;
    // The ray needs a finite end point, so an infinite distance becomes the same 1e6 that the
    // shorter overload uses by default.
    const float reach = std::isfinite(maxDistance) ? maxDistance : 1e6f;
    const btVector3 from = toBt(origin), to = toBt(origin + dir * reach);
    NearestHit cb(w, from, to, layerMask);
    w.world.rayTest(from, to, cb);
    const btTransform fromT(btQuaternion::getIdentity(), from), toT(btQuaternion::getIdentity(), to);
    for (Collider* c : w.colliders) {
        auto* rt = c->runtime();
        // rayTestSingle does not ask needsCollision, which is why these colliders can be hit here
        // after being skipped above.
        if (rt->movePending && rt->object && !rt->body)
            btCollisionWorld::rayTestSingle(fromT, toT, rt->object.get(), rt->object->getCollisionShape(),
                                            rt->object->getWorldTransform(), cb);
    }
    if (!cb.hit) return false;
    hit.collider = cb.hit;
    // The fraction is measured over reach: 0.25 of a 200 unit ray is a distance of 50.
    hit.distance = float(cb.m_closestHitFraction) * reach;
    hit.point = origin + dir * hit.distance;
    const btScalar nl = cb.normal.length();
    // The normal may not have unit length, so it is scaled here. If it is zero, the direction back
    // along the ray stands in for it.
    hit.normal = nl > 0 ? toGlm(cb.normal / nl) : -dir;
    return true;
}

bool Physics::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      unsigned layerMask) {
    RaycastHit hit;
    return raycast(origin, direction, maxDistance, hit, layerMask);
}

// Null when the hit is empty as well as when the collider has no body.
Rigidbody* RaycastHit::rigidbody() const {
    Collider* c = collider.get();
    return c ? c->attachedRigidbody() : nullptr;
}

Transform* RaycastHit::transform() const {
    Collider* c = collider.get();
    return c ? &c->transform() : nullptr;
}

} // namespace engine
