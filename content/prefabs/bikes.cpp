/*
 * Builds the bike templates on request, and hands back the one already standing when its name is
 * found among the engine's templates. An index picks a row of kModels; buildBike assembles the
 * bodies from the frame outward, since each joint needs the body it hangs on, then adds the rider
 * and last the controller that points at them, and withTuning adds the garage's stats. Both
 * template functions take this path and differ in controller class, limb joint and name. Joint
 * anchors are written in bike coordinates but read as world positions, so the root has to stand at
 * the origin while it is built.
 */
#include "content/prefabs/bikes.h"

#include "game/progress/bike_status.h"

#include "content/prefabs/bike_looks.h"
#include "content/prefabs/part_builder.h"
#include "content/prefabs/rider.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/sound_bank.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "game/bike/body_trigger.h"
#include "game/bike/motorcycle_controller.h"

#include <algorithm>

using namespace engine;

namespace prefab {
namespace {

// How the three bikes differ: looks, and a little mass and grip.
struct BikeModel {
    // Also the template's name, so it is the key findTemplate looks for and must differ from row
    // to row.
    const char* name;
    BikeLook look;
    float frameMass;
    float grip;
    RiderLook rider;
};

// The row is the bike's index: kModels[2] is "Moto3", wears number 3 and gets bikeNumber 3. Too
// few rows for kBikeCount would leave a null name at the end.
const BikeModel kModels[kBikeCount] = {
    {"Moto1",
     {BikeLook::Style::Sport,
      {0.85f, 0.12f, 0.10f, 1},
      {0.95f, 0.95f, 0.95f, 1},
      {0.08f, 0.08f, 0.09f, 1},
      {0.32f, 0.33f, 0.36f, 1},
      1},
     2.6f,
     0.9f,
     {{0.12f, 0.12f, 0.16f, 1},
      {0.95f, 0.95f, 0.95f, 1},
      {0.85f, 0.12f, 0.10f, 1},
      {0.85f, 0.12f, 0.10f, 1},
      {0.08f, 0.08f, 0.09f, 1},
      false}},
    {"Moto2",
     {BikeLook::Style::Dirt,
      {0.10f, 0.35f, 0.85f, 1},
      {1.0f, 1.0f, 1.0f, 1},
      {0.12f, 0.12f, 0.14f, 1},
      {0.75f, 0.75f, 0.78f, 1},
      2},
     2.4f,
     0.95f,
     {{0.10f, 0.25f, 0.55f, 1},
      {1.0f, 0.85f, 0.1f, 1},
      {1.0f, 1.0f, 1.0f, 1},
      {0.10f, 0.35f, 0.85f, 1},
      {0.95f, 0.95f, 0.95f, 1},
      true}},
    {"Moto3",
     {BikeLook::Style::Heavy,
      {0.95f, 0.75f, 0.05f, 1},
      {0.08f, 0.08f, 0.08f, 1},
      {0.25f, 0.14f, 0.08f, 1},
      {0.15f, 0.15f, 0.16f, 1},
      3},
     2.9f,
     0.85f,
     {{0.2f, 0.2f, 0.2f, 1},
      {0.95f, 0.75f, 0.05f, 1},
      {0.1f, 0.1f, 0.1f, 1},
      {0.22f, 0.14f, 0.08f, 1},
      {0.12f, 0.08f, 0.05f, 1},
      false}},
};

// Bike-local layout (ground y = 0, x = 0 mid-wheelbase).
const glm::vec2 kFrameCenter{-0.28f, 0.62f};
const glm::vec2 kSwingPivot{-0.23f, 0.50f};
// The axles stand one wheel radius above the ground, so both tyres just touch y = 0 in the built
// pose.
const glm::vec2 kRearAxle{-kHalfWheelbase, kWheelRadius};
const glm::vec2 kSteeringHead{0.36f, 0.80f};
const glm::vec2 kFrontAxle{kHalfWheelbase, kWheelRadius};

// Leaves a part free to move in x and y and to turn about z.
constexpr unsigned kPlanar = RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotationX |
                             RigidbodyConstraints::FreezeRotationY;

Rigidbody& bikePart(Transform& root, const char* name, glm::vec3 at, float pitch, float mass,
                    unsigned constraints, float angularDrag) {
    GameObject& go = part(root, name, at, pitch, "Motorcycle", "Player");
    Rigidbody& rb = body(go, mass, angularDrag);
    rb.setConstraints(constraints);
    return rb;
}

// Controller and LimbJoint are the only differences between the two versions of a bike. Both
// controller classes must have every field assigned at the end, under the same names.
template <class Controller, class LimbJoint>
GameObject& buildBike(const BikeModel& m, const std::string& name) {
    GameObject& root = Engine::current().createTemplate(name);
    root.setLayerByName("Motorcycle");
    root.tag = "Player";
    Transform& rt = root.transform();

    // Frame: light, with a fixed pitch inertia and strong spin damping so flips can be landed.
    Rigidbody& frame = bikePart(rt, "body", glm::vec3(kFrameCenter, 0), 0.0f, m.frameMass, kPlanar, 0.98f);
    // With kPlanar freezing the turns about x and y, the z value of 1.0 is the one that matters in
    // riding.
    frame.setInertiaTensor({0.15f, 0.6f, 1.0f});
    box(frame.gameObject(), {0.84f, 0.18f, 0.24f}, 0.5f);
    frameLooks(frame.transform(), kFrameCenter, m.look);
    auto& engineSound = frame.gameObject().addComponent<AudioSource>();
    engineSound.clip = AudioClips::get("engine");
    engineSound.loop = true;
    engineSound.volume = 0.4f;
    // Hung on the frame, so it moves and pitches with the bike; it starts switched off.
    GameObject& closeCam = createObject("Camera", &frame.transform());
    closeCam.transform().setLocalPosition({2.4f, 0.5f, -3.2f});
    closeCam.transform().setLocalEulerAngles({5.0f, -35.0f, 0.0f});
    closeCam.addComponent<Camera>().depth = 1.0f;
    closeCam.setActive(false);

    // Swing arm on a sprung pivot, fork on a sprung slider.
    const Bar rf = bar(kSwingPivot, kRearAxle);
    Rigidbody& rearFork = bikePart(rt, "rearFork", rf.center, rf.pitchDeg, 0.4f, kPlanar, 0.05f);
    box(rearFork.gameObject(), {rf.length, 0.06f, 0.06f}, 0.5f);
    swingArmLooks(rearFork.transform(), kSwingPivot, kRearAxle, m.look);
    {
        // The spring is thought of as acting at the axle and turned into one about the pivot:
        // force times arm, for a travel of angle times arm, gives arm squared. Here arm is about
        // 0.446, so 1200 becomes about 239 and 50 about 9.9.
        const float arm = rf.length;
        auto& j =
            joint<ConfigurableJoint>(rearFork.gameObject(), frame, glm::vec3(kSwingPivot, 0), {0, 0, 1});
        // The arm's body is pitched about -160 degrees, so world up has to be brought into its own
        // frame first.
        j.secondaryAxis = rearFork.transform().inverseTransformDirection({0, 1, 0});
        j.angularXMotion = JointMotion::Limited; // about the pivot's z axis
        // At this arm length 13 degrees moves the axle by about 0.10 either way.
        j.angularLimitLow.x = -13.0f;
        j.angularLimitHigh.x = 13.0f;
        j.angularXDrive = {1200.0f * arm * arm, 50.0f * arm * arm};
    }

    const Bar ff = bar(kSteeringHead, kFrontAxle);
    Rigidbody& frontFork = bikePart(rt, "frontFork", ff.center, ff.pitchDeg, 0.35f, kPlanar, 0.05f);
    box(frontFork.gameObject(), {ff.length, 0.06f, 0.06f}, 0.5f);
    forkLooks(frontFork.transform(), kSteeringHead, kFrontAxle, m.look);
    {
        // Down the fork from head to axle, about (0.54, -0.84). As the joint's x axis it makes
        // xMotion, the limits and xDrive act along the slider, with 0.09 of travel each way.
        const glm::vec3 along = glm::normalize(glm::vec3(kFrontAxle - kSteeringHead, 0));
        auto& j = joint<ConfigurableJoint>(frontFork.gameObject(), frame, glm::vec3(kSteeringHead, 0), along);
        j.secondaryAxis =
            frontFork.transform().inverseTransformDirection(glm::cross(glm::vec3(0, 0, 1), along));
        j.xMotion = JointMotion::Limited;
        j.linearLimitLow.x = -0.09f;
        j.linearLimitHigh.x = 0.09f;
        j.xDrive = {800.0f, 35.0f};
    }

    Rigidbody* wheels[2];
    // These arrays go together by index, 0 for the rear and 1 for the front; the controller's
    // wheel fields below rely on the same order.
    const glm::vec2 axles[2] = {kRearAxle, kFrontAxle};
    const char* wheelNames[2] = {"rearWheel", "frontWheel"};
    Rigidbody* forks[2] = {&rearFork, &frontFork};
    for (int i = 0; i < 2; ++i) {
        // A wheel is frozen only in z; its hinge to a fork that is itself held in the plane keeps
        // it upright while it spins.
        wheels[i] = &bikePart(rt, wheelNames[i], glm::vec3(axles[i], 0), 0.0f, i == 0 ? 0.9f : 0.7f,
                              RigidbodyConstraints::FreezePositionZ, 0.0f);
        sphere(wheels[i]->gameObject(), kWheelRadius, m.grip);
        wheelLooks(wheels[i]->transform(), kWheelRadius, i == 1, m.look);
        joint<HingeJoint>(wheels[i]->gameObject(), *forks[i], glm::vec3(axles[i], 0), {0, 0, 1});
    }

    // Dust thrown back and up from the rear tyre.
    GameObject& dirtObject =
        part(rt, "Dirt", glm::vec3(kRearAxle.x, 0.05f, 0.0f), 50.0f, "Motorcycle", "Player");
    auto& dirt = dirtObject.addComponent<ParticleSystem>();
    dirt.playOnAwake = false;
    // In world space the dust stays where it was thrown instead of travelling with the bike.
    dirt.simulationSpace = SimulationSpace::World;
    dirt.startLifetime = {0.4f, 0.9f};
    dirt.startSpeed = {1.5f, 3.5f};
    dirt.startSize = {0.12f, 0.3f};
    dirt.startColor = {0.55f, 0.42f, 0.28f, 0.9f};
    dirt.startColor2 = {0.40f, 0.30f, 0.20f, 0.8f};
    dirt.endSize = 2.5f;
    dirt.gravityModifier = 0.4f;
    // At 40 a second and at most 0.9 s of life, about 36 particles live at once, well below the
    // cap of 120.
    dirt.rateOverTime = 40.0f;
    dirt.angle = 30.0f;
    dirt.maxParticles = 120;

    // The rider and the joints that hold it.
    const RiderMounts mounts;
    // The same mounts and half widths must reach both calls, so that hands and feet are held where
    // the limbs were posed.
    Rider rider = buildRider(rt, frame, mounts, m.rider);
    auto limbs = holdLimbs<LimbJoint>(rider, frame, mounts, kArmHalfWidth, kLegHalfWidth);

    auto& c = root.addComponent<Controller>();
    c.body = &frame;
    c.frontFork = &frontFork;
    c.rearFork = &rearFork;
    c.rearWheel = wheels[0];
    c.frontWheel = wheels[1];
    // The same start for all three bikes; what a later bike has extra is kept in its BikeStatus.
    c.speed = kFreshSpeed;
    c.acceleration = kFreshAcceleration;
    c.leftHand = limbs.leftHand;
    c.rightHand = limbs.rightHand;
    c.leftFoot = limbs.leftFoot;
    c.rightFoot = limbs.rightFoot;
    c.hips = rider.hipsJoint;
    // Both lean targets lie inside the travel buildRider gives the hips joint, x from -0.40 to
    // 0.32 and y from -0.15 to 0.25.
    c.leanBackwardTargetPosition = {-0.28f, -0.04f, 0.0f};
    c.leanForwardTargetPosition = {0.20f, 0.10f, 0.0f};
    c.leanSpeed = 4.0f;
    c.dirt = &dirt;
    c.audioSource = &engineSound;

    auto& trigger = rider.bodyTrigger->addComponent<BodyTrigger>();
    // Decided at compile time, so this assignment does not exist in the build with the other
    // controller.
    if constexpr (std::is_same_v<Controller, Motorcycle_Controller>) trigger.controller = &c;
    return root;
}

GameObject* findTemplate(const std::string& name) {
    for (GameObject* g : Engine::current().templates().roots())
        if (g->name == name && !g->markedForDestroy()) return g;
    return nullptr;
}

int clampIndex(int index) {
    // Falls back to the first bike, not the nearest: both -1 and 3 give 0.
    return index >= 0 && index < kBikeCount ? index : 0;
}

// The garage's tuning of each bike: its number in the save and its starting stats. The
// bought bikes start a little quicker than the first.
GameObject& withTuning(GameObject& bike, int index) {
    auto& status = bike.addComponent<BikeStatus>();
    status.bikeNumber = index + 1;
    status.defCostOfUpgrade = kFirstUpgradePrice;
    // Index 0 gives speed 30 and acceleration 1.0, index 2 gives 38 and 1.4. The current values
    // below start equal to these defaults.
    status.DefspeedOfBike = kFreshSpeed + 4.0f * float(index);
    status.DefaccelerationOfBike = kFreshAcceleration + 0.2f * float(index);
    status.speedOfBike = status.DefspeedOfBike;
    status.accelerationOfBike = status.DefaccelerationOfBike;
    return bike;
}

} // namespace

const char* bikeName(int index) {
    return kModels[clampIndex(index)].name;
}

GameObject& bikeTemplate(int index) {
    const BikeModel& m = kModels[clampIndex(index)];
    if (GameObject* g = findTemplate(m.name)) return *g;
    // The index is clamped again for the tuning; a raw 7 would give the first bike the number 8.
    return withTuning(buildBike<Motorcycle_Controller, HingeJoint>(m, m.name), clampIndex(index));
}

GameObject& bikeTemplate2(int index) {
    const BikeModel& m = kModels[clampIndex(index)];
    // The suffix keeps the two versions apart in findTemplate, "Moto1" and "Moto1b"; without it
    // the second call would return the first version.
    const std::string name = std::string(m.name) + "b";
    if (GameObject* g = findTemplate(name)) return *g;
    return withTuning(buildBike<Motorcycle_Controller2, CharacterJoint>(m, name), clampIndex(index));
}

} // namespace prefab
