// Keeping the Bullet world in step with the scene: registration, shapes, bodies, joints.
#include "engine/physics/internal/bullet.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletDynamics/ConstraintSolver/btFixedConstraint.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Has every bit set, so as a mask it accepts each group.
constexpr int kAllGroups = -1;

template <class T> void eraseValue(std::vector<T*>& v, const T* x) {
    v.erase(std::remove(v.begin(), v.end(), x), v.end());
}

// Keeps the list sorted by id, so the order of a body's colliders does not depend on when they
// were found. The id must be assigned before the call.
void insertById(std::vector<Collider*>& v, Collider* c) {
    auto it = std::lower_bound(v.begin(), v.end(), c,
                               [](Collider* a, Collider* b) { return a->runtime()->id < b->runtime()->id; });
    v.insert(it, c);
}

// Wakes the dynamic bodies whose bounds overlap the tested box and passes over static and
// kinematic ones.
struct WakeInBox : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (auto* b = btRigidBody::upcast(o); b && !b->isStaticOrKinematicObject()) b->activate(false);
        return true;
    }
};

glm::vec3 absScale(const Transform& t) {
    return glm::abs(t.lossyScale());
}

float maxOf(const glm::vec3& v) {
    return std::max(v.x, std::max(v.y, v.z));
}

} // namespace

// ---------------------------------------------------------------------------------------
// Registration

void PhysicsWorldImpl::addCollider(Collider& c) {
    // The runtime outlives removal from the world, so a collider that is disabled and enabled
    // again keeps its id.
    if (!c.runtime()) c.runtimeSlot().reset(new ColliderRuntime, [](ColliderRuntime* p) { delete p; });
    auto* rt = c.runtime();
    if (rt->world == this) return;
    if (rt->id == 0) rt->id = nextId++;
    rt->world = this;
    rt->tag.collider = &c;
    // Needs the id set above, as the list is sorted by it.
    insertById(colliders, &c);
    // Bullet objects are made later by syncStructure(), so many additions cost one pass.
    structureDirty = true;
}

void PhysicsWorldImpl::removeCollider(Collider& c) {
    auto* rt = c.runtime();
    if (!rt || rt->world != this) return;
    unplaceCollider(c);
    // unplaceCollider() leaves the owner set so that the body can be rebuilt here without this
    // collider.
    if (Rigidbody* rb = rt->body) {
        rt->body = nullptr;
        refreshBodies({rb});
    }
    // Freed only after the rebuild, because until then the body's compound shape still points to
    // it.
    rt->shape.reset();
    rt->meshData.reset();
    eraseValue(colliders, &c);
    purgePairs(c);
    rt->world = nullptr;
}

void PhysicsWorldImpl::forgetCollider(Collider& c) {
    removeCollider(c);
    if (!c.runtime()) return;
    // The id can still be read because removeCollider() keeps the runtime.
    forgetIgnores(c.runtime()->id);
}

void PhysicsWorldImpl::addBody(Rigidbody& rb) {
    if (!rb.runtime()) rb.runtimeSlot().reset(new RigidbodyRuntime, [](RigidbodyRuntime* p) { delete p; });
    auto* rt = rb.runtime();
    if (rt->world == this) return;
    rt->world = this;
    rt->tag.body = &rb;
    // Drawn anew each time a body joins, so a re-enabled body is built after those that stayed.
    rt->order = nextId++;
    bodies.push_back(&rb);
    structureDirty = true;
}

void PhysicsWorldImpl::removeBody(Rigidbody& rb) {
    auto* rt = rb.runtime();
    if (!rt || rt->world != this) return;
    // Constraints refer to the Bullet body, so they go before it leaves the world. The joints stay
    // registered and createPendingJoints() attaches them again once the body is back.
    for (Joint* j : joints)
        if (auto* jr = j->runtime(); jr && (jr->own == &rb || jr->other == &rb)) destroyConstraint(*j);
    unbuildBody(rb);
    eraseValue(bodies, &rb);
    rt->world = nullptr;
    structureDirty = true; // its colliders find a new home
}

void PhysicsWorldImpl::addJoint(Joint& j) {
    if (!j.runtime()) j.runtimeSlot().reset(new JointRuntime, [](JointRuntime* p) { delete p; });
    auto* rt = j.runtime();
    if (rt->world == this) return;
    rt->world = this;
    // Only registered here; the constraint is made at the next step, when the bodies it needs are
    // built.
    joints.push_back(&j);
}

void PhysicsWorldImpl::removeJoint(Joint& j) {
    auto* rt = j.runtime();
    if (!rt || rt->world != this) return;
    destroyConstraint(j);
    eraseValue(joints, &j);
    rt->world = nullptr;
}

// Leaves the joint registered without a constraint, which is the state createPendingJoints() looks
// for.
void PhysicsWorldImpl::destroyConstraint(Joint& j) {
    auto* rt = j.runtime();
    if (!rt || !rt->constraint) return;
    world.removeConstraint(rt->constraint.get());
    // Bodies that slept in the joint's grip must fall once it lets go.
    rt->constraint->getRigidBodyA().activate(true);
    rt->constraint->getRigidBodyB().activate(true);
    rt->constraint.reset();
    rt->own = rt->other = nullptr;
}

