#pragma once
// Value types shared by the physics components: force modes, freeze flags, contacts, ray
// hits, debug lines. Nothing here names a Bullet type.
#include "engine/core/ref.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

namespace engine {

class GameObject;
class Transform;
class Collider;
class Rigidbody;

enum class ForceMode {
    Force,          // N, spread over the physics step
    Acceleration,   // m/s², mass ignored
    Impulse,        // N·s, at once
    VelocityChange, // m/s, at once, mass ignored
};

// Freeze flags, in world axes; combine with |.
namespace RigidbodyConstraints {
enum : unsigned {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};
} // namespace RigidbodyConstraints

struct ContactPoint {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // points from the other collider toward this one
    float separation = 0.0f; // negative while penetrating
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What onCollisionEnter/Exit receive: the other side of the contact.
struct Collision {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Rigidbody* rigidbody = nullptr;
    std::vector<ContactPoint> contacts; // empty on exit
    glm::vec3 relativeVelocity{0.0f};   // other's velocity minus this one's, before the impact
};

struct RaycastHit {
    Ref<Collider> collider;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    Rigidbody* rigidbody() const;
    Transform* transform() const;
};

struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

struct DebugLine {
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
    glm::vec3 color{1.0f};
};

namespace detail {
// Holds a component's simulation state. Copies made by instantiate() start empty, so a
// template's copy never shares bodies or shapes with its original.
template <class T> class RuntimeSlot {
public:
    RuntimeSlot() = default;
    RuntimeSlot(const RuntimeSlot&) {}
    RuntimeSlot& operator=(const RuntimeSlot&) { return *this; }
    T* get() const { return p_.get(); }
    T* operator->() const { return p_.get(); }
    explicit operator bool() const { return p_ != nullptr; }
    void reset(T* p, void (*deleter)(T*)) { p_ = std::unique_ptr<T, void (*)(T*)>(p, deleter); }
    void reset() { p_.reset(); }

private:
    std::unique_ptr<T, void (*)(T*)> p_{nullptr, nullptr};
};
} // namespace detail

} // namespace engine
