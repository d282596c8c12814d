#pragma once
// Joints hold the Rigidbody on their object to connectedBody (or to the world when it is
// empty). Anchors and axes are in the joint object's local space; limits are measured from
// the pose the two bodies had when the joint was made. Destroying or disabling a joint
// removes it before the next physics step.
#include "engine/core/component.h"
#include "engine/physics/physics_types.h"

#include <limits>

namespace engine {

struct JointRuntime;

class Joint : public Component {
public:
    Joint() = default;
    Joint(const Joint&) = default;

    Ref<Rigidbody> connectedBody;
    glm::vec3 anchor{0.0f};
    glm::vec3 axis{1.0f, 0.0f, 0.0f};
    bool enableCollision = false;
    // Force (N) beyond which the joint breaks and destroys itself; infinite by default.
    float breakForce = std::numeric_limits<float>::infinity();

    // True while the joint is part of the simulation.
    bool isActive() const;
    // Re-creates the joint from the bodies' current poses (after changing its settings).
    void rebuild();

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    JointRuntime* runtime() const { return rt_.get(); }
    detail::RuntimeSlot<JointRuntime>& runtimeSlot() { return rt_; }

private:
    detail::RuntimeSlot<JointRuntime> rt_;
};

struct JointLimits {
    float min = 0.0f; // degrees
    float max = 0.0f;
};

struct JointMotor {
    float targetVelocity = 0.0f; // degrees per second
    float force = 0.0f;          // N·m
};

// One rotational degree of freedom about `axis` through `anchor`.
class HingeJoint : public Cloneable<HingeJoint, Joint> {
public:
    bool useLimits = false;
    JointLimits limits;
    bool useMotor = false;
    JointMotor motor;
    // Angle in degrees from the pose at creation.
    float angle() const;
};

// Ball and socket: `axis` is the twist axis, `swingAxis` the first swing axis.
class CharacterJoint : public Cloneable<CharacterJoint, Joint> {
public:
    glm::vec3 swingAxis{0.0f, 1.0f, 0.0f};
    float twistLimit = 20.0f;  // degrees either way about axis
    float swing1Limit = 40.0f; // degrees about swingAxis
    float swing2Limit = 40.0f; // degrees about the third axis
};

enum class JointMotion { Locked, Limited, Free };

struct JointDrive {
    float spring = 0.0f; // N/m or N·m/rad
    float damper = 0.0f; // N·s/m or N·m·s/rad
};

// Six degrees of freedom, each locked, limited or free, with spring drives. The axes are
// `axis` (x) and `secondaryAxis` (y) of the joint object. targetPosition is where the drives
// pull this body, as an offset from its pose at creation in the connected body's frame;
// targetAngles and the angular limits are this body's right-handed turn about those axes.
class ConfigurableJoint : public Cloneable<ConfigurableJoint, Joint> {
public:
    glm::vec3 secondaryAxis{0.0f, 1.0f, 0.0f};
    JointMotion xMotion = JointMotion::Locked, yMotion = JointMotion::Locked, zMotion = JointMotion::Locked;
    JointMotion angularXMotion = JointMotion::Locked, angularYMotion = JointMotion::Locked,
                angularZMotion = JointMotion::Locked;
    glm::vec3 linearLimitLow{0.0f}, linearLimitHigh{0.0f};   // metres
    glm::vec3 angularLimitLow{0.0f}, angularLimitHigh{0.0f}; // degrees; keep y within ±85
    JointDrive xDrive, yDrive, zDrive;
    JointDrive angularXDrive, angularYDrive, angularZDrive;

    glm::vec3 targetPosition() const { return targetPosition_; }
    void setTargetPosition(const glm::vec3& p);
    glm::vec3 targetAngles() const { return targetAngles_; } // degrees
    void setTargetAngles(const glm::vec3& degrees);

private:
    glm::vec3 targetPosition_{0.0f};
    glm::vec3 targetAngles_{0.0f};
};

// Holds the two bodies in their pose at creation.
class FixedJoint : public Cloneable<FixedJoint, Joint> {};

} // namespace engine