void PhysicsWorldImpl::wakeTouching(btCollisionObject* obj) {
    wakeTouching(obj, obj->getWorldTransform());
}

// Wakes what the object affects in two ways: its partners in existing contacts, then dynamic
// bodies whose bounds overlap its shape placed at the given pose. The second search finds
// neighbours that have no contact with it yet, and the separate pose lets a caller test a place
// the object has already left.
void PhysicsWorldImpl::wakeTouching(btCollisionObject* obj, const btTransform& at) {
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* other = nullptr;
        if (m->getBody0() == obj) other = m->getBody1();
        if (m->getBody1() == obj) other = m->getBody0();
        // Without forcing, so static objects stay asleep and keep out of the AABB updates.
        if (other) const_cast<btCollisionObject*>(other)->activate(false);
    }
    btVector3 mn, mx;
    obj->getCollisionShape()->getAabb(at, mn, mx);
    WakeInBox cb;
    broadphase.aabbTest(mn, mx, cb);
}

// ---------------------------------------------------------------------------------------
// Structure

Rigidbody* PhysicsWorldImpl::nearestBody(Collider& c) const {
    // Starts at the collider's own object and climbs, so the closest body in this world wins. A
    // disabled body has no world and is passed over, which hands its colliders to an ancestor's
    // body or, if there is none, makes them static.
    for (Transform* t = &c.transform(); t; t = t->parent())
        for (Rigidbody* rb : t->gameObject().getComponents<Rigidbody>())
            if (rb->runtime() && rb->runtime()->world == this) return rb;
    return nullptr;
}

btTransform PhysicsWorldImpl::colliderWorldTransform(const Collider& c) const {
    const Transform& t = c.transform();
    // The centre goes through the full transform, scale included, but a Bullet transform carries
    // only position and rotation. The size part of the scale is therefore built into the shape by
    // createShape().
    return toBt(t.transformPoint(c.center()), t.rotation());
}

// Places Bullet's origin at the centre of mass. For an object at (0, 5, 0) turned 90 degrees about
// z, an offset of (1, 0, 0) becomes (0, 1, 0) and the frame sits at (0, 6, 0). The offset is
// already scaled.
btTransform PhysicsWorldImpl::bodyFrameOf(const Rigidbody& rb) const {
    const Transform& t = rb.transform();
    const glm::quat q = t.rotation();
    return toBt(t.position() + q * rb.runtime()->comOffset, q);
}

