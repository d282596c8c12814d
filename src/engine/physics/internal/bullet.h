#pragma once
// Private to the physics module: the Bullet side of our components. Nothing outside
// src/engine/physics includes this.
#ifndef FLIP_ENGINE_INTERNALS
#error "an engine-internal header: outside the engine, use the public headers beside this folder"
#endif
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace engine {

inline btVector3 toBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
inline glm::vec3 toGlm(const btVector3& v) {
    return {float(v.x()), float(v.y()), float(v.z())};
}
inline btQuaternion toBt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline glm::quat toGlm(const btQuaternion& q) {
    return glm::quat(float(q.w()), float(q.x()), float(q.y()), float(q.z()));
}
inline btTransform toBt(const glm::vec3& p, const glm::quat& q) {
    return btTransform(toBt(q), toBt(p));
}

// Broadphase groups: which kinds of object may meet at all.
enum PhysicsGroup : int {
    kGroupStatic = 1,
    kGroupKinematic = 2,
    kGroupDynamic = 4,
    kGroupStaticTrigger = 8,
    kGroupBodyTrigger = 16,
};

// What a Bullet collision object stands for (its user pointer).
struct ObjectTag {
    Collider* collider = nullptr; // static object or trigger: its one collider
    Rigidbody* body = nullptr;    // a body: colliders by compound child index
};

struct ColliderRuntime {
    PhysicsWorldImpl* world = nullptr;
    int id = 0;                // stable, in order of registration: keeps events deterministic
    bool placed = false;       // holds a place in the world (own object or a body's compound)
    Rigidbody* body = nullptr; // the body it belongs to
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshData;
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    // Own collision object: static colliders and triggers (which follow their body).
    std::unique_ptr<btCollisionObject> object;
    ObjectTag tag;
    btTransform localInBody = btTransform::getIdentity(); // pose in the body's frame
    std::uint64_t seenChange = ~std::uint64_t(0);
    float volume = 0.0f;
    // A static collider moved by its transform since the last step. A query between steps
    // sees it at its new pose (ray casts test it directly), but its place in the broadphase
    // and the waking of what it touched (at movedFrom, its pose then, and now) wait for the
    // step: the broadphase's tree, and with it the order of contacts, would otherwise depend
    // on how often something asked.
    bool movePending = false;
    btTransform movedFrom = btTransform::getIdentity();
};

struct RigidbodyRuntime {
    PhysicsWorldImpl* world = nullptr;
    int order = 0;
    bool built = false;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btCollisionShape> emptyShape;
    std::unique_ptr<btRigidBody> body;
    std::vector<Collider*> solids;   // compound child order
    std::vector<Collider*> triggers; // trigger colliders that follow the body
    ObjectTag tag;
    glm::vec3 comOffset{0.0f}; // centre of mass from the object's origin, object axes, scaled
    glm::vec3 autoCenterOfMass{0.0f};
    glm::vec3 autoInertia{1.0f};
    std::uint64_t seenChange = ~std::uint64_t(0);
    Pose previous, current;
    btTransform kinematicFrom, kinematicTo;
    glm::vec3 force{0.0f}, torque{0.0f}; // continuous, for the coming step
    glm::vec3 frozenPosition{0.0f};
    btVector3 velocityBeforeSubstep{0, 0, 0};
};

struct JointRuntime {
    PhysicsWorldImpl* world = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
    Rigidbody* own = nullptr;
    Rigidbody* other = nullptr;
    bool failedLogged = false;
};

struct PairState {
    Collider* a = nullptr; // lower id
    Collider* b = nullptr;
    bool trigger = false;
    std::vector<ContactPoint> contacts; // from a's side
    glm::vec3 relativeVelocity{0.0f};   // b's velocity minus a's
    int lastSubstep = -1;
};

class FlipDispatcher : public btCollisionDispatcher {
public:
    FlipDispatcher(btCollisionConfiguration* config, PhysicsWorldImpl* w)
        : btCollisionDispatcher(config), world(w) {}
    PhysicsWorldImpl* world;
};

// Bullet's default pools hold 4096 contact manifolds and 4096 collision algorithms (3.6 MB)
// up front; a level touches a few dozen. Past the pools Bullet takes memory from the heap, so
// smaller pools change where memory comes from, never what is simulated.
btDefaultCollisionConstructionInfo smallPools();

struct PhysicsWorldImpl {
    explicit PhysicsWorldImpl(Engine& e);
    ~PhysicsWorldImpl();

    Engine& engine;
    PhysicsSettings settings;
    btDefaultCollisionConfiguration config;
    FlipDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};

    std::vector<Collider*> colliders; // registered, in id order
    std::vector<Rigidbody*> bodies;   // registered, in order
    std::vector<Joint*> joints;
    bool structureDirty = false;
    int nextId = 1;

    std::array<std::uint32_t, 32> layerCollides{};
    std::set<std::pair<int, int>> ignoredPairs;
    // How many ignored pairs each collider id is in: the pair filter runs for every
    // overlapping pair on every internal step and skips the set for colliders in none.
    std::vector<int> ignoresOf;
    void setPairIgnored(int a, int b, bool ignore);
    void forgetIgnores(int id);
    bool hasIgnores(int id) const {
        return id >= 0 && std::size_t(id) < ignoresOf.size() && ignoresOf[std::size_t(id)] > 0;
    }

    using PairKey = std::pair<int, int>;
    std::map<PairKey, PairState> previousPairs, currentPairs;
    bool debugView = false;
    int substepCounter = 0;

    // Registration (components' onEnable / onDisable).
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void forgetCollider(Collider& c); // on destroy: drop pair ignores too
    void addBody(Rigidbody& rb);
    void removeBody(Rigidbody& rb);
    void addJoint(Joint& j);
    void removeJoint(Joint& j);
    void destroyConstraint(Joint& j);

    // Brings the world up to date with the scene: new bodies, colliders and joints, moved
    // static colliders, teleported bodies.
    // Brings changes since the last step into the simulation. A query (ray cast, debug view)
    // passes forStep false: it sees moved static colliders where they are now, but what moving
    // them does to the simulation waits for the step, so asking never changes a ride.
    void sync(bool forStep = false);
    void syncStructure();
    void buildBody(Rigidbody& rb);
    void unbuildBody(Rigidbody& rb);
    void placeCollider(Collider& c);
    void unplaceCollider(Collider& c);
    void createShape(Collider& c, bool forDynamicBody);
    void createJoint(Joint& j);
    void createPendingJoints();
    void refreshBodies(const std::vector<Rigidbody*>& list);
    void applyBodySettings(Rigidbody& rb);
    void wakeTouching(btCollisionObject* obj);
    void wakeTouching(btCollisionObject* obj, const btTransform& at); // the AABB taken at `at`
    Rigidbody* nearestBody(Collider& c) const;

    void step(double dt);
    void substep(double h, int index, int count);
    void collectContacts();
    void writeBack();
    void deliverEvents();

    bool pairAllowed(const btCollisionObject* a, const btCollisionObject* b) const;
    Collider* colliderOf(const btCollisionObject* obj, int childIndex) const;
    btTransform bodyFrameOf(const Rigidbody& rb) const; // from the transform
    btTransform colliderWorldTransform(const Collider& c) const;
    bool layersCollide(int a, int b) const;
    void purgePairs(const Collider& c);
};

inline PhysicsWorldImpl* worldOf(const Engine& e) {
    auto* pw = const_cast<Engine&>(e).subsystem<PhysicsWorld>();
    return pw ? &pw->impl() : nullptr;
}

} // namespace engine
