/*
 * Connects joint components to the physics world. Enabling a joint adds it to the current engine's
 * world, while disabling or destroying it removes it from the world its runtime state points to.
 * The target setters store the value first and pass it on only when a live constraint exists, so
 * they can be called before the joint is simulated.
 */
#include "engine/physics/internal/bullet.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

namespace engine {

void Joint::onEnable() {
    if (auto* w = worldOf(Engine::current())) w->addJoint(*this);
}

void Joint::onDisable() {
    if (auto* rt = rt_.get(); rt && rt->world) rt->world->removeJoint(*this);
}

void Joint::onDestroy() {
    onDisable();
}

bool Joint::isActive() const {
    return rt_ && rt_->constraint != nullptr;
}

void Joint::rebuild() {
    if (auto* rt = rt_.get(); rt && rt->world) rt->world->destroyConstraint(*this);
}

float HingeJoint::angle() const {
    auto* rt = runtime();
    if (!rt || !rt->constraint) return 0.0f;
    return glm::degrees(float(static_cast<btHingeConstraint*>(rt->constraint.get())->getHingeAngle()));
}

void ConfigurableJoint::setTargetPosition(const glm::vec3& p) {
    targetPosition_ = p;
    if (auto* rt = runtime(); rt && rt->constraint) {
        auto* c = static_cast<btGeneric6DofSpring2Constraint*>(rt->constraint.get());
        for (int i = 0; i < 3; ++i)
            c->setEquilibriumPoint(i, p[i]);
        // A sleeping body would not react to the moved target, so both ends are woken.
        c->getRigidBodyA().activate(true);
        c->getRigidBodyB().activate(true);
    }
}

void ConfigurableJoint::setTargetAngles(const glm::vec3& degrees) {
    targetAngles_ = degrees;
    if (auto* rt = runtime(); rt && rt->constraint) {
        auto* c = static_cast<btGeneric6DofSpring2Constraint*>(rt->constraint.get());
        // Bullet numbers the rotation axes 3 to 5 and takes radians. The sign is flipped as well,
        // so 90 degrees about y reaches index 4 as about -1.57.
        for (int i = 0; i < 3; ++i)
            c->setEquilibriumPoint(i + 3, -glm::radians(degrees[i]));
        c->getRigidBodyA().activate(true);
        c->getRigidBodyB().activate(true);
    }
}

} // namespace engine
