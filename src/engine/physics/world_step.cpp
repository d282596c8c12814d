// One physics step: internal sub-steps, contacts, pose write-back and contact events.
#include "engine/physics/internal/bullet.h"

#include "engine/core/game_object.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Contact points closer than this count as touching (Bullet keeps points a little apart).
constexpr btScalar kTouchDistance = 0.005f;
// Further points of a pair in the same sub-step are dropped.
constexpr std::size_t kMaxContactsPerPair = 8;

void clampSpin(Rigidbody& rb, btRigidBody& b) {
    const btScalar max = rb.maxAngularVelocity();
    const btVector3 w = b.getAngularVelocity();
    const btScalar len = w.length();
    if (len > max && len > 0) b.setAngularVelocity(w * (max / len));
}

int depthOf(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.parent(); p; p = p->parent())
        ++d;
    return d;
}

} // namespace

void PhysicsWorldImpl::step(double dt) {
    // Forces gathered so far stay in place when no time passes.
    if (dt <= 0.0) return;
    world.getSolverInfo().m_numIterations = settings.solverIterations;
    // Joints can only attach to built bodies, so the structure is brought up to date before they
    // are created.
    sync(true);
    createPendingJoints();

    // Rounds to the nearest whole number of sub-steps and stretches them to fill dt exactly. With
    // an internal step of 0.005, a dt of 0.018 gives 3.6, so 4 sub-steps of 0.0045. The floors
    // rule out a division by zero and a step without sub-steps.
    const int n = std::max(1, int(std::lround(dt / std::max(1e-5, settings.internalStep))));
    const double h = dt / n;
    for (Rigidbody* rb : bodies) {
        auto* rt = rb->runtime();
        if (!rt->built) continue;
        // Shifted before anything moves, so interpolatedPose() blends across exactly this step.
        rt->previous = rt->current;
        if (rb->isKinematic()) {
            // sync() passes over kinematic bodies, so their transform's new pose is picked up here
            // and becomes the target of the sweep in substep().
            rt->kinematicFrom = rt->body->getWorldTransform();
            rt->kinematicTo = bodyFrameOf(*rb);
            rt->seenChange = rb->transform().changeCount();
        }
    }
    // Cleared once per step rather than per sub-step, so a touch in any sub-step counts for the
    // whole step.
    currentPairs.clear();
    for (int k = 0; k < n; ++k)
        substep(h, k, n);
    writeBack();
    for (Rigidbody* rb : bodies) {
        auto* rt = rb->runtime();
        // Cleared only now because every sub-step applies the same totals again.
        rt->force = rt->torque = glm::vec3(0.0f);
    }
    // Joints pulled past their break force destroy themselves.
    for (Joint* j : std::vector<Joint*>(joints)) {
        auto* jr = j->runtime();
        // Bullet disables a constraint whose impulse passes its breaking threshold, so a disabled
        // one is a broken one. The loop runs over a copy because removeJoint() erases from the
        // list.
        if (jr->constraint && !jr->constraint->isEnabled() && !j->markedForDestroy()) {
            removeJoint(*j);
            engine.destroy(*j);
        }
    }
    deliverEvents();
}

void PhysicsWorldImpl::substep(double h, int index, int count) {
    ++substepCounter;
    // With 4 sub-steps this runs 0.25, 0.5, 0.75, 1, so a kinematic body ends exactly on its
    // target.
    const btScalar f = btScalar(index + 1) / btScalar(count);
    for (Rigidbody* rb : bodies) {
        auto* rt = rb->runtime();
        if (!rt->built) continue;
        btRigidBody& b = *rt->body;
        if (rb->isKinematic()) {
            // Moved along in even steps so that what rides on it is carried, not kicked.
            const btVector3 p = rt->kinematicFrom.getOrigin().lerp(rt->kinematicTo.getOrigin(), f);
            const btQuaternion q = rt->kinematicFrom.getRotation().slerp(rt->kinematicTo.getRotation(), f);
            b.setWorldTransform(btTransform(q, p));
        } else {
            // Bullet clears applied forces at the end of stepSimulation(), so they are added again
            // in each sub-step.
            if (rt->force != glm::vec3(0.0f)) b.applyCentralForce(toBt(rt->force));
            if (rt->torque != glm::vec3(0.0f)) b.applyTorque(toBt(rt->torque));
            clampSpin(*rb, b);
        }
        // Saved before the solver removes the approach speed, so contacts can report the speed of
        // the impact.
        rt->velocityBeforeSubstep = b.getLinearVelocity();
        // Body triggers are separate collision objects that Bullet does not move along, so they
        // are placed before it looks for overlaps.
        for (Collider* c : rt->triggers)
            if (auto* obj = c->runtime()->object.get())
                obj->setWorldTransform(b.getWorldTransform() * c->runtime()->localInBody);
    }
    // Zero as the maximum of sub-steps makes Bullet take one step of exactly this length instead
    // of saving up time.
    world.stepSimulation(btScalar(h), 0, btScalar(h));
    // The solver can add spin through contacts and joints, so the limit is enforced a second time.
    for (Rigidbody* rb : bodies) {
        auto* rt = rb->runtime();
        if (rt->built && !rb->isKinematic()) clampSpin(*rb, *rt->body);
    }
    collectContacts();
}

