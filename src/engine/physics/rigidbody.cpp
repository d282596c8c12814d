/*
 * Holds a body's settings in plain fields and mirrors them into its Bullet body while one exists.
 * Most calls reach that body through live(), which first builds whatever is pending, so a body
 * enabled a moment ago can be used at once. Setters store their value and then call changed(),
 * which rebuilds the body or only reapplies its settings. Continuous forces gather in the runtime
 * until the next step spends and clears them, while impulses and velocity changes reach Bullet
 * immediately.
 */
#include "engine/physics/internal/bullet.h"

#include "engine/core/game_object.h"

#include <algorithm>

namespace engine {

// Null means there is no body in a world, and callers must handle it. The built flag is read again
// after syncStructure() because that call is what sets it.
RigidbodyRuntime* Rigidbody::live() const {
    auto* rt = rt_.get();
    if (!rt || !rt->world) return nullptr;
    if (!rt->built) rt->world->syncStructure();
    return rt->built ? rt : nullptr;
}

// This only registers the body; its Bullet counterpart is made by the next syncStructure().
void Rigidbody::onEnable() {
    if (auto* w = worldOf(Engine::current())) w->addBody(*this);
}

void Rigidbody::onDisable() {
    if (auto* rt = rt_.get(); rt && rt->world) rt->world->removeBody(*this);
}

void Rigidbody::onDestroy() {
    onDisable();
}

// Before the body is built there is nothing to update, since buildBody() reads the same fields
// later. A rebuild is needed for whatever alters the centre of mass, the mass split or the
// collision group.
void Rigidbody::changed(bool rebuild) {
    auto* rt = rt_.get();
    if (!rt || !rt->world || !rt->built) return;
    if (rebuild)
        rt->world->buildBody(*this);
    else
        rt->world->applyBodySettings(*this);
}

void Rigidbody::setMass(float kg) {
    // Bullet takes zero mass to mean immovable, so 0 becomes 0.0001.
    mass_ = std::max(1e-4f, kg);
    changed(true);
}

glm::vec3 Rigidbody::centerOfMass() const {
    if (customCenterOfMass_) return centerOfMass_;
    auto* rt = live();
    return rt ? rt->autoCenterOfMass : glm::vec3(0.0f);
}

void Rigidbody::setCenterOfMass(const glm::vec3& local) {
    centerOfMass_ = local;
    customCenterOfMass_ = true;
    changed(true);
}

void Rigidbody::resetCenterOfMass() {
    customCenterOfMass_ = false;
    changed(true);
}

glm::vec3 Rigidbody::inertiaTensor() const {
    if (customInertia_) return inertia_;
    auto* rt = live();
    return rt ? rt->autoInertia : inertia_;
}

void Rigidbody::setInertiaTensor(const glm::vec3& diagonal) {
    // Bullet reads a zero component as infinite inertia about that axis, hence the small floor.
    inertia_ = glm::max(diagonal, glm::vec3(1e-6f));
    customInertia_ = true;
    changed(false);
}

void Rigidbody::resetInertiaTensor() {
    customInertia_ = false;
    changed(false);
}

void Rigidbody::setDrag(float d) {
    drag_ = std::clamp(d, 0.0f, 1.0f);
    changed(false);
}

void Rigidbody::setAngularDrag(float d) {
    angularDrag_ = std::clamp(d, 0.0f, 1.0f);
    changed(false);
}

void Rigidbody::setIsKinematic(bool k) {
    if (kinematic_ == k) return;
    kinematic_ = k;
    // Group and mask are chosen when the body enters the Bullet world, so it has to be added anew.
    changed(true);
}

void Rigidbody::setUseGravity(bool g) {
    useGravity_ = g;
    changed(false);
}

void Rigidbody::setConstraints(unsigned flags) {
    constraints_ = flags;
    changed(false);
}

void Rigidbody::setMaxAngularVelocity(float radPerSecond) {
    maxAngularVelocity_ = std::max(0.0f, radPerSecond);
    if (auto* rt = live()) {
        const btVector3 w = rt->body->getAngularVelocity();
        // Keeps the direction: a spin of (0, 20, 0) under a limit of 5 is scaled by 0.25 to (0, 5,
        // 0).
        if (w.length() > maxAngularVelocity_ && w.length() > 0)
            rt->body->setAngularVelocity(w * (maxAngularVelocity_ / w.length()));
    }
}

glm::vec3 Rigidbody::velocity() const {
    auto* rt = live();
    return rt ? toGlm(rt->body->getLinearVelocity()) : initialVelocity_;
}

void Rigidbody::setVelocity(const glm::vec3& v) {
    if (auto* rt = live(); rt && !kinematic_) {
        // The linear factor is 0 on frozen axes, so (3, 4, 0) with X frozen becomes (0, 4, 0).
        rt->body->setLinearVelocity(toBt(v) * rt->body->getLinearFactor());
        rt->body->activate(true);
    } else {
        initialVelocity_ = v;
    }
}

glm::vec3 Rigidbody::angularVelocity() const {
    auto* rt = live();
    return rt ? toGlm(rt->body->getAngularVelocity()) : initialAngularVelocity_;
}

void Rigidbody::setAngularVelocity(const glm::vec3& w) {
    if (auto* rt = live(); rt && !kinematic_) {
        btVector3 v = toBt(w) * rt->body->getAngularFactor();
        // Clamped after the factor, so a frozen axis does not use up part of the limit.
        if (v.length() > maxAngularVelocity_ && v.length() > 0) v *= maxAngularVelocity_ / v.length();
        rt->body->setAngularVelocity(v);
        rt->body->activate(true);
    } else {
        initialAngularVelocity_ = w;
    }
}

glm::vec3 Rigidbody::pointVelocity(const glm::vec3& worldPoint) const {
    auto* rt = live();
    if (!rt) return glm::vec3(0.0f);
    // Bullet expects the offset from the centre of mass, not from the object's origin.
    const btVector3 rel = toBt(worldPoint) - rt->body->getCenterOfMassPosition();
    return toGlm(rt->body->getVelocityInLocalPoint(rel));
}

void Rigidbody::addForce(const glm::vec3& force, ForceMode mode) {
    auto* rt = live();
    // A push on a kinematic or absent body is dropped, not kept for later.
    if (!rt || kinematic_) return;
    btRigidBody& b = *rt->body;
    switch (mode) {
    case ForceMode::Force:
        rt->force += force;
        break;
    case ForceMode::Acceleration:
        // Multiplying by the mass cancels Bullet's later division by it.
        rt->force += force * mass_;
        break;
    case ForceMode::Impulse:
        b.applyCentralImpulse(toBt(force));
        break;
    case ForceMode::VelocityChange:
        b.setLinearVelocity(b.getLinearVelocity() + toBt(force) * b.getLinearFactor());
        break;
    }
    b.activate(true);
}

void Rigidbody::addTorque(const glm::vec3& torque, ForceMode mode) {
    auto* rt = live();
    if (!rt || kinematic_) return;
    btRigidBody& b = *rt->body;
    switch (mode) {
    case ForceMode::Force:
        rt->torque += torque;
        break;
    case ForceMode::Acceleration: {
        // Torque that gives this angular acceleration about the body's current axes.
        const btMatrix3x3& basis = b.getWorldTransform().getBasis();
        // The transpose of a rotation is its inverse, so this brings the vector into body axes,
        // where the inertia is diagonal. There (0, 0, 2) with inertia (1, 1, 3) needs a torque of
        // (0, 0, 6).
        const btVector3 local = basis.transpose() * toBt(torque);
        const glm::vec3 inertia = inertiaTensor();
        rt->torque +=
            toGlm(basis * btVector3(local.x() * inertia.x, local.y() * inertia.y, local.z() * inertia.z));
        break;
    }
    case ForceMode::Impulse:
        b.applyTorqueImpulse(toBt(torque));
        break;
    case ForceMode::VelocityChange:
        // Not clamped here; the next sub-step limits the spin before it simulates.
        b.setAngularVelocity(b.getAngularVelocity() + toBt(torque) * b.getAngularFactor());
        break;
    }
    b.activate(true);
}

void Rigidbody::addRelativeForce(const glm::vec3& localForce, ForceMode mode) {
    addForce(rotation() * localForce, mode);
}

void Rigidbody::addRelativeTorque(const glm::vec3& localTorque, ForceMode mode) {
    addTorque(rotation() * localTorque, mode);
}

void Rigidbody::addForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode) {
    auto* rt = live();
    if (!rt || kinematic_) return;
    btRigidBody& b = *rt->body;
    const btVector3 rel = toBt(worldPoint) - b.getCenterOfMassPosition();
    switch (mode) {
    case ForceMode::Force:
    case ForceMode::Acceleration: {
        const glm::vec3 f = mode == ForceMode::Force ? force : force * mass_;
        rt->force += f;
        // An off-centre push also turns the body: offset (1, 0, 0) with force (0, 10, 0) adds
        // torque (0, 0, 10).
        rt->torque += toGlm(rel.cross(toBt(f)));
        break;
    }
    case ForceMode::Impulse:
        b.applyImpulse(toBt(force), rel);
        break;
    case ForceMode::VelocityChange:
        b.applyImpulse(toBt(force * mass_), rel);
        break;
    }
    b.activate(true);
}

