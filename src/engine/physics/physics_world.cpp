/*
 * Runs the shared parts of the simulation: building and tearing down the world, deciding which
 * objects may touch, and the game's global physics calls. Overlapping pairs go from Bullet's
 * dispatcher to filteredNearCallback, which asks pairAllowed and passes on just the accepted ones.
 * The layer table and the ignored pairs behind that decision are changed through Physics, which
 * wakes the affected bodies so that sleepers notice. An emptied world is replaced as a whole
 * between scenes, so references into the old one must not be kept across sceneUnloaded.
 */
#include "engine/physics/internal/bullet.h"

#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/render/render_hooks.h"

#include <algorithm>
#include <cassert>

namespace engine {
namespace {

// Layer switches and pair ignores change at run time (the bike turns them on and off), so
// they are checked for every overlapping pair on every internal step rather than cached in
// the broadphase. A pair that stops colliding loses its contact points at once.
void filteredNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                          const btDispatcherInfo& info) {
    // The cast holds because PhysicsWorldImpl installs this callback on its own dispatcher, which
    // carries the pointer back to the world.
    auto& d = static_cast<FlipDispatcher&>(dispatcher);
    auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (!d.world->pairAllowed(a, b)) {
        // Returning early is not enough: the solver would still see the points cached in the
        // pair's manifolds. They are emptied but the algorithm stays, so the pair can collide
        // again later.
        if (pair.m_algorithm) {
            btManifoldArray manifolds;
            pair.m_algorithm->getAllContactManifolds(manifolds);
            for (int i = 0; i < manifolds.size(); ++i)
                manifolds[i]->clearManifold();
        }
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

SubsystemRegistration registration{"physics", SubsystemOrder::Physics,
                                   [](Engine& e) { return std::make_unique<PhysicsWorld>(e); }};

} // namespace

// Bullet sets these pools aside up front, with 4096 entries each by default. A fuller scene still
// works, since Bullet falls back to the heap when a pool runs out.
btDefaultCollisionConstructionInfo smallPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

PhysicsWorldImpl::PhysicsWorldImpl(Engine& e)
    : engine(e), config(smallPools()), dispatcher(&config, this),
      world(&dispatcher, &broadphase, &solver, &config) {
    world.setGravity(toBt(gravity));
    world.getSolverInfo().m_numIterations = settings.solverIterations;
    // Push bodies out of the ground by position only: correcting penetration through
    // velocity is what makes hard landings bounce.
    world.getSolverInfo().m_splitImpulse = 1;
    // Bullet applies split impulse to contacts at least as deep as this threshold, which is
    // negative by default. Zero makes even the slightest penetration qualify.
    world.getSolverInfo().m_splitImpulsePenetrationThreshold = 0.0f;
    dispatcher.setNearCallback(&filteredNearCallback);
    // Bullet now refreshes the bounds of active objects only, so whatever moves an inactive one
    // has to update its bounds itself.
    world.setForceUpdateAllAabbs(false);
    // One row per layer and one bit per other layer: all bits set means every layer starts out
    // colliding with every other.
    layerCollides.fill(0xffffffffu);
}

PhysicsWorldImpl::~PhysicsWorldImpl() {
    // Anything still registered (components that outlive the engine's teardown) lets go of
    // this world so it never reaches back into it.
    for (Joint* j : std::vector<Joint*>(joints))
        removeJoint(*j);
    // Bodies follow the joints because a constraint refers to its bodies. Each loop walks a copy,
    // so a removal can edit the registered list without breaking the iteration.
    for (Rigidbody* rb : std::vector<Rigidbody*>(bodies))
        removeBody(*rb);
    for (Collider* c : std::vector<Collider*>(colliders))
        removeCollider(*c);
}

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<PhysicsWorldImpl>(engine)) {}

std::vector<RenderLine> PhysicsWorld::debugLines() const {
    std::vector<RenderLine> out;
    if (!Physics::debugView()) return out;
    for (const DebugLine& l : Physics::debugLines())
        out.push_back({l.from, l.to, l.color});
    return out;
}

// False tells the caller that there is no simulated pose to use: no Rigidbody, a kinematic one, or
// one whose body is not built yet. The outputs are then left untouched.
bool PhysicsWorld::renderPose(const GameObject& go, glm::vec3& position, glm::quat& rotation) const {
    const Rigidbody* rb = go.getComponent<Rigidbody>();
    if (!rb || rb->isKinematic() || !rb->runtime() || !rb->runtime()->built) return false;
    const Pose pose = rb->interpolatedPose(Physics::interpolationAlpha());
    position = pose.position;
    rotation = pose.rotation;
    return true;
}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::physicsStep(double dt) {
    impl_->step(dt);
}

void PhysicsWorld::sceneUnloaded() {
    const PhysicsWorldImpl& old = *impl_;
    // A single survivor keeps the old world, because its runtime state still points there.
    if (!old.bodies.empty() || !old.colliders.empty() || !old.joints.empty()) return;
    auto fresh = std::make_unique<PhysicsWorldImpl>(old.engine);
    fresh->settings = old.settings;
    fresh->gravity = old.gravity;
    // The constructor has already given Bullet the default gravity, so the kept value must be
    // handed over again. The layer table and ignored pairs are deliberately not copied.
    fresh->world.setGravity(toBt(old.gravity));
    fresh->debugView = old.debugView;
    impl_ = std::move(fresh);
}

// Uses the same order as the destructor: joints, then bodies, then colliders.
void PhysicsWorld::shutdown() {
    auto& w = *impl_;
    for (Joint* j : std::vector<Joint*>(w.joints))
        w.removeJoint(*j);
    for (Rigidbody* rb : std::vector<Rigidbody*>(w.bodies))
        w.removeBody(*rb);
    for (Collider* c : std::vector<Collider*>(w.colliders))
        w.removeCollider(*c);
}

PhysicsSettings& PhysicsWorld::settings() {
    return impl_->settings;
}
int PhysicsWorld::bodyCount() const {
    return int(impl_->bodies.size());
}
int PhysicsWorld::contactPairCount() const {
    return int(impl_->previousPairs.size());
}

// Needs a running engine with physics registered; the Physics functions that reach the world
// through here share that precondition.
PhysicsWorld& PhysicsWorld::current() {
    auto* w = Engine::current().subsystem<PhysicsWorld>();
    assert(w && "the physics subsystem is not registered");
    return *w;
}

// ---------------------------------------------------------------------------------------
// Filtering

bool PhysicsWorldImpl::layersCollide(int a, int b) const {
    // Layers outside 0..31 have no bit in the table and count as colliding. This also keeps the
    // shift and the array index in range.
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return true;
    return (layerCollides[std::size_t(a)] >> b) & 1u;
}

namespace {
// What the filter needs to know about one object of a pair. For a body's own solid object, single
// stays null and the colliders come from the body's list.
struct Side {
    Rigidbody* body = nullptr;
    Collider* single = nullptr; // the collider of a static or trigger object
    bool trigger = false;
    int layer = 0;
};

Side sideOf(const btCollisionObject* o) {
    Side s;
    auto* tag = static_cast<const ObjectTag*>(o->getUserPointer());
    // An untagged object gives an empty side on layer 0, with no body or collider.
    if (!tag) return s;
    if (tag->collider) {
        s.single = tag->collider;
        s.trigger = tag->collider->isTrigger();
        // A trigger can belong to a body, so its owner is looked up too. The same-body and
        // joined-body tests in pairAllowed depend on it.
        s.body = tag->collider->runtime() ? tag->collider->runtime()->body : nullptr;
        s.layer = tag->collider->gameObject().layer;
    } else if (tag->body) {
        s.body = tag->body;
        s.layer = tag->body->gameObject().layer;
    }
    return s;
}
} // namespace

// Cheap rejections come first and the ignored-pair search last. The answer is the same whichever
// way round the two objects are given.
bool PhysicsWorldImpl::pairAllowed(const btCollisionObject* a, const btCollisionObject* b) const {
    const Side sa = sideOf(a), sb = sideOf(b);
    if (sa.body && sa.body == sb.body) return false; // a body never touches its own triggers
    // Two triggers that both lack a body never report each other; one body on either side is
    // enough to let the pair through.
    if (sa.trigger && sb.trigger && !sa.body && !sb.body) return false;
    if (!layersCollide(sa.layer, sb.layer)) return false;
    // Bodies joined without collision also skip each other's triggers.
    if (sa.body && sb.body && (sa.trigger || sb.trigger)) {
        auto* ra = sa.body->runtime();
        auto* rb = sb.body->runtime();
        if (ra && rb && ra->body && rb->body && !ra->body->checkCollideWith(rb->body.get())) return false;
    }
    if (!ignoredPairs.empty()) {
        // Runs for every overlapping pair on every internal step: no allocations here, and
        // the set is only asked about colliders that are in an ignored pair at all.
        auto collidersOf = [](const Side& s, Collider* const*& first, std::size_t& count) {
            if (s.single) {
                first = &s.single;
                count = 1;
            } else if (s.body && s.body->runtime()) {
                // A body's compound is treated as one object here, so a single ignored pair among
                // its solids rejects the whole body pair.
                first = s.body->runtime()->solids.data();
                count = s.body->runtime()->solids.size();
            } else {
                count = 0;
            }
        };
        Collider* const* ca = nullptr;
        Collider* const* cb = nullptr;
        std::size_t na = 0, nb = 0;
        collidersOf(sa, ca, na);
        collidersOf(sb, cb, nb);
        for (std::size_t i = 0; i < na; ++i) {
            const int ix = ca[i]->runtime()->id;
            if (!hasIgnores(ix)) continue;
            for (std::size_t k = 0; k < nb; ++k) {
                const int iy = cb[k]->runtime()->id;
                // Pairs are stored with the smaller id first, so ids 7 and 3 are looked up as {3,
                // 7}.
                if (hasIgnores(iy) && ignoredPairs.count({std::min(ix, iy), std::max(ix, iy)})) return false;
            }
        }
    }
    return true;
}

// Keeps ignoresOf, the number of ignored pairs per id, in step with the set. Ignoring 5 and 2
// stores {2, 5}, grows the table to six entries and raises entries 2 and 5 by one.
void PhysicsWorldImpl::setPairIgnored(int a, int b, bool ignore) {
    const auto key = std::make_pair(std::min(a, b), std::max(a, b));
    const bool changed = ignore ? ignoredPairs.insert(key).second : ignoredPairs.erase(key) > 0;
    // Repeating a call must not count the pair twice, or hasIgnores would no longer match the set.
    if (!changed) return;
    const std::size_t top = std::size_t(std::max(a, b));
    if (ignoresOf.size() <= top) ignoresOf.resize(top + 1, 0);
    for (int id : {a, b})
        ignoresOf[std::size_t(id)] += ignore ? 1 : -1;
    // With equal ids the loop above has changed the same entry twice, so one change is taken back.
    if (a == b) ignoresOf[std::size_t(a)] += ignore ? -1 : 1; // one pair, counted once
}

// Drops every pair that contains the id and lowers the count on both sides, so the partner is no
// longer searched for a pair that is gone.
void PhysicsWorldImpl::forgetIgnores(int id) {
    for (auto it = ignoredPairs.begin(); it != ignoredPairs.end();) {
        if (it->first != id && it->second != id) {
            ++it;
            continue;
        }
        for (int other : {it->first, it->second})
            if (std::size_t(other) < ignoresOf.size()) --ignoresOf[std::size_t(other)];
        if (it->first == it->second && std::size_t(id) < ignoresOf.size()) ++ignoresOf[std::size_t(id)];
        it = ignoredPairs.erase(it);
    }
}

// For a body, childIndex selects from solids, which therefore has to keep the order of the
// compound's children. With an unusable index the answer is clear only if there is exactly one
// solid; otherwise it is null.
Collider* PhysicsWorldImpl::colliderOf(const btCollisionObject* obj, int childIndex) const {
    auto* tag = static_cast<const ObjectTag*>(obj->getUserPointer());
    if (!tag) return nullptr;
    if (tag->collider) return tag->collider;
    if (tag->body && tag->body->runtime()) {
        const auto& solids = tag->body->runtime()->solids;
        if (childIndex >= 0 && std::size_t(childIndex) < solids.size())
            return solids[std::size_t(childIndex)];
        if (solids.size() == 1) return solids[0];
    }
    return nullptr;
}

// Both maps hold plain collider pointers, so a collider's entries have to go before it does.
void PhysicsWorldImpl::purgePairs(const Collider& c) {
    for (auto* m : {&previousPairs, &currentPairs})
        for (auto it = m->begin(); it != m->end();)
            it = (it->second.a == &c || it->second.b == &c) ? m->erase(it) : std::next(it);
}

// ---------------------------------------------------------------------------------------
// Physics: the game's entry points

unsigned Physics::defaultRaycastLayers() {
    return ~Layers::mask("Ignore Raycast");
}

void Physics::ignoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) {
        Log::warning("Physics::ignoreLayerCollision: layer numbers must be 0..31");
        return;
    }
    auto& w = PhysicsWorld::current().impl();
    // The table is symmetric, so both halves are written: for layers 2 and 5, bit 5 of row 2 and
    // bit 2 of row 5.
    auto set = [&](int x, int y) {
        if (ignore)
            w.layerCollides[std::size_t(x)] &= ~(1u << y);
        else
            w.layerCollides[std::size_t(x)] |= (1u << y);
    };
    set(a, b);
    set(b, a);
    // Sleeping bodies must notice the change too.
    for (Rigidbody* rb : w.bodies)
        if (auto* rt = rb->runtime(); rt && rt->body) rt->body->activate(true);
}

