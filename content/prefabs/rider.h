#pragma once
// The rider: hips, torso, head, two arms and two legs as rigid bodies on the "Ragdoll" layer,
// sprung to the bike at the seat and held at the grips and pegs by the limb joints the
// controller releases in a crash. Built in the bike's own coordinates (ground at y = 0, the
// middle of the wheelbase at x = 0).
#include "content/prefabs/part_builder.h"

namespace prefab {

struct RiderLook {
    glm::vec4 suit{0.15f, 0.15f, 0.18f, 1.0f}; // trousers and sleeves
    glm::vec4 trim{0.9f, 0.9f, 0.9f, 1.0f};    // stripes, chin guard
    glm::vec4 helmet{0.9f, 0.1f, 0.1f, 1.0f};  // shell
    glm::vec4 jersey{0.9f, 0.1f, 0.1f, 1.0f};  // in the bike's colours
    glm::vec4 gear{0.08f, 0.08f, 0.09f, 1.0f}; // gloves and boots
    bool peak = false;                         // an off-road helmet's peak
};

struct Rider {
    engine::GameObject* root = nullptr;
    engine::Rigidbody* hips = nullptr;
    engine::Rigidbody* torso = nullptr;
    engine::Rigidbody* head = nullptr;
    engine::ConfigurableJoint* hipsJoint = nullptr;
    // The ends that the bike holds: forearms at the grips, shins at the pegs.
    engine::GameObject* leftForearm = nullptr;
    engine::GameObject* rightForearm = nullptr;
    engine::GameObject* leftShin = nullptr;
    engine::GameObject* rightShin = nullptr;
    engine::GameObject* bodyTrigger = nullptr;
};

// Where the rider touches the bike.
struct RiderMounts {
    glm::vec2 seat{-0.44f, 0.82f};
    glm::vec2 grip{0.20f, 1.0f};
    glm::vec2 peg{-0.36f, 0.40f};
};

Rider buildRider(engine::Transform& bikeRoot, engine::Rigidbody& frame, const RiderMounts& mounts,
                 const RiderLook& look);

// Hinges (or ball joints) that hold hands and feet: added on the forearms and shins.
template <class J> struct LimbJoints {
    J* leftHand;
    J* rightHand;
    J* leftFoot;
    J* rightFoot;
};

template <class J>
LimbJoints<J> holdLimbs(Rider& rider, engine::Rigidbody& frame, const RiderMounts& m, float halfWidthArms,
                        float halfWidthLegs) {
    auto& lh = joint<J>(*rider.leftForearm, frame, glm::vec3(m.grip, halfWidthArms));
    auto& rh = joint<J>(*rider.rightForearm, frame, glm::vec3(m.grip, -halfWidthArms));
    auto& lf = joint<J>(*rider.leftShin, frame, glm::vec3(m.peg, halfWidthLegs));
    auto& rf = joint<J>(*rider.rightShin, frame, glm::vec3(m.peg, -halfWidthLegs));
    return {&lh, &rh, &lf, &rf};
}

constexpr float kArmHalfWidth = 0.18f;
constexpr float kLegHalfWidth = 0.15f;

} // namespace prefab
