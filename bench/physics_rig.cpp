// A bike-like rig (frame, two forks, two wheels on hinges) and a 10-body ragdoll on a ground
// of 200 boxes, 60 simulated seconds at 50 Hz. Reports simulated seconds per wall-clock
// second and microseconds per physics step.
#include "engine/backend/backend.h"
#include "engine/core/engine.h"
#include "engine/core/layers.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

#include <benchmark/benchmark.h>
#include <chrono>

using namespace engine;

namespace {

// Builds a jointed bike and a ragdoll on flat ground, drives the bike with a fixed throttle
// pattern and times how fast the engine steps the scene. build() makes the moving parts through
// body(), links them through join() and hands back the three bodies the timed loop pushes.
// createObject() takes no engine, so the Engine is created before build() runs, and the returned
// pointers are used only while it lives. kPlanar leaves a part free to move in X and Y and to turn
// about Z.
constexpr unsigned kPlanar = RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotationX |
                             RigidbodyConstraints::FreezeRotationY;

// pos is relative to root, so the root's placement shifts the whole rig: a wheel at 0.35 under the
// bike root at 0.02 has its centre at y = 0.37.
Rigidbody& body(GameObject& root, const char* name, glm::vec3 pos, float mass, unsigned constraints) {
    auto& go = createObject(name, &root.transform());
    go.transform().setLocalPosition(pos);
    auto& rb = go.addComponent<Rigidbody>();
    rb.setMass(mass);
    rb.setConstraints(constraints);
    return rb;
}

// The joint component sits on the first body and points at the second. Z is the one axis kPlanar
// leaves free to turn; a caller that needs another overwrites it on the returned reference, as the
// ragdoll does.
template <class J> J& join(Rigidbody& on, Rigidbody& to, glm::vec3 anchor) {
    auto& j = on.gameObject().template addComponent<J>();
    j.connectedBody = &to;
    j.anchor = anchor;
    j.axis = {0, 0, 1};
    return j;
}

struct Scene {
    Rigidbody* rearWheel;
    Rigidbody* frontWheel;
    Rigidbody* frame;
};

Scene build() {
    // Boxes 10 wide stand 10 apart, so they meet without gaps from x = -25 to 1975, with their top
    // at y = 0.
    for (int i = 0; i < 200; ++i) {
        auto& g = createObject("Ground");
        g.transform().setPosition({float(i) * 10.0f - 20.0f, -0.5f, 0});
        g.addComponent<BoxCollider>().setSize({10, 1, 4});
        g.tag = "Ground";
    }
    auto& bike = createObject("Bike");
    bike.transform().setPosition({0, 0.02f, 0});
    Rigidbody& frame = body(bike, "body", {-0.28f, 0.62f, 0}, 2.6f, kPlanar);
    frame.gameObject().addComponent<BoxCollider>().setSize({0.84f, 0.18f, 0.24f});
    // A uniform box of this mass and size would have about 0.16 about Z (2.6 / 12 * (0.84² +
    // 0.18²)), so a value of 1 makes the frame much slower to pitch.
    frame.setInertiaTensor({1, 1, 1});
    frame.setAngularDrag(0.98f);
    Rigidbody& rearFork = body(bike, "rearFork", {-0.44f, 0.42f, 0}, 0.4f, kPlanar);
    rearFork.gameObject().addComponent<BoxCollider>().setSize({0.45f, 0.06f, 0.06f});
    Rigidbody& frontFork = body(bike, "frontFork", {0.5f, 0.58f, 0}, 0.35f, kPlanar);
    frontFork.gameObject().addComponent<BoxCollider>().setSize({0.06f, 0.5f, 0.06f});
    Rigidbody& rear = body(bike, "rearWheel", {-0.65f, 0.35f, 0}, 0.9f, kPlanar);
    Rigidbody& front = body(bike, "frontWheel", {0.65f, 0.35f, 0}, 0.7f, kPlanar);
    for (Rigidbody* w : {&rear, &front}) {
        w->gameObject().addComponent<SphereCollider>().setRadius(0.35f);
        w->gameObject().getComponent<Collider>()->setFriction(0.9f);
        w->setAngularDrag(0);
        // Read as radians per second, 30 * 0.35 caps rolling at 10.5 m/s, or 630 m in 60 s, so the
        // ground outlasts the run.
        w->setMaxAngularVelocity(30);
    }
    join<HingeJoint>(rear, rearFork, {0, 0, 0});
    join<HingeJoint>(front, frontFork, {0, 0, 0});
    auto& swing = join<HingeJoint>(rearFork, frame, {0.21f, 0.08f, 0});
    swing.useLimits = true;
    // The rear fork may swing a little either way from its starting pose, while the front fork is
    // fixed to the frame.
    swing.limits = {-10, 10};
    join<FixedJoint>(frontFork, frame, {0, 0.25f, 0});
    // What the bike's controller does at start: wheels never touch the frame, bike parts
    // never touch each other or the rider.
    const int bikeLayer = Layers::nameToLayer("Motorcycle"), riderLayer = Layers::nameToLayer("Ragdoll");
    for (Rigidbody* rb : {&frame, &rearFork, &frontFork, &rear, &front})
        rb->gameObject().layer = bikeLayer;
    for (Rigidbody* w : {&rear, &front})
        Physics::ignoreCollision(*w->gameObject().getComponent<Collider>(),
                                 *frame.gameObject().getComponent<Collider>());
    Physics::ignoreLayerCollision(bikeLayer, bikeLayer);
    Physics::ignoreLayerCollision(bikeLayer, riderLayer);

    // The ragdoll stands a little ahead and falls over onto the ground.
    auto& rider = createObject("Ragdoll");
    rider.transform().setPosition({6, 0, 0});
    const unsigned free = RigidbodyConstraints::None;
    struct Limb {
        const char* name;
        glm::vec3 pos, size;
        float mass;
        int parent;
    };
    // A parent must come before its children, because the loop below dereferences made[parent],
    // which is still null for a later entry. -1 marks the root, which gets no joint.
    const Limb limbs[10] = {
        {"hips", {0, 1.0f, 0}, {0.3f, 0.2f, 0.3f}, 0.9f, -1},
        {"torso", {0, 1.35f, 0}, {0.3f, 0.5f, 0.25f}, 1.0f, 0},
        {"armL", {0, 1.45f, 0.22f}, {0.1f, 0.34f, 0.1f}, 0.2f, 1},
        {"armR", {0, 1.45f, -0.22f}, {0.1f, 0.34f, 0.1f}, 0.2f, 1},
        {"foreL", {0, 1.12f, 0.22f}, {0.08f, 0.34f, 0.08f}, 0.15f, 2},
        {"foreR", {0, 1.12f, -0.22f}, {0.08f, 0.34f, 0.08f}, 0.15f, 3},
        {"thighL", {0, 0.7f, 0.1f}, {0.12f, 0.42f, 0.12f}, 0.3f, 0},
        {"thighR", {0, 0.7f, -0.1f}, {0.12f, 0.42f, 0.12f}, 0.3f, 0},
        {"shinL", {0, 0.26f, 0.1f}, {0.1f, 0.44f, 0.1f}, 0.15f, 6},
        {"shinR", {0, 0.26f, -0.1f}, {0.1f, 0.44f, 0.1f}, 0.15f, 7},
    };
    Rigidbody* made[10] = {};
    for (int i = 0; i < 10; ++i) {
        made[i] = &body(rider, limbs[i].name, limbs[i].pos, limbs[i].mass, free);
        made[i]->gameObject().layer = riderLayer;
        made[i]->gameObject().addComponent<BoxCollider>().setSize(limbs[i].size);
        if (limbs[i].parent >= 0) {
            // The anchor is half the limb's height above its centre: for a thigh, 0.7 + 0.21 =
            // 0.91, inside the hips box.
            auto& j = join<CharacterJoint>(*made[i], *made[limbs[i].parent], {0, limbs[i].size.y * 0.5f, 0});
            j.axis = {0, 1, 0};
            j.swingAxis = {1, 0, 0};
        }
    }
    made[1]->addTorque({0, 0, -2}, ForceMode::Impulse);
    return {&rear, &front, &frame};
}

void BM_PhysicsRig(benchmark::State& state) {
    double stepsDone = 0.0, wallSeconds = 0.0, distance = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto e = std::make_unique<Engine>(std::make_unique<HeadlessBackend>(0.02));
        Scene s = build();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        // 3000 frames of 0.02 s make the 60 simulated seconds.
        for (int step = 0; step < 3000; ++step) {
            // Throttle like the bike's controller: a torque impulse on both wheels each step,
            // with a lean back now and then.
            s.rearWheel->addTorque({0, 0, -30.0f * 1.0f * 0.02f}, ForceMode::Impulse);
            s.frontWheel->addTorque({0, 0, -30.0f * 1.0f * 0.02f}, ForceMode::Impulse);
            // The push covers the first 20 steps of every 200, so 0.4 s in each 4 s, and its sign
            // is opposite to the wheels' torque.
            if (step % 200 < 20) s.frame->addTorque({0, 0, 0.68f}, ForceMode::Impulse);
            e->frame();
        }
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        stepsDone += 3000;
        // Read before the engine is destroyed, since s.frame points into its scene.
        distance = s.frame->transform().position().x;
        state.PauseTiming();
        e.reset();
        state.ResumeTiming();
    }
    state.counters["sim_s_per_wall_s"] = stepsDone * 0.02 / wallSeconds;
    state.counters["us_per_step"] = wallSeconds / stepsDone * 1e6;
    state.counters["rig_x_m"] = distance; // how far the rig rode: the scene did move
}

} // namespace

BENCHMARK(BM_PhysicsRig)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(false);
BENCHMARK_MAIN();