bool Physics::getIgnoreLayerCollision(int a, int b) {
    return !PhysicsWorld::current().impl().layersCollide(a, b);
}

void Physics::ignoreCollision(Collider& a, Collider& b, bool ignore) {
    auto& w = PhysicsWorld::current().impl();
    // A collider that was never enabled still gets its id, so the ignore holds once it is.
    for (Collider* c : {&a, &b})
        if (!c->runtime()) {
            // The ignore is keyed by id, so this runtime state needs nothing more yet. The deleter
            // is supplied here, where ColliderRuntime is a complete type.
            auto* rt = new ColliderRuntime;
            rt->id = w.nextId++;
            c->runtimeSlot().reset(rt, [](ColliderRuntime* p) { delete p; });
        }
    w.setPairIgnored(a.runtime()->id, b.runtime()->id, ignore);
    for (Collider* c : {&a, &b})
        if (Rigidbody* rb = c->runtime()->body; rb && rb->runtime() && rb->runtime()->body)
            rb->runtime()->body->activate(true);
}

bool Physics::getIgnoreCollision(const Collider& a, const Collider& b) {
    // Ids live in the runtime state, so a collider without one cannot be in any ignored pair.
    if (!a.runtime() || !b.runtime()) return false;
    const int ia = a.runtime()->id, ib = b.runtime()->id;
    return PhysicsWorld::current().impl().ignoredPairs.count({std::min(ia, ib), std::max(ia, ib)}) > 0;
}

void Physics::setGravity(const glm::vec3& g) {
    auto& w = PhysicsWorld::current().impl();
    w.gravity = g;
    w.world.setGravity(toBt(g));
    for (Rigidbody* rb : w.bodies)
        if (auto* rt = rb->runtime(); rt && rt->body) rt->body->activate(true);
}

glm::vec3 Physics::gravity() {
    return PhysicsWorld::current().impl().gravity;
}

// With a fixed step of 0.02, a last step at 1.00 and a frame at 1.005, the result is 0.25. The
// clamp covers frames that fall outside the interval, and a zero step gives 1 instead of a
// division by zero.
float Physics::interpolationAlpha() {
    const auto& t = Engine::current().time();
    if (t.fixedDeltaTime <= 0.0) return 1.0f;
    return float(std::clamp((t.time - t.fixedTime) / t.fixedDeltaTime, 0.0, 1.0));
}

void Physics::setDebugView(bool on) {
    PhysicsWorld::current().impl().debugView = on;
}
bool Physics::debugView() {
    return PhysicsWorld::current().impl().debugView;
}

} // namespace engine