void PhysicsWorldImpl::collectContacts() {
    auto velocityOf = [](Collider* c) {
        Rigidbody* rb = c->runtime()->body;
        return rb && rb->runtime() ? toGlm(rb->runtime()->velocityBeforeSubstep) : glm::vec3(0.0f);
    };
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        for (int k = 0; k < points; ++k) {
            const btManifoldPoint& p = m->getContactPoint(k);
            // Persistent manifolds can still hold points that have drifted apart.
            if (p.getDistance() >= m->getContactBreakingThreshold()) continue;
            Collider* c0 = colliderOf(m->getBody0(), p.m_index0);
            Collider* c1 = colliderOf(m->getBody1(), p.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            const int id0 = c0->runtime()->id, id1 = c1->runtime()->id;
            // Smaller id first, so ids 7 and 3 give the key (3, 7) whichever body Bullet lists
            // first.
            const PairKey key{std::min(id0, id1), std::max(id0, id1)};
            // A pair starts touching at (almost) zero distance but only stops once its points
            // drift past Bullet's breaking distance, so a settling landing reads as one touch.
            if (p.getDistance() >= kTouchDistance && !previousPairs.count(key) && !currentPairs.count(key))
                continue;
            auto [it, fresh] = currentPairs.try_emplace(key);
            PairState& s = it->second;
            if (fresh) {
                s.a = id0 < id1 ? c0 : c1;
                s.b = id0 < id1 ? c1 : c0;
                s.trigger = c0->isTrigger() || c1->isTrigger();
                // Speed of b as seen from a, recorded when the pair first shows up in this step
                // and left alone in later sub-steps.
                s.relativeVelocity = velocityOf(s.b) - velocityOf(s.a);
            }
            if (s.lastSubstep != substepCounter) {
                // Keep the points of the latest sub-step only.
                s.contacts.clear();
                s.lastSubstep = substepCounter;
            }
            if (s.contacts.size() >= kMaxContactsPerPair) continue;
            ContactPoint cp;
            // Halfway between the two surface points, which differ when the shapes overlap or keep
            // a gap.
            cp.point = toGlm((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
            // Bullet's normal points from body 1 toward body 0.
            const glm::vec3 normal = toGlm(p.m_normalWorldOnB);
            // Stored so that it points toward a; deliverEvents() flips it for b.
            cp.normal = s.a == c0 ? normal : -normal;
            cp.separation = float(p.getDistance());
            cp.thisCollider = s.a;
            cp.otherCollider = s.b;
            s.contacts.push_back(cp);
        }
    }
}

void PhysicsWorldImpl::writeBack() {
    std::vector<Rigidbody*> moving;
    for (Rigidbody* rb : bodies) {
        auto* rt = rb->runtime();
        // Sleeping bodies have not moved, so their transforms are left untouched.
        if (rt->built && !rb->isKinematic() && rt->body->isActive()) moving.push_back(rb);
    }
    // Parents first, so a child's world pose is set against its parent's new one.
    std::stable_sort(moving.begin(), moving.end(), [](Rigidbody* a, Rigidbody* b) {
        return depthOf(a->transform()) < depthOf(b->transform());
    });
    for (Rigidbody* rb : moving) {
        auto* rt = rb->runtime();
        const btTransform& w = rt->body->getWorldTransform();
        const glm::quat q = glm::normalize(toGlm(w.getRotation()));
        rb->transform().setPositionAndRotation(toGlm(w.getOrigin()) - q * rt->comOffset, q);
    }
    for (Rigidbody* rb : bodies) {
        auto* rt = rb->runtime();
        if (!rt->built) continue;
        // Recorded after all transforms are written, because moving a parent can move a child too.
        // Without this, the next sync() would take the step's own writes for a move by hand and
        // teleport the body.
        rt->seenChange = rb->transform().changeCount();
        rt->current = Pose{rb->transform().position(), rb->transform().rotation()};
    }
}

namespace {

// The weak handles tell whether the raw collider pointers may still be used, and the contacts are
// copies, so an event does not depend on the pair maps.
struct Event {
    std::weak_ptr<Component> a, b;
    Collider* ca;
    Collider* cb;
    bool trigger;
    bool enter;
    std::vector<ContactPoint> contacts;
    glm::vec3 relativeVelocity;
};

} // namespace

void PhysicsWorldImpl::deliverEvents() {
    std::vector<Event> events;
    auto add = [&](const PairState& s, bool enter) {
        // Exit events carry no contact points.
        events.push_back({s.a->weak_from_this(), s.b->weak_from_this(), s.a, s.b, s.trigger, enter,
                          enter ? s.contacts : std::vector<ContactPoint>{}, s.relativeVelocity});
    };
    // A pair whose collider turned into a trigger (or back) ends one kind of contact and
    // starts the other.
    auto sameKind = [](const std::map<PairKey, PairState>& m, const PairKey& key, const PairState& s) {
        auto it = m.find(key);
        return it != m.end() && it->second.trigger == s.trigger;
    };
    // All events are gathered before the first callback runs, with exits ahead of enters.
    for (auto& [key, s] : previousPairs)
        if (!sameKind(currentPairs, key, s)) add(s, false);
    for (auto& [key, s] : currentPairs)
        if (!sameKind(previousPairs, key, s)) add(s, true);
    previousPairs = currentPairs;
    if (events.empty()) return;

    // Callbacks may deactivate or destroy anything, so every handle is checked again before
    // each call.
    auto stillThere = [this](const Event& e) {
        auto a = e.a.lock();
        auto b = e.b.lock();
        // Objects marked for destruction read as gone, though they leave at the frame's end.
        return a && b && !e.ca->markedForDestroy() && !e.cb->markedForDestroy() && e.ca->runtime() &&
               e.ca->runtime()->world == this && e.cb->runtime() && e.cb->runtime()->world == this;
    };
    auto deliverTo = [&](const Event& e, Collider* self, Collider* other, const Collision* collision) {
        // The collider's own object hears of the event first, then the object of its body if that
        // is another one. Both are held weakly, since a callback on the first may destroy the
        // second.
        GameObject* targets[2] = {&self->gameObject(), nullptr};
        if (Rigidbody* rb = self->runtime()->body; rb && &rb->gameObject() != targets[0])
            targets[1] = &rb->gameObject();
        std::weak_ptr<GameObject> second =
            targets[1] ? targets[1]->weak_from_this() : std::weak_ptr<GameObject>();
        std::weak_ptr<GameObject> first = targets[0]->weak_from_this();
        for (auto* weakTarget : {&first, &second}) {
            auto go = weakTarget->lock();
            if (!go) continue;
            auto comps = go->components();
            for (auto& comp : comps) {
                // Ends delivery to the second object as well, because the event as a whole no
                // longer holds.
                if (!stillThere(e)) return;
                if (comp->markedForDestroy() || !comp->isActiveAndEnabled()) continue;
                if (e.trigger) {
                    if (e.enter)
                        comp->onTriggerEnter(*other);
                    else
                        comp->onTriggerExit(*other);
                } else {
                    if (e.enter)
                        comp->onCollisionEnter(*collision);
                    else
                        comp->onCollisionExit(*collision);
                }
            }
        }
    };
    for (const Event& e : events) {
        if (!stillThere(e)) continue;
        Collision forA, forB;
        if (!e.trigger) {
            forA.collider = e.cb;
            forA.gameObject = &e.cb->gameObject();
            forA.rigidbody = e.cb->runtime()->body;
            forA.contacts = e.contacts;
            forA.relativeVelocity = e.relativeVelocity;
            forB.collider = e.ca;
            forB.gameObject = &e.ca->gameObject();
            forB.rigidbody = e.ca->runtime()->body;
            forB.relativeVelocity = -e.relativeVelocity;
            for (ContactPoint cp : e.contacts) {
                // B gets the mirrored view: normals and relative velocity change sign and the two
                // colliders trade places.
                cp.normal = -cp.normal;
                std::swap(cp.thisCollider, cp.otherCollider);
                forB.contacts.push_back(cp);
            }
        }
        deliverTo(e, e.ca, e.cb, &forA);
        // A's callbacks may have removed either collider, in which case B is not told.
        if (!stillThere(e)) continue;
        deliverTo(e, e.cb, e.ca, &forB);
    }
}

} // namespace engine