// Builds the shape with the scale applied and notes a volume, which buildBody() uses to share out
// the mass. The shape stays null when a mesh cannot be used, so callers must check it. buildBody()
// passes true for kinematic bodies as well as dynamic ones.
void PhysicsWorldImpl::createShape(Collider& c, bool forDynamicBody) {
    auto* rt = c.runtime();
    rt->shape.reset();
    rt->meshData.reset();
    const glm::vec3 s = absScale(c.transform());
    switch (c.kind()) {
    case Collider::Kind::Box: {
        // The floor keeps flat boxes solid: size (2, 0, 2) at scale 1 gives half extents (1,
        // 0.0001, 1).
        const glm::vec3 half = glm::max(static_cast<BoxCollider&>(c).size() * 0.5f * s, glm::vec3(1e-4f));
        auto* box = new btBoxShape(toBt(half));
        // Bullet keeps the margin inside a box; thin boxes need a thinner one.
        box->setMargin(std::min(0.04f, 0.25f * std::min(half.x, std::min(half.y, half.z))));
        rt->shape.reset(box);
        rt->volume = 8.0f * half.x * half.y * half.z;
        break;
    }
    case Collider::Kind::Sphere: {
        // A sphere cannot be stretched, so the largest scale counts: radius 0.5 under scale (1, 2,
        // 3) becomes 1.5.
        const float r = std::max(1e-4f, static_cast<SphereCollider&>(c).radius() * maxOf(s));
        rt->shape = std::make_unique<btSphereShape>(r);
        rt->volume = 4.18879f * r * r * r;
        break;
    }
    case Collider::Kind::Capsule: {
        auto& cap = static_cast<CapsuleCollider&>(c);
        const int d = std::clamp(cap.direction(), 0, 2);
        const float along = s[d];
        // The remainder picks the two axes across the capsule; for direction 2 they are 0 and 1.
        const float across = std::max(s[(d + 1) % 3], s[(d + 2) % 3]);
        const float r = std::max(1e-4f, cap.radius() * across);
        // The collider's height includes both round ends, while Bullet wants only the straight
        // part. Height 2 with radius 0.5 leaves 1, and a height below the diameter leaves 0, which
        // is a sphere.
        const float cyl = std::max(0.0f, cap.height() * along - 2.0f * r);
        // Bullet has a class for each of x and z; the plain capsule lies along y.
        if (d == 0)
            rt->shape = std::make_unique<btCapsuleShapeX>(r, cyl);
        else if (d == 2)
            rt->shape = std::make_unique<btCapsuleShapeZ>(r, cyl);
        else
            rt->shape = std::make_unique<btCapsuleShape>(r, cyl);
        rt->volume = 3.14159f * r * r * cyl + 4.18879f * r * r * r;
        break;
    }
    case Collider::Kind::Cylinder: {
        auto& cyl = static_cast<CylinderCollider&>(c);
        const int d = std::clamp(cyl.direction(), 0, 2);
        glm::vec3 half(cyl.radius());
        // Only the entry along the axis is replaced: radius 0.5, height 2 and direction 1 give
        // (0.5, 1, 0.5) before scaling.
        half[d] = cyl.height() * 0.5f;
        half = glm::max(half * s, glm::vec3(1e-4f));
        btCylinderShape* shape = d == 0   ? new btCylinderShapeX(toBt(half))
                                 : d == 2 ? static_cast<btCylinderShape*>(new btCylinderShapeZ(toBt(half)))
                                          : new btCylinderShape(toBt(half));
        shape->setMargin(std::min(0.04f, 0.25f * std::min(half.x, std::min(half.y, half.z))));
        rt->shape.reset(shape);
        rt->volume = 3.14159f * half[(d + 1) % 3] * half[(d + 2) % 3] * 2.0f * half[d];
        break;
    }
    case Collider::Kind::Mesh: {
        auto& mesh = static_cast<MeshCollider&>(c);
        const auto& v = mesh.vertices();
        const auto& idx = mesh.indices();
        if (v.size() < 3) {
            Log::warning("MeshCollider on '" + c.gameObject().name +
                         "' has no mesh; it is left out of the physics");
            return;
        }
        // Bullet's triangle mesh shape is meant for objects that stay put, so a mesh on a body is
        // wrapped in its hull.
        const bool hull = mesh.convex() || forDynamicBody;
        if (hull) {
            auto* h = new btConvexHullShape();
            for (const auto& p : v)
                h->addPoint(toBt(p * s), false);
            // The points were added without updating the bounds each time, so this is done once
            // here, before getAabb() reads them.
            h->recalcLocalAabb();
            h->setMargin(0.01f);
            rt->shape.reset(h);
            btVector3 mn, mx;
            h->getAabb(btTransform::getIdentity(), mn, mx);
            const btVector3 e = mx - mn;
            // Takes half the bounding box as an estimate of the hull's volume, so a hull about 2
            // units wide each way counts as roughly 4.
            rt->volume = float(e.x() * e.y() * e.z()) * 0.5f;
            if (!mesh.convex())
                Log::warning("MeshCollider on '" + c.gameObject().name +
                             "' moves with a body, so it collides as its convex hull");
        } else {
            // Indices must come in whole triangles and stay within the vertices, or Bullet would
            // read past the array. With 4 vertices, an index of 4 is refused.
            bool valid = idx.size() >= 3 && idx.size() % 3 == 0;
            for (auto i : idx)
                valid = valid && i < v.size();
            if (!valid) {
                Log::warning(
                    "MeshCollider on '" + c.gameObject().name +
                    "' has triangle indices that do not fit its vertices; it is left out of the physics");
                return;
            }
            rt->meshVertices.clear();
            for (const auto& p : v) {
                // Uses the signed scale, so a mirrored object keeps its triangles mirrored.
                const glm::vec3 q = p * c.transform().lossyScale();
                rt->meshVertices.insert(rt->meshVertices.end(), {q.x, q.y, q.z});
            }
            rt->meshIndices.assign(idx.begin(), idx.end());
            // Bullet refers to these arrays instead of copying them, so they live in the runtime
            // and must stay unchanged for as long as the shape is in use.
            rt->meshData = std::make_unique<btTriangleIndexVertexArray>(
                int(idx.size() / 3), rt->meshIndices.data(), int(3 * sizeof(int)), int(v.size()),
                rt->meshVertices.data(), int(3 * sizeof(btScalar)));
            auto* tri = new btBvhTriangleMeshShape(rt->meshData.get(), true);
            tri->setMargin(0.01f);
            rt->shape.reset(tri);
            // This branch serves only colliders without a body, which take no share of a mass.
            rt->volume = 0.0f;
        }
        break;
    }
    }
}

void PhysicsWorldImpl::placeCollider(Collider& c) {
    auto* rt = c.runtime();
    createShape(c, false);
    // The collider stays unplaced, so a later structure pass tries it again.
    if (!rt->shape) return;
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(rt->shape.get());
    obj->setUserPointer(&rt->tag);
    obj->setWorldTransform(colliderWorldTransform(c));
    obj->setInterpolationWorldTransform(obj->getWorldTransform());
    obj->setFriction(c.friction());
    obj->setRestitution(c.bounciness());
    obj->setRollingFriction(c.rollingFriction());
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (c.isTrigger()) {
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        // Bullet skips the test between two inactive objects. A trigger that stays active keeps
        // being tested against a body asleep inside it.
        obj->forceActivationState(DISABLE_DEACTIVATION);
    }
    obj->setCollisionFlags(flags);
    // The masks agree with those in buildBody(): static solids leave out kinematic bodies, which
    // leave them out in turn, while static triggers and kinematic bodies name each other.
    if (c.isTrigger())
        world.addCollisionObject(obj.get(), kGroupStaticTrigger,
                                 kGroupDynamic | kGroupKinematic | kGroupBodyTrigger);
    else
        world.addCollisionObject(obj.get(), kGroupStatic, kGroupDynamic | kGroupBodyTrigger);
    // Static solids sleep: the world then skips their bounds every step (moves update them).
    if (!c.isTrigger()) obj->setActivationState(ISLAND_SLEEPING);
    rt->object = std::move(obj);
    // Noted so that sync() does not take the current pose for a fresh move.
    rt->seenChange = c.transform().changeCount();
    rt->placed = true;
    rt->body = nullptr;
    // Sleeping bodies where the collider appears must react to it.
    wakeTouching(rt->object.get());
}

