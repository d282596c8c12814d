/*
 * Rides a bike through scripted manoeuvres and turns what happens into FeelFigures. The Lab
 * constructor loads the track, resets the ride state and spawns the tuned bike. A check then sets
 * the axes, steps frames through runUntil and reads speed, pitch and wheel clearance. Axis values
 * hold until the next setAxes, and the Lab destructor clears them because Input is shared between
 * labs.
 */
#include "support/ride_lab.h"

#include "content/prefabs/bikes.h"
#include "content/prefabs/track_builder.h"
#include "engine/backend/backend.h"
#include "engine/core/layers.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "game/bike/motorcycle_controller.h"
#include "game/bike/ride_run.h"

#include <cmath>

using namespace engine;

namespace ridelab {
namespace {

constexpr const char* kSource = "ridelab";

// Leaves out the bike's and the rider's layers, so a ray cast down from a wheel can't hit the bike
// itself.
unsigned groundMask() {
    return Physics::defaultRaycastLayers() & ~Layers::mask("Motorcycle") & ~Layers::mask("Ragdoll");
}

// The ray starts at the wheel's centre, hence the radius taken off. A missing wheel, or no ground
// within 50 m, gives 1e6, which reads as high in the air and never as contact.
float clearance(const Rigidbody* wheel) {
    if (!wheel) return 1e6f;
    RaycastHit hit;
    if (!Physics::raycast(wheel->transform().position(), {0, -1, 0}, 50.0f, hit, groundMask())) return 1e6f;
    return hit.distance - prefab::kWheelRadius;
}

// Where the lip is: with the base at 90, 3 m high at 30 degrees, 90 + 3 / 0.577 is about 95.2.
float kickerTopX(const TrackLayout& t) {
    return t.kickerX + t.kickerHeight / std::tan(glm::radians(t.kickerDeg));
}

} // namespace

Lab::Lab(Engine& engine, Tuning tuning, TrackLayout track, int bikeIndex, glm::vec3 spawn,
         float spawnPitchDeg)
    : engine_(engine), tuning_(tuning) {
    SceneDefinition def;
    def.name = "RideLab";
    def.build = [track](Scene&, const ScenePrepared&) {
        GameObject& root = createObject("Track");
        track::Looks looks; // a lab track is ridden, never looked at
        track::flat(root.transform(), -20.0f, 600.0f, 0.0f, 2.0f, looks);
        if (track.kicker)
            track::slope(root.transform(), {track.kickerX, 0.0f}, {kickerTopX(track), track.kickerHeight},
                         0.0f, looks);
    };
    engine_.loadSceneNow(def);
    // A lab ride starts the way a level's does: nothing finished or crashed yet.
    run::ride.reset();
    bike_ = &instantiate(prefab::bikeTemplate(bikeIndex), spawn,
                         glm::angleAxis(glm::radians(spawnPitchDeg), glm::vec3(0, 0, 1)));
    auto* c = bike_->getComponent<Motorcycle_Controller>();
    c->speed = tuning.speed;
    c->acceleration = tuning.acceleration;
    c->inAirRotationSpeed = tuning.inAirRotation;
    c->wheelieStrength = tuning.wheelie;
}

Lab::~Lab() {
    Input::clearAxisSources(kSource);
}

Motorcycle_Controller& Lab::bike() const {
    return *bike_->getComponent<Motorcycle_Controller>();
}

void Lab::setAxes(float vertical, float horizontal) {
    Input::setAxisSource("Vertical", kSource, vertical);
    Input::setAxisSource("Horizontal", kSource, horizontal);
}

void Lab::frame() {
    engine_.frame();
    // Adds one for each frame that ends with flipDone set. The bike is tested first because it may
    // be gone after the frame.
    if (bike_ && bike().flipDone) ++flips_;
}

double Lab::time() const {
    return engine_.time().time;
}

float Lab::speed() const {
    return bike().body->velocity().x;
}

// Folds angles above 180 to negative ones: 350 becomes -10, a nose slightly down.
float Lab::pitchDeg() const {
    const float z = bike().body->transform().eulerAngles().z;
    return z > 180.0f ? z - 360.0f : z;
}

glm::vec3 Lab::framePosition() const {
    return bike().body->transform().position();
}
float Lab::rearClearance() const {
    return clearance(bike().rearWheel.get());
}
float Lab::frontClearance() const {
    return clearance(bike().frontWheel.get());
}
bool Lab::crashed() const {
    return Motorcycle_Controller::crash || Motorcycle_Controller::crashed;
}

// The ride goes on for the full 6 s after the target is reached, so that maxPitch covers all of
// it. With speed 30 the top speed is 10.5 and the target 9.45.
double timeTo90(Engine& e, Tuning t, float* maxPitch) {
    Lab lab(e, t, {}, t.bike);
    lab.setAxes(1.0f, 0.0f);
    double reached = -1.0;
    float worst = 0.0f;
    const double t0 = lab.time();
    while (lab.time() - t0 < 6.0) {
        lab.frame();
        worst = std::max(worst, std::fabs(lab.pitchDeg()));
        if (reached < 0 && lab.speed() >= 0.9f * lab.topSpeed()) reached = lab.time() - t0;
    }
    if (maxPitch) *maxPitch = worst;
    return reached;
}

void wheelie(Engine& e, Tuning t, FeelFigures& out) {
    Lab lab(e, t, {}, t.bike);
    lab.setAxes(1.0f, 0.0f);
    // The result is not checked: after 8 s the lean starts at whatever speed the bike has.
    lab.runUntil(8.0, [&] { return lab.speed() >= 0.9f * lab.topSpeed(); });
    lab.setAxes(1.0f, -1.0f);
    out.wheelieLift = lab.runUntil(2.0, [&] { return lab.frontClearance() > 0.05f; });
    lab.setAxes(1.0f, 1.0f);
    out.wheelieDown = lab.runUntil(2.0, [&] { return lab.frontClearance() < 0.02f; });
}

void kicker(Engine& e, Tuning t, bool holdBack, FeelFigures& out) {
    TrackLayout layout;
    layout.kicker = true;
    layout.kickerX = 90.0f;
    Lab lab(e, t, layout, t.bike);
    lab.setAxes(1.0f, 0.0f);
    const float top = kickerTopX(layout);
    // The rider pulls back as the front wheel leaves the lip; times count from the moment
    // the rear wheel leaves it.
    if (lab.runUntil(20.0, [&] { return lab.bike().frontWheel->transform().position().x > top; }) < 0) return;
    lab.setAxes(holdBack ? 1.0f : 0.0f, holdBack ? -1.0f : 0.0f);
    const int flipsBefore = lab.flipsCounted();
    if (lab.runUntil(2.0, [&] { return lab.framePosition().x > top && lab.rearClearance() > 0.15f; }) < 0)
        return;
    out.takeOffSpeed = glm::length(lab.bike().body->velocity());
    const double t0 = lab.time();
    const double landed = lab.runUntil(6.0, [&] {
        // Once the flip counts the rider stops the spin with a push forward, as a player
        // would, and lands it.
        if (holdBack && out.flipCountedAt < 0 && lab.flipsCounted() > flipsBefore)
            out.flipCountedAt = lab.time() - t0;
        if (out.flipCountedAt >= 0) {
            // Steers by pitch plus where the spin is taking it. At pitch -20 and 200 degrees/s
            // nose up, u is 20 - 24 = -4, inside the dead band, so no lean. At pitch 10 with the
            // same spin, u is -34 and the rider leans forward.
            const float u = -lab.pitchDeg() - 0.12f * glm::degrees(lab.bike().body->angularVelocity().z);
            lab.setAxes(1.0f, u > 5.0f ? -1.0f : (u < -5.0f ? 1.0f : 0.0f));
        }
        return std::min(lab.rearClearance(), lab.frontClearance()) < 0.03f;
    });
    if (holdBack)
        out.flipLandedAt = landed;
    else
        out.airTime = landed;
    // Let go and ride on.
    lab.setAxes(1.0f, 0.0f);
    lab.run(3.0);
    // A ride with no landing within 6 s has a negative landed and fails here. Pitch is folded, so
    // a bike that has turned right round still reads near 0.
    const bool ridesOn =
        landed > 0 && !lab.crashed() && lab.speed() > 2.0f && std::fabs(lab.pitchDeg()) < 30.0f;
    if (holdBack) {
        out.flipsHoldingBack = lab.flipsCounted() - flipsBefore;
        out.flipRidesOn = ridesOn;
    } else {
        out.noInputRidesOn = ridesOn;
    }
}

void brake(Engine& e, Tuning t, FeelFigures& out) {
    Lab lab(e, t, {}, t.bike);
    lab.setAxes(1.0f, 0.0f);
    lab.runUntil(8.0, [&] { return lab.speed() >= 0.9f * lab.topSpeed(); });
    const float x0 = lab.framePosition().x;
    lab.setAxes(-1.0f, 0.0f);
    lab.run(0.1);
    // Read a tenth of a second into braking, while the bike should still be rolling, since a
    // stopped bike's wheel is still too.
    out.brakeLocksWheel = std::fabs(lab.bike().rearWheel->angularVelocity().z) < 0.05f;
    const double stop = lab.runUntil(20.0, [&] { return std::fabs(lab.speed()) < 0.3f; });
    // Adds back the 0.1 s ridden before the wait began: a wait of 2.4 s gives 2.5. A bike that
    // never stops stays at -1.
    out.brakeStopTime = stop < 0 ? -1.0 : stop + 0.1;
    out.brakeDistance = lab.framePosition().x - x0;
}

// Each drop has its own scope, so the first lab is destroyed before the second loads its scene and
// resets the ride.
void drops(Engine& e, Tuning t, FeelFigures& out) {
    {
        Lab lab(e, t, {}, t.bike, {0.0f, 4.0f, 0.0f});
        lab.run(3.0);
        out.hardLandingCrash = lab.crashed();
    }
    {
        Lab lab(e, t, {}, t.bike, {0.0f, 2.6f, 0.0f}, 180.0f);
        lab.run(3.0);
        out.headFirstCrash = lab.crashed();
    }
}

FeelFigures measureAll(Tuning t) {
    FeelFigures f;
    auto fresh = [] { return std::make_unique<Engine>(std::make_unique<HeadlessBackend>(1.0 / 60.0)); };
    {
        auto e = fresh();
        f.timeTo90 = timeTo90(*e, t, &f.maxPitchThrottle);
    }
    {
        auto e = fresh();
        wheelie(*e, t, f);
    }
    {
        auto e = fresh();
        kicker(*e, t, false, f);
    }
    {
        auto e = fresh();
        // Fills the flip figures, where the run above filled the no-input ones. Both write
        // takeOffSpeed, so this run's value is kept if it takes off.
        kicker(*e, t, true, f);
    }
    {
        auto e = fresh();
        brake(*e, t, f);
    }
    {
        auto e = fresh();
        drops(*e, t, f);
    }
    return f;
}

} // namespace ridelab