glm::vec3 Rigidbody::position() const {
    auto* rt = live();
    if (!rt) return transform().position();
    const btTransform& w = rt->body->getWorldTransform();
    // Undoes bodyFrameOf(): Bullet's origin is the centre of mass, so the rotated offset is taken
    // off to find the object's origin.
    return toGlm(w.getOrigin()) - toGlm(w.getRotation()) * rt->comOffset;
}

glm::quat Rigidbody::rotation() const {
    auto* rt = live();
    return rt ? glm::normalize(toGlm(rt->body->getWorldTransform().getRotation())) : transform().rotation();
}

glm::vec3 Rigidbody::worldCenterOfMass() const {
    auto* rt = live();
    return rt ? toGlm(rt->body->getCenterOfMassPosition()) : transform().position();
}

Pose Rigidbody::interpolatedPose(float alpha) const {
    // Reads the slot directly instead of through live(), so asking for a pose does not trigger a
    // build.
    auto* rt = rt_.get();
    if (!rt || !rt->built) return Pose{transform().position(), transform().rotation()};
    const float a = std::clamp(alpha, 0.0f, 1.0f);
    return Pose{glm::mix(rt->previous.position, rt->current.position, a),
                glm::slerp(rt->previous.rotation, rt->current.rotation, a)};
}

bool Rigidbody::isSleeping() const {
    auto* rt = live();
    return rt && rt->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::sleep() {
    auto* rt = live();
    if (!rt || kinematic_) return;
    // Cleared first, or the old motion would resume on waking.
    rt->body->setLinearVelocity(btVector3(0, 0, 0));
    rt->body->setAngularVelocity(btVector3(0, 0, 0));
    rt->body->forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::wakeUp() {
    auto* rt = live();
    if (!rt) return;
    if (rt->body->getActivationState() == ISLAND_SLEEPING) rt->body->forceActivationState(ACTIVE_TAG);
    // Also restarts Bullet's deactivation timer, so a slow body does not doze off again at once.
    rt->body->activate(true);
}

} // namespace engine
