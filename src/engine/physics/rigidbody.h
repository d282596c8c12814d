#pragma once
// Rigidbody: puts its object under the physics simulation. The colliders on its object and
// on children without a body of their own form its shape. Poses are written back to the
// transform after every physics step; moving the transform by hand teleports the body.
// Kinematic bodies instead follow their transform, pushing dynamic bodies as they go.
#include "engine/core/component.h"
#include "engine/physics/physics_types.h"

namespace engine {

struct RigidbodyRuntime;

class Rigidbody : public Cloneable<Rigidbody> {
public:
    Rigidbody() = default;
    Rigidbody(const Rigidbody&) = default;

    // Mass in kg (> 0). The shape's colliders share it by volume.
    float mass() const { return mass_; }
    void setMass(float kg);
    // Centre of mass in the object's local space; computed from the colliders unless set.
    glm::vec3 centerOfMass() const;
    void setCenterOfMass(const glm::vec3& local);
    void resetCenterOfMass();
    // Diagonal inertia in kg·m² about the body's axes through the centre of mass;
    // computed from the colliders unless set.
    glm::vec3 inertiaTensor() const;
    void setInertiaTensor(const glm::vec3& diagonal);
    void resetInertiaTensor();
    // Fraction of linear / angular velocity lost per second, in [0, 1].
    float drag() const { return drag_; }
    void setDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float d);
    bool isKinematic() const { return kinematic_; }
    void setIsKinematic(bool k);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool g);
    unsigned constraints() const { return constraints_; }
    void setConstraints(unsigned flags);
    // rad/s; the angular speed is clamped to it during every physics step.
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void setMaxAngularVelocity(float radPerSecond);

    glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& v);
    glm::vec3 angularVelocity() const;
    void setAngularVelocity(const glm::vec3& w);
    glm::vec3 pointVelocity(const glm::vec3& worldPoint) const;

    // World space. Force and Acceleration act for the next physics step.
    void addForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void addTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    void addRelativeForce(const glm::vec3& localForce, ForceMode mode = ForceMode::Force);
    void addRelativeTorque(const glm::vec3& localTorque, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint,
                            ForceMode mode = ForceMode::Force);

    // The simulated pose of the object (not interpolated).
    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 worldCenterOfMass() const;
    // The object's pose between the last two physics steps, alpha in [0, 1]
    // (see Physics::interpolationAlpha()). Renderers use this for smooth motion.
    Pose interpolatedPose(float alpha) const;

    bool isSleeping() const;
    void sleep();
    void wakeUp();

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // The engine's physics state of this body (null while not in a world).
    RigidbodyRuntime* runtime() const { return rt_.get(); }
    detail::RuntimeSlot<RigidbodyRuntime>& runtimeSlot() { return rt_; }

private:
    friend struct PhysicsWorldImpl;
    void changed(bool rebuild);
    RigidbodyRuntime* live() const;

    float mass_ = 1.0f;
    glm::vec3 centerOfMass_{0.0f};
    bool customCenterOfMass_ = false;
    glm::vec3 inertia_{1.0f};
    bool customInertia_ = false;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool kinematic_ = false;
    bool useGravity_ = true;
    unsigned constraints_ = RigidbodyConstraints::None;
    float maxAngularVelocity_ = 100.0f;
    // Values set before the body joined a world, applied when it does.
    glm::vec3 initialVelocity_{0.0f}, initialAngularVelocity_{0.0f};
    detail::RuntimeSlot<RigidbodyRuntime> rt_;
};

} // namespace engine
