#include "content/prefabs/rider.h"

#include "content/prefabs/mesh_kit.h"
#include "engine/ik/limb_ik.h"
#include "game/bike/body_trigger.h"

using namespace engine;

namespace prefab {
namespace {

constexpr float kTorsoLength = 0.52f;
constexpr float kTorsoLeanDeg = 70.0f;
constexpr float kUpperArm = 0.30f, kForearm = 0.30f, kThigh = 0.42f, kShin = 0.44f;
constexpr float kLimbThickness = 0.08f;

// How a limb looks: its radius at the root and at the far end, and what sits at the far end
// (a glove, a boot) in the gear colour.
struct LimbShape {
    float rootRadius, endRadius;
    enum class End { None, Glove, Boot } end = End::None;
};

Material cloth(glm::vec4 colour) {
    Material m = Material::lit(colour);
    m.smoothness = 0.15f;
    return m;
}

GameObject& limb(Transform& parent, const std::string& name, glm::vec2 a, glm::vec2 b, float z, float mass,
                 const RiderLook& lk, const LimbShape& shape) {
    const Bar bb = bar(a, b, z);
    GameObject& go = part(parent, name, bb.center, bb.pitchDeg, "Ragdoll", "Player");
    body(go, mass);
    // A little shorter than the bone, so neighbours do not start out overlapping.
    box(go, {bb.length * 0.8f, kLimbThickness, kLimbThickness}, 0.6f);
    // A tapered limb along the bone (+x runs from a to b).
    const float h = bb.length * 0.5f;
    kit::MeshKit sleeve;
    sleeve.limb({-h, 0, 0}, {h, 0, 0}, shape.rootRadius, shape.endRadius);
    sleeve.place(go.transform(), "Look", cloth(lk.suit));
    kit::MeshKit gear;
    if (shape.end == LimbShape::End::Glove) {
        gear.limb({h - 0.06f, 0, 0}, {h + 0.02f, 0, 0}, shape.endRadius * 1.2f, shape.endRadius * 1.35f, 8);
    } else if (shape.end == LimbShape::End::Boot) {
        // The boot's shaft up the shin and its foot pointing forward along the peg.
        gear.limb({h - 0.2f, 0, 0}, {h, 0, 0}, shape.endRadius * 1.25f, shape.endRadius * 1.3f, 8);
        const float toe = glm::radians(bb.pitchDeg);
        const glm::vec3 forward{std::cos(toe), -std::sin(toe), 0.0f}; // world +x in the shin's frame
        gear.limb({h, 0, 0}, glm::vec3(h, 0, 0) + forward * 0.16f, 0.06f, 0.045f, 8);
    }
    Material boots = Material::lit(lk.gear);
    boots.smoothness = 0.5f;
    gear.place(go.transform(), "Gear", boots);
    return go;
}

// Shoulder/hip to elbow/knee and on to hand/foot, with the bend toward the pole.
void limbChain(Transform& parent, Rigidbody& anchorBody, const std::string& side,
               const std::string& upperName, const std::string& lowerName, glm::vec2 root, glm::vec2 end,
               glm::vec2 pole, float upperLen, float lowerLen, float z, float upperMass, float lowerMass,
               const RiderLook& lk, GameObject*& lowerOut, bool isArm) {
    const glm::vec3 r(root, 0), e(end, 0);
    const glm::vec3 dir = glm::normalize(e - r);
    const LimbSolution s =
        solveTwoBone(r, r + dir * upperLen, r + dir * (upperLen + lowerLen), e, glm::vec3(pole, 0));
    const glm::vec2 mid(s.mid);
    const LimbShape upperShape = isArm ? LimbShape{0.06f, 0.048f} : LimbShape{0.085f, 0.062f};
    const LimbShape lowerShape = isArm ? LimbShape{0.048f, 0.04f, LimbShape::End::Glove}
                                       : LimbShape{0.06f, 0.048f, LimbShape::End::Boot};
    GameObject& upper = limb(parent, side + upperName, root, mid, z, upperMass, lk, upperShape);
    GameObject& lower = limb(parent, side + lowerName, mid, glm::vec2(s.end), z, lowerMass, lk, lowerShape);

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

// The jersey: a chest wider than the waist, a stripe across it, a number panel on the back
// and shoulder pads, in the bike's colours.
void torsoLooks(Transform& torso, const RiderLook& lk) {
    const float h = kTorsoLength * 0.5f;
    kit::MeshKit jersey, stripes;
    jersey.limb({-h + 0.06f, 0, 0}, {h - 0.08f, 0, 0}, 0.13f, 0.155f, 12);
    stripes.limb({-0.02f, 0, 0}, {0.06f, 0, 0}, 0.16f, 0.163f, 12);
    stripes.limb({h - 0.1f, 0, 0.11f}, {h - 0.04f, 0, 0.13f}, 0.075f, 0.07f, 8); // shoulder pads
    stripes.limb({h - 0.1f, 0, -0.11f}, {h - 0.04f, 0, -0.13f}, 0.075f, 0.07f, 8);
    stripes.add(PrimitiveType::Box, {0.03f, 0.13f, 0.0f}, {0.22f, 0.06f, 0.18f}); // back panel
    Material shirt = cloth(lk.jersey);
    jersey.place(torso, "Look", shirt);
    stripes.place(torso, "Trim", cloth(lk.trim));
}

// The helmet in the riding pose's upright frame: a shell, a dark visor in front, a chin
// guard below it and, off-road, a peak over the visor.
void helmetLooks(Transform& head, float pitchDeg, const RiderLook& lk) {
    GameObject& upright = createObject("Helmet", &head);
    upright.layer = head.gameObject().layer;
    upright.transform().setLocalEulerAngles({0.0f, 0.0f, -pitchDeg});
    Transform& u = upright.transform();
    kit::MeshKit shell, visor, guard;
    shell.add(PrimitiveType::Sphere, {0.0f, 0.01f, 0.0f}, {0.27f, 0.26f, 0.25f});
    shell.add(PrimitiveType::Sphere, {-0.03f, -0.04f, 0.0f}, {0.24f, 0.2f, 0.23f});
    if (lk.peak) shell.add(PrimitiveType::Box, {0.12f, 0.09f, 0.0f}, {0.16f, 0.025f, 0.17f}, {0, 0, -12});
    visor.add(PrimitiveType::Sphere, {0.075f, 0.015f, 0.0f}, {0.14f, 0.1f, 0.2f});
    guard.limb({0.08f, -0.08f, -0.08f}, {0.08f, -0.08f, 0.08f}, 0.045f, 0.045f, 8);
    guard.add(PrimitiveType::Box, {0.12f, -0.075f, 0.0f}, {0.05f, 0.06f, 0.12f}, {0, 0, 20});
    Material paint = Material::lit(lk.helmet);
    paint.smoothness = 0.8f;
    shell.place(u, "Look", paint);
    Material glass = Material::lit({0.06f, 0.07f, 0.1f, 1.0f});
    glass.smoothness = 0.95f;
    visor.place(u, "Visor", glass);
    guard.place(u, "ChinGuard", paint.color == lk.trim ? Material::lit(lk.gear) : Material::lit(lk.trim));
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
    {
        kit::MeshKit seatBones; // the pelvis as a rounded block across the seat
        seatBones.limb({0, 0, -0.12f}, {0, 0, 0.12f}, 0.1f, 0.1f);
        seatBones.place(hips.transform(), "Look", cloth(lk.suit));
    }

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
    torsoLooks(torso.transform(), lk);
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
    helmetLooks(head.transform(), tb.pitchDeg, lk);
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
                  shoulder + glm::vec2(-0.3f, -1.0f), kUpperArm, kForearm, za, 0.1f, 0.075f, lk, forearm,
                  true);
        limbChain(rt, *r.hips, name, "Thigh", "Shin", hipJoint, m.peg, hipJoint + glm::vec2(1.0f, 0.5f),
                  kThigh, kShin, zl, 0.15f, 0.075f, lk, shin, false);
    }
    return r;
}

} // namespace prefab