void PhysicsWorldImpl::unplaceCollider(Collider& c) {
    auto* rt = c.runtime();
    if (!rt || !rt->placed) return;
    if (rt->object) {
        // Has to come before the removal, which discards the contacts used to find the neighbours.
        wakeTouching(rt->object.get());
        world.removeCollisionObject(rt->object.get());
        rt->object.reset();
    }
    // The body's lists are updated but its compound is not, so the caller must rebuild the body.
    // The owner stays set for that purpose.
    if (Rigidbody* rb = rt->body; rb && rb->runtime()) {
        eraseValue(rb->runtime()->solids, &c);
        eraseValue(rb->runtime()->triggers, &c);
    }
    rt->placed = false;
}

// Matches every active collider with the body that should own it, moves those whose owner changed,
// then rebuilds each affected body once. Returns at once when nothing was registered or removed,
// so it is cheap to call from live().
void PhysicsWorldImpl::syncStructure() {
    if (!structureDirty) return;
    structureDirty = false;
    std::vector<Rigidbody*> refresh;
    // Unbuilt bodies are included even if no collider belongs to them.
    for (Rigidbody* rb : bodies)
        if (!rb->runtime()->built) refresh.push_back(rb);
    auto mark = [&](Rigidbody* rb) {
        if (rb && std::find(refresh.begin(), refresh.end(), rb) == refresh.end()) refresh.push_back(rb);
    };
    for (Collider* c : std::vector<Collider*>(colliders)) {
        auto* rt = c->runtime();
        // Colliders on their way out (deactivated this instant) wait for their onDisable.
        if (!c->isActiveAndEnabled()) continue;
        Rigidbody* want = nearestBody(*c);
        if (rt->placed && rt->body == want) continue;
        if (rt->placed) {
            // The body that loses a collider needs a rebuild as much as the one that gains it.
            mark(rt->body);
            unplaceCollider(*c);
        }
        rt->body = want;
        if (want) {
            // Only the list entry is made here; the shape follows in buildBody().
            insertById(c->isTrigger() ? want->runtime()->triggers : want->runtime()->solids, c);
            rt->placed = true;
            mark(want);
        } else {
            placeCollider(*c);
        }
    }
    // Bodies are built in the order they joined, not in the order the colliders led to them.
    std::sort(refresh.begin(), refresh.end(),
              [](Rigidbody* a, Rigidbody* b) { return a->runtime()->order < b->runtime()->order; });
    refreshBodies(refresh);
}

void PhysicsWorldImpl::refreshBodies(const std::vector<Rigidbody*>& list) {
    for (Rigidbody* rb : list)
        if (rb->runtime() && rb->runtime()->world == this) buildBody(*rb);
}

// Releases the colliders as unplaced, so the next structure pass finds them a new owner. The
// Bullet body object is kept for reuse, but with the built flag cleared its velocity is not:
// buildBody() then starts from the initial values.
void PhysicsWorldImpl::unbuildBody(Rigidbody& rb) {
    auto* rt = rb.runtime();
    if (!rt) return;
    for (Collider* c : rt->triggers) {
        auto* crt = c->runtime();
        if (crt->object) {
            world.removeCollisionObject(crt->object.get());
            crt->object.reset();
        }
        crt->placed = false;
        crt->body = nullptr;
    }
    for (Collider* c : rt->solids) {
        c->runtime()->placed = false;
        c->runtime()->body = nullptr;
    }
    rt->triggers.clear();
    rt->solids.clear();
    if (rt->body && rt->built) {
        // Whatever rests on this body has to wake while the contacts are still there.
        wakeTouching(rt->body.get());
        world.removeRigidBody(rt->body.get());
    }
    rt->built = false;
}

