#include "content/prefabs/rider.h"

#include "engine/ik/limb_ik.h"
#include "game/bike/body_trigger.h"

using namespace engine;

namespace prefab {
namespace {

constexpr float kTorsoLength = 0.52f;
constexpr float kTorsoLeanDeg = 70.0f;
constexpr float kUpperArm = 0.30f, kForearm = 0.30f, kThigh = 0.42f, kShin = 0.44f;
constexpr float kLimbThickness = 0.08f;

GameObject& limb(Transform& parent, const std::string& name, glm::vec2 a, glm::vec2 b, float z, float mass,
                 glm::vec4 colour) {
    const Bar bb = bar(a, b, z);
    GameObject& go = part(parent, name, bb.center, bb.pitchDeg, "Ragdoll", "Player");
    body(go, mass);
    // A little shorter than the bone, so neighbours do not start out overlapping.
    box(go, {bb.length * 0.8f, kLimbThickness, kLimbThickness}, 0.6f);
    look(go.transform(), PrimitiveType::Capsule, glm::vec3(0),
         {kLimbThickness * 1.2f, bb.length * 0.5f, kLimbThickness * 1.2f}, colour, {0, 0, 90});
    return go;
}

// Shoulder/hip to elbow/knee and on to hand/foot, with the bend toward the pole.
void limbChain(Transform& parent, Rigidbody& anchorBody, const std::string& side,
               const std::string& upperName, const std::string& lowerName, glm::vec2 root, glm::vec2 end,
               glm::vec2 pole, float upperLen, float lowerLen, float z, float upperMass, float lowerMass,
               glm::vec4 colour, GameObject*& lowerOut, bool isArm) {
    const glm::vec3 r(root, 0), e(end, 0);
    const glm::vec3 dir = glm::normalize(e - r);
    const LimbSolution s =
        solveTwoBone(r, r + dir * upperLen, r + dir * (upperLen + lowerLen), e, glm::vec3(pole, 0));
    const glm::vec2 mid(s.mid);
    GameObject& upper = limb(parent, side + upperName, root, mid, z, upperMass, colour);
    GameObject& lower = limb(parent, side + lowerName, mid, glm::vec2(s.end), z, lowerMass, colour);

    auto& socket = joint<CharacterJoint>(upper, anchorBody, glm::vec3(root, z), glm::vec3(mid - root, 0));
    socket.swingAxis = upper.transform().inverseTransformDirection({0, 0, 1});
    socket.twistLimit = 15.0f;
    socket.swing1Limit = isArm ? 70.0f : 50.0f;
    socket.swing2Limit = 25.0f;
    auto& bend = joint<HingeJoint>(lower, *upper.getComponent<Rigidbody>(), glm::vec3(mid, z));
    bend.useLimits = true;
    bend.limits = {-60.0f, 60.0f};
    lowerOut = &lower;
}

} // namespace

Rider buildRider(Transform& bikeRoot, Rigidbody& frame, const RiderMounts& m, const RiderLook& lk) {
    Rider r;
    GameObject& root = part(bikeRoot, "Rider", glm::vec3(0), 0.0f, "Ragdoll", "Player");
    root.addComponent<IgnoreOwnCollisions>();
    r.root = &root;
    Transform& rt = root.transform();

    // Hips on the seat.
    GameObject& hips = part(rt, "Hips", glm::vec3(m.seat, 0), 0.0f, "Ragdoll", "Player");
    r.hips = &body(hips, 0.9f);
    box(hips, {0.26f, 0.16f, 0.30f}, 0.6f);
    look(hips.transform(), PrimitiveType::Box, glm::vec3(0), {0.27f, 0.17f, 0.31f}, lk.suit);

    auto& hj = joint<ConfigurableJoint>(hips, frame, glm::vec3(m.seat, 0), {1, 0, 0});
    hj.secondaryAxis = {0, 1, 0};
    hj.xMotion = hj.yMotion = JointMotion::Limited;
    hj.linearLimitLow = {-0.40f, -0.15f, 0.0f};
    hj.linearLimitHigh = {0.32f, 0.25f, 0.0f};
    hj.xDrive = hj.yDrive = {800.0f, 30.0f};
    hj.angularZMotion = JointMotion::Limited;
    hj.angularLimitLow = {0.0f, 0.0f, -34.0f};
    hj.angularLimitHigh = {0.0f, 0.0f, 34.0f};
    hj.angularZDrive = {60.0f, 3.0f};
    r.hipsJoint = &hj;

    // Torso leaning forward over the tank, head on top.
    const glm::vec2 base = m.seat + glm::vec2(0.0f, 0.06f);
    const glm::vec2 dir(std::cos(glm::radians(kTorsoLeanDeg)), std::sin(glm::radians(kTorsoLeanDeg)));
    const Bar tb = bar(base, base + dir * kTorsoLength);
    GameObject& torso = part(rt, "Torso", tb.center, tb.pitchDeg, "Ragdoll", "Player");
    r.torso = &body(torso, 1.0f);
    box(torso, {kTorsoLength * 0.85f, 0.16f, 0.30f}, 0.6f);
    look(torso.transform(), PrimitiveType::Box, glm::vec3(0), {kTorsoLength, 0.18f, 0.32f}, lk.suit);
    look(torso.transform(), PrimitiveType::Box, {0.0f, 0.0f, 0.0f}, {kTorsoLength * 0.9f, 0.19f, 0.08f},
         lk.trim);
    auto& spine = joint<ConfigurableJoint>(torso, *r.hips, glm::vec3(base, 0), {1, 0, 0});
    spine.secondaryAxis = {0, 1, 0};
    spine.angularZMotion = JointMotion::Limited;
    spine.angularLimitLow = {0.0f, 0.0f, -30.0f};
    spine.angularLimitHigh = {0.0f, 0.0f, 30.0f};
    spine.angularZDrive = {50.0f, 2.0f};

    const glm::vec2 headAt = base + dir * (kTorsoLength + 0.15f);
    GameObject& head = part(rt, "Head", glm::vec3(headAt, 0), tb.pitchDeg, "Ragdoll", "Player");
    r.head = &body(head, 0.3f);
    sphere(head, 0.11f, 0.6f);
    look(head.transform(), PrimitiveType::Sphere, glm::vec3(0), glm::vec3(0.25f), lk.helmet);
    look(head.transform(), PrimitiveType::Box, {0.05f, 0.06f, 0.0f}, {0.06f, 0.12f, 0.2f},
         {0.1f, 0.1f, 0.12f, 1.0f}, {0, 0, -20});
    joint<FixedJoint>(head, *r.torso, glm::vec3(base + dir * kTorsoLength, 0));

    // The volume that decides crashes: around the torso and the head.
    GameObject& trigger =
        part(torso.transform(), "BodyTrigger", {0.1f, 0.0f, 0.0f}, 0.0f, "Ragdoll", "Player");
    auto& tc = box(trigger, {kTorsoLength + 0.34f, 0.26f, 0.34f}, 0.0f);
    tc.setIsTrigger(true);
    r.bodyTrigger = &trigger;

    // Arms from the shoulders to the grips, elbows down; legs from the hips to the pegs,
    // knees forward.
    const glm::vec2 shoulder = base + dir * (kTorsoLength - 0.06f);
    const glm::vec2 hipJoint = m.seat - glm::vec2(0.0f, 0.02f);
    for (int side = 0; side < 2; ++side) {
        const std::string name = side == 0 ? "Left" : "Right";
        const float za = side == 0 ? kArmHalfWidth : -kArmHalfWidth;
        const float zl = side == 0 ? kLegHalfWidth : -kLegHalfWidth;
        GameObject*& forearm = side == 0 ? r.leftForearm : r.rightForearm;
        GameObject*& shin = side == 0 ? r.leftShin : r.rightShin;
        limbChain(rt, *r.torso, name, "UpperArm", "Forearm", shoulder, m.grip,
                  shoulder + glm::vec2(-0.3f, -1.0f), kUpperArm, kForearm, za, 0.1f, 0.075f, lk.suit, forearm,
                  true);
        limbChain(rt, *r.hips, name, "Thigh", "Shin", hipJoint, m.peg, hipJoint + glm::vec2(1.0f, 0.5f),
                  kThigh, kShin, zl, 0.15f, 0.075f, lk.suit, shin, false);
    }
    return r;
}

} // namespace prefab