void PhysicsWorldImpl::buildBody(Rigidbody& rb) {
    auto* rt = rb.runtime();
    // A new or returning body starts with the initial velocities, while a rebuilt one keeps its
    // present motion.
    btVector3 linear = toBt(rb.initialVelocity_), angular = toBt(rb.initialAngularVelocity_);
    const bool existed = rt->body && rt->built;
    if (existed) {
        linear = rt->body->getLinearVelocity();
        angular = rt->body->getAngularVelocity();
        // Taken out while shape, mass and group change, and added again further down.
        world.removeRigidBody(rt->body.get());
    }
    const Transform& t = rb.transform();
    const glm::vec3 p = t.position();
    const glm::quat q = t.rotation();
    const glm::quat qi = glm::inverse(q);
    const glm::vec3 s = absScale(t);

    // Collider poses in the object's frame (unscaled axes, scaled distances).
    struct Part {
        Collider* c;
        glm::vec3 pos;
        glm::quat rot;
    };
    std::vector<Part> solids, triggers;
    for (Collider* c : rt->solids) {
        createShape(*c, true);
        // Meshes that could not be used are dropped from the body here.
        if (!c->runtime()->shape) continue;
        const btTransform w = colliderWorldTransform(*c);
        solids.push_back({c, qi * (toGlm(w.getOrigin()) - p), qi * toGlm(w.getRotation())});
    }
    for (Collider* c : rt->triggers) {
        createShape(*c, true);
        if (!c->runtime()->shape) continue;
        const btTransform w = colliderWorldTransform(*c);
        triggers.push_back({c, qi * (toGlm(w.getOrigin()) - p), qi * toGlm(w.getRotation())});
    }
    // Only colliders with a shape take part in contacts (child index = position in solids).
    rt->solids.clear();
    for (auto& part : solids)
        rt->solids.push_back(part.c);

    // Mass spread over the colliders by volume.
    float totalVolume = 0.0f;
    for (auto& part : solids)
        totalVolume += part.c->runtime()->volume;
    // The average of the collider centres, weighted by volume: volumes 1 and 3 at x = 0 and x = 4
    // give 0.25 * 0 + 0.75 * 4 = 3.
    glm::vec3 com(0.0f);
    if (totalVolume > 0.0f)
        for (auto& part : solids)
            com += part.pos * (part.c->runtime()->volume / totalVolume);
    // Divided by the scale to give a value in local space, the same space as a custom centre. The
    // floor avoids dividing by a zero scale.
    rt->autoCenterOfMass = com / glm::max(s, glm::vec3(1e-6f));
    // The offset is kept in scaled units: a custom centre of (0, 1, 0) on an object scaled by 2
    // gives (0, 2, 0).
    rt->comOffset = rb.customCenterOfMass_ ? rb.centerOfMass_ * s : com;

    glm::mat3 inertia(0.0f);
    for (auto& part : solids) {
        // Equal shares stand in when the volumes add up to zero.
        const float share =
            totalVolume > 0.0f ? part.c->runtime()->volume / totalVolume : 1.0f / float(solids.size());
        const float m = rb.mass_ * share;
        btVector3 local;
        part.c->runtime()->shape->calculateLocalInertia(m, local);
        const glm::mat3 r = glm::mat3_cast(part.rot);
        const glm::mat3 diag(glm::vec3(float(local.x()), 0, 0), glm::vec3(0, float(local.y()), 0),
                             glm::vec3(0, 0, float(local.z())));
        // Each collider's inertia is turned into the body's axes and then moved to the common
        // centre of mass by the parallel axis theorem. A part of mass 2 at distance (3, 0, 0) adds
        // (0, 18, 18) to the diagonal.
        const glm::vec3 d = part.pos - rt->comOffset;
        inertia +=
            r * diag * glm::transpose(r) + m * (glm::dot(d, d) * glm::mat3(1.0f) - glm::outerProduct(d, d));
    }
    // Only the diagonal is kept, since the body's axes stay those of the object. A body without
    // solids gets a tenth of its mass on each axis, so mass 5 gives 0.5.
    rt->autoInertia =
        solids.empty() ? glm::vec3(0.1f * rb.mass_) : glm::vec3(inertia[0][0], inertia[1][1], inertia[2][2]);
    rt->autoInertia = glm::max(rt->autoInertia, glm::vec3(1e-6f));

    btCollisionShape* shape = nullptr;
    // Bullet needs a shape even for a body with nothing to collide.
    if (solids.empty()) {
        if (!rt->emptyShape) rt->emptyShape = std::make_unique<btEmptyShape>();
        shape = rt->emptyShape.get();
    } else {
        // Children are placed relative to the centre of mass because Bullet turns a body about its
        // own origin.
        auto compound = std::make_unique<btCompoundShape>(true, int(solids.size()));
        for (auto& part : solids)
            compound->addChildShape(toBt(part.pos - rt->comOffset, part.rot), part.c->runtime()->shape.get());
        // The old compound still backs the body until the new one takes over below.
        std::swap(rt->compound, compound);
        shape = rt->compound.get();
        if (rt->body) rt->body->setCollisionShape(shape);
    }

    if (!rt->body) {
        // No motion state is passed, as writeBack() reads the pose directly. The inertia given
        // here is replaced by applyBodySettings() below.
        btRigidBody::btRigidBodyConstructionInfo info(rb.mass_, nullptr, shape, btVector3(1, 1, 1));
        rt->body = std::make_unique<btRigidBody>(info);
        rt->body->setUserPointer(&rt->tag);
    } else {
        rt->body->setCollisionShape(shape);
    }
    // Freed only after the body has switched to the empty shape.
    if (solids.empty()) rt->compound.reset();

    const btTransform frame = toBt(p + q * rt->comOffset, q);
    rt->body->setWorldTransform(frame);
    // The interpolation pose is set too, so Bullet sees no movement between an old pose and the
    // new one.
    rt->body->setInterpolationWorldTransform(frame);
    rt->body->setCenterOfMassTransform(frame);
    // Must run before the body is added, because Bullet looks at its flags and mass as it enters
    // the world, and before the velocities are set, because it updates the axis factors.
    applyBodySettings(rb);

    const bool kinematic = rb.kinematic_;
    int group = kinematic ? kGroupKinematic : kGroupDynamic;
    int mask = kinematic ? (kGroupDynamic | kGroupStaticTrigger | kGroupBodyTrigger) : kAllGroups;
    // An empty mask keeps a body without solids out of all contacts, though its triggers still
    // work.
    if (solids.empty()) mask = 0;
    world.addRigidBody(rt->body.get(), group, mask);
    if (!rb.useGravity_) rt->body->setGravity(btVector3(0, 0, 0));
    if (!kinematic) {
        rt->body->setLinearVelocity(linear * rt->body->getLinearFactor());
        rt->body->setAngularVelocity(angular * rt->body->getAngularFactor());
    }
    rt->body->activate(true);

    // Triggers ride along as their own objects.
    for (auto& part : triggers) {
        auto* crt = part.c->runtime();
        // Remembered relative to the body, so that substep() can carry the trigger along without
        // consulting the scene.
        crt->localInBody = toBt(part.pos - rt->comOffset, part.rot);
        // The old object leaves the world before its replacement takes over the pointer and frees
        // it.
        if (crt->object) world.removeCollisionObject(crt->object.get());
        auto obj = std::make_unique<btCollisionObject>();
        obj->setCollisionShape(crt->shape.get());
        obj->setUserPointer(&crt->tag);
        obj->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
        obj->forceActivationState(DISABLE_DEACTIVATION);
        obj->setWorldTransform(frame * crt->localInBody);
        world.addCollisionObject(obj.get(), kGroupBodyTrigger, kAllGroups);
        crt->object = std::move(obj);
    }
    rt->triggers.clear();
    for (auto& part : triggers)
        rt->triggers.push_back(part.c);

    // The pose was just read from the transform, so sync() must not treat it as a move by hand.
    rt->seenChange = t.changeCount();
    // A rebuild in mid-motion keeps both poses, so interpolated rendering does not jump.
    if (!existed) rt->previous = rt->current = Pose{p, q};
    rt->built = true;
}

// Copies the stored settings onto the Bullet body without touching its shape or collision group,
// so it suits changes that need no rebuild. It can run on a body inside or outside the world.
void PhysicsWorldImpl::applyBodySettings(Rigidbody& rb) {
    auto* rt = rb.runtime();
    btRigidBody* b = rt->body.get();
    if (!b) return;
    const glm::vec3 inertia = rb.customInertia_ ? rb.inertia_ : rt->autoInertia;
    if (rb.kinematic_) {
        b->setCollisionFlags(b->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        // To Bullet zero mass is infinite: contacts cannot push the body, while it still pushes
        // others.
        b->setMassProps(0, btVector3(0, 0, 0));
        b->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        b->setCollisionFlags(b->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        b->setMassProps(std::max(1e-4f, rb.mass_), toBt(inertia));
        // A body that was kinematic still has sleeping disabled, and Bullet's ordinary state
        // setter does not override that, so the state is forced.
        if (b->getActivationState() == DISABLE_DEACTIVATION) b->forceActivationState(ACTIVE_TAG);
    }
    // The world-space inertia is derived from the mass properties and has to follow their change.
    b->updateInertiaTensor();
    b->setDamping(std::clamp(rb.drag_, 0.0f, 1.0f), std::clamp(rb.angularDrag_, 0.0f, 1.0f));
    if (rb.useGravity_) {
        b->setFlags(b->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        b->setGravity(toBt(gravity));
    } else {
        // The flag stops Bullet from giving the body the world's gravity when it is added.
        b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b->setGravity(btVector3(0, 0, 0));
    }
    const unsigned f = rb.constraints_;
    // A factor of 0 blocks an axis and 1 leaves it free.
    const btVector3 linear(f & RigidbodyConstraints::FreezePositionX ? 0 : 1,
                           f & RigidbodyConstraints::FreezePositionY ? 0 : 1,
                           f & RigidbodyConstraints::FreezePositionZ ? 0 : 1);
    const btVector3 angular(f & RigidbodyConstraints::FreezeRotationX ? 0 : 1,
                            f & RigidbodyConstraints::FreezeRotationY ? 0 : 1,
                            f & RigidbodyConstraints::FreezeRotationZ ? 0 : 1);
    b->setLinearFactor(linear);
    b->setAngularFactor(angular);
    // The factors act only on later impulses, so motion already present on a newly frozen axis is
    // removed here.
    b->setLinearVelocity(b->getLinearVelocity() * linear);
    b->setAngularVelocity(b->getAngularVelocity() * angular);

    // The body's surface is that of its first collider.
    const Collider* first = rt->solids.empty() ? nullptr : rt->solids.front();
    b->setFriction(first ? first->friction() : 0.6f);
    b->setRestitution(first ? first->bounciness() : 0.0f);
    b->setRollingFriction(first ? first->rollingFriction() : 0.0f);

    // Continuous collision for anything that could cross its own size in one internal step.
    float smallest = 1e9f;
    for (Collider* c : rt->solids) {
        btVector3 mn, mx;
        c->runtime()->shape->getAabb(btTransform::getIdentity(), mn, mx);
        const btVector3 e = (mx - mn) * 0.5f;
        smallest = std::min(smallest, float(std::min(e.x(), std::min(e.y(), e.z()))));
    }
    // Skipped when there are no solids and the start value is unchanged. A box with half extents
    // (1, 0.2, 1) gets the threshold 0.1 and a swept sphere of radius 0.08, which fits inside it.
    if (smallest < 1e8f) {
        b->setCcdMotionThreshold(smallest * 0.5f);
        b->setCcdSweptSphereRadius(smallest * 0.4f);
    }
    b->activate(true);
}

// ---------------------------------------------------------------------------------------
// Joints

namespace {
// An orthonormal basis whose column `primaryColumn` is `primary` and whose next column
// follows `secondary` as closely as possible.
btMatrix3x3 basisFrom(glm::vec3 primary, glm::vec3 secondary, int primaryColumn) {
    // An axis of no length cannot be normalized, so x takes its place.
    primary = glm::length(primary) > 1e-6f ? glm::normalize(primary) : glm::vec3(1, 0, 0);
    // Removes the part of secondary that lies along primary: (1, 1, 0) against (1, 0, 0) leaves
    // (0, 1, 0).
    glm::vec3 s = secondary - primary * glm::dot(primary, secondary);
    // The two were nearly parallel, so a world axis well away from primary is used to define the
    // turn about it.
    if (glm::length(s) < 1e-4f) {
        s = std::abs(primary.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        s = s - primary * glm::dot(primary, s);
    }
    s = glm::normalize(s);
    const glm::vec3 third = glm::cross(primary, s);
    glm::vec3 cols[3];
    // The columns follow in cyclic order, which keeps the basis right-handed wherever primary
    // goes.
    cols[primaryColumn] = primary;
    cols[(primaryColumn + 1) % 3] = s;
    cols[(primaryColumn + 2) % 3] = third;
    // Bullet takes the matrix row by row, so the x parts of all columns come first.
    return btMatrix3x3(cols[0].x, cols[1].x, cols[2].x, cols[0].y, cols[1].y, cols[2].y, cols[0].z, cols[1].z,
                       cols[2].z);
}

float rad(float degrees) {
    return glm::radians(degrees);
}

// Bullet reads equal limits as locked and ordered ones as a range. Sorting lo and hi keeps swapped
// limits from being read as free.
void setAxis(btGeneric6DofSpring2Constraint& c, int i, JointMotion m, float lo, float hi) {
    if (m == JointMotion::Locked)
        c.setLimit(i, 0, 0);
    else if (m == JointMotion::Limited)
        c.setLimit(i, std::min(lo, hi), std::max(lo, hi));
    else
        c.setLimit(i, 1, -1); // lower above upper: free
}

void setDrive(btGeneric6DofSpring2Constraint& c, int i, const JointDrive& d, float target) {
    // With neither spring nor damper the axis is left undriven.
    if (d.spring <= 0.0f && d.damper <= 0.0f) return;
    c.enableSpring(i, true);
    c.setStiffness(i, d.spring);
    c.setDamping(i, d.damper);
    c.setEquilibriumPoint(i, target);
}
} // namespace

void PhysicsWorldImpl::createPendingJoints() {
    // Joints without a constraint are tried again at each step, so one whose bodies are not ready
    // simply waits.
    for (Joint* j : std::vector<Joint*>(joints))
        if (!j->runtime()->constraint && !j->markedForDestroy()) createJoint(*j);
}

void PhysicsWorldImpl::createJoint(Joint& j) {
    auto* jr = j.runtime();
    Rigidbody* own = j.gameObject().getComponent<Rigidbody>();
    if (!own || !own->runtime() || own->runtime()->world != this || !own->runtime()->built) {
        // Warns once, and only if the body is missing altogether; one that is not built yet is
        // just waited for.
        if (!own && !jr->failedLogged) {
            Log::warning("Joint on '" + j.gameObject().name + "' needs a Rigidbody on its object");
            jr->failedLogged = true;
        }
        return;
    }
    Rigidbody* other = j.connectedBody.get();
    // A connected body that is not ready makes the joint wait, rather than being tied to the world
    // instead.
    if (other && (!other->runtime() || other->runtime()->world != this || !other->runtime()->built)) return;
    if (other == own) return;

    btRigidBody& a = *own->runtime()->body;
    // Without a connected body the joint holds on to Bullet's fixed body, whose frame is the
    // world's.
    btRigidBody& b = other ? *other->runtime()->body : btTypedConstraint::getFixedBody();
    const btTransform ta = a.getWorldTransform();
    const btTransform tb = other ? b.getWorldTransform() : btTransform::getIdentity();
    const Transform& t = j.transform();
    const btVector3 anchorWorld = toBt(t.transformPoint(j.anchor));
    const glm::quat rot = t.rotation();

    std::unique_ptr<btTypedConstraint> c;
    if (auto* h = dynamic_cast<HingeJoint*>(&j)) {
        // Bullet's hinge turns about the frame's z axis.
        const btTransform frame(basisFrom(rot * j.axis, rot * glm::vec3(0, 1, 0), 2), anchorWorld);
        // The same world frame is expressed in both bodies' space, so the joint starts out
        // satisfied and the pose at creation is its rest pose.
        auto hinge =
            std::make_unique<btHingeConstraint>(a, b, ta.inverse() * frame, tb.inverse() * frame, false);
        if (h->useLimits) hinge->setLimit(rad(h->limits.min), rad(h->limits.max));
        // Bullet limits a motor by impulse per step, so the force is multiplied by the internal
        // step: 100 at 0.005 gives 0.5.
        if (h->useMotor)
            hinge->enableAngularMotor(true, rad(h->motor.targetVelocity),
                                      h->motor.force * float(settings.internalStep));
        c = std::move(hinge);
    } else if (auto* ch = dynamic_cast<CharacterJoint*>(&j)) {
        // The cone twists about the frame's x axis, so the joint's axis goes into column 0.
        const btTransform frame(basisFrom(rot * j.axis, rot * ch->swingAxis, 0), anchorWorld);
        auto cone = std::make_unique<btConeTwistConstraint>(a, b, ta.inverse() * frame, tb.inverse() * frame);
        cone->setLimit(rad(ch->swing2Limit), rad(ch->swing1Limit), rad(ch->twistLimit));
        c = std::move(cone);
    } else if (auto* cj = dynamic_cast<ConfigurableJoint*>(&j)) {
        // The connected body is Bullet's A, so positions read as this body's offset in its frame.
        const btTransform frame(basisFrom(rot * j.axis, rot * cj->secondaryAxis, 0), anchorWorld);
        auto six = std::make_unique<btGeneric6DofSpring2Constraint>(b, a, tb.inverse() * frame,
                                                                    ta.inverse() * frame);
        const JointMotion lin[3] = {cj->xMotion, cj->yMotion, cj->zMotion};
        const JointMotion ang[3] = {cj->angularXMotion, cj->angularYMotion, cj->angularZMotion};
        const JointDrive* linDrive[3] = {&cj->xDrive, &cj->yDrive, &cj->zDrive};
        const JointDrive* angDrive[3] = {&cj->angularXDrive, &cj->angularYDrive, &cj->angularZDrive};
        // Indices 0 to 2 are the linear axes and 3 to 5 the angular ones. Negating the angles
        // swaps their ends: limits of -20 and 45 degrees become -45 and 20.
        for (int i = 0; i < 3; ++i) {
            setAxis(*six, i, lin[i], cj->linearLimitLow[i], cj->linearLimitHigh[i]);
            // Bullet measures these angles with the opposite sign of this body's turn.
            setAxis(*six, i + 3, ang[i], -rad(cj->angularLimitHigh[i]), -rad(cj->angularLimitLow[i]));
            setDrive(*six, i, *linDrive[i], cj->targetPosition()[i]);
            setDrive(*six, i + 3, *angDrive[i], -rad(cj->targetAngles()[i]));
        }
        c = std::move(six);
    } else {
        // Any other kind of joint is held rigidly.
        const btTransform frame(toBt(rot), anchorWorld);
        c = std::make_unique<btFixedConstraint>(a, b, ta.inverse() * frame, tb.inverse() * frame);
    }
    // The threshold is an impulse too: a force of 1000 at an internal step of 0.005 breaks at 5.
    // An infinite force leaves Bullet's default, which does not break.
    if (std::isfinite(j.breakForce))
        c->setBreakingImpulseThreshold(j.breakForce * float(settings.internalStep));
    // The second argument turns collisions between the two bodies off, hence the negation.
    world.addConstraint(c.get(), !j.enableCollision);
    a.activate(true);
    if (other) b.activate(true);
    jr->constraint = std::move(c);
    // Recorded so that removeBody() can find the constraints attached to a body.
    jr->own = own;
    jr->other = other;
}

// ---------------------------------------------------------------------------------------
// Before a step (and before a ray cast): new objects, moved static colliders, bodies moved
// by hand.

void PhysicsWorldImpl::sync(bool forStep) {
    // Joints about to be destroyed let go first, so they do not hold their bodies for another
    // step.
    for (Joint* j : std::vector<Joint*>(joints))
        if (j->markedForDestroy()) removeJoint(*j);
    syncStructure();
    for (Collider* c : colliders) {
        auto* rt = c->runtime();
        // Colliders owned by a body move with it, so only static ones are followed here.
        if (!rt->object || rt->body) continue;
        const std::uint64_t change = c->transform().changeCount();
        if (change != rt->seenChange) {
            rt->seenChange = change;
            // Keeps the place held at the last step even if several moves follow. Going from A to
            // B to C between steps still wakes what rested at A.
            if (!rt->movePending) rt->movedFrom = rt->object->getWorldTransform();
            rt->movePending = true;
            rt->object->setWorldTransform(colliderWorldTransform(*c));
            rt->object->setInterpolationWorldTransform(rt->object->getWorldTransform());
        }
        if (forStep && rt->movePending) {
            rt->movePending = false;
            // Sleeping static objects are left out of Bullet's own bounds updates, so their new
            // bounds are set here.
            world.updateSingleAabb(rt->object.get());
            // Bodies at the old place may have lost their support, and those at the new one may
            // now be in the way.
            wakeTouching(rt->object.get(), rt->movedFrom);
            wakeTouching(rt->object.get());
        }
    }
    for (Rigidbody* rb : bodies) {
        auto* rt = rb->runtime();
        // Kinematic bodies are not teleported; step() sweeps them to their transform.
        if (!rt->built || rb->kinematic_) continue;
        const std::uint64_t change = rb->transform().changeCount();
        if (change == rt->seenChange) continue;
        // Moved by hand: the body jumps there.
        rt->seenChange = change;
        const btTransform frame = bodyFrameOf(*rb);
        rt->body->setWorldTransform(frame);
        rt->body->setInterpolationWorldTransform(frame);
        rt->body->activate(true);
        world.updateSingleAabb(rt->body.get());
        // Both poses are set to the new place, so rendering does not slide the body across the
        // jump. Its velocity is kept.
        rt->previous = rt->current = Pose{rb->transform().position(), rb->transform().rotation()};
    }
}

} // namespace engine
