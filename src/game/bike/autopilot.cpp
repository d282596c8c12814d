#include "game/bike/autopilot.h"

#include "engine/core/launch.h"
#include "engine/core/layers.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/script/scenario.h"
#include "game/bike/body_trigger.h"
#include "game/bike/motorcycle_controller.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

constexpr float kWheelRadius = 0.35f;
constexpr float kGravity = 9.81f;
// Height of the frame's centre above the ground when both wheels touch it.
constexpr float kRideHeight = 0.62f;
constexpr float kHalfWheelbase = 0.65f;

unsigned groundMask() {
    unsigned mask = Physics::defaultRaycastLayers();
    for (const char* own : {"Motorcycle", "Ragdoll"})
        mask &= ~Layers::mask(own);
    return mask;
}

float signedDegrees(float deg) {
    return deg > 180.0f ? deg - 360.0f : deg;
}

float slopeBetween(const std::optional<glm::vec2>& a, const std::optional<glm::vec2>& b, float fallback) {
    if (!a || !b || std::fabs(b->x - a->x) < 1e-3f) return fallback;
    return glm::degrees(std::atan2(b->y - a->y, b->x - a->x));
}

} // namespace

std::optional<glm::vec2> Autopilot::groundBelow(glm::vec3 from, float maxDrop) {
    RaycastHit hit;
    if (!Physics::raycast(from, {0, -1, 0}, maxDrop, hit, groundMask())) return std::nullopt;
    return glm::vec2(hit.point.x, hit.point.y);
}

void Autopilot::apply(float throttle, float lean) {
    Input::setAxisSource("Vertical", kSource, throttle);
    Input::setAxisSource("Horizontal", kSource, lean);
}

void Autopilot::shutdown() {
    Input::clearAxisSources(kSource);
}

void Autopilot::frameBegin() {
    Motorcycle_Controller* bike = Motorcycle_Controller::Instance.get();
    if (!enabled_ || !bike || !bike->body || !bike->rearWheel || !bike->frontWheel ||
        !Motorcycle_Controller::isControllable || BodyTrigger::finish) {
        apply(0.0f, 0.0f);
        last_ = {};
        return;
    }
    drive(*bike);
}

void Autopilot::drive(Motorcycle_Controller& bike) {
    Rigidbody& body = *bike.body;
    const glm::vec3 rear = bike.rearWheel->transform().position();
    const glm::vec3 front = bike.frontWheel->transform().position();
    const float pitch = signedDegrees(body.transform().eulerAngles().z);
    const float rate = glm::degrees(body.angularVelocity().z);

    const float contact = kWheelRadius + 0.12f;
    const bool rearDown = groundBelow(rear, contact).has_value();
    const bool frontDown = groundBelow(front, contact).has_value();
    const bool airborne = !rearDown && !frontDown;
    // With stunts, a flip may start as the front wheel leaves a kicker's lip: leaning back
    // while the rear wheel still pushes gets the spin going, where a lean begun in the air
    // first has to stop the nose-down turn the lip gives, and a short jump ran out of time.
    const bool leavingKicker =
        stunts_ && rearDown && !frontDown && pitch > 10.0f && !groundBelow(front, 1.5f).has_value();

    float target = 0.0f;
    if (!airborne && !leavingKicker) {
        // Ride parallel to the surface under the wheels.
        const auto gr = groundBelow(rear + glm::vec3(0, 1.0f, 0), 3.0f);
        const auto gf = groundBelow(front + glm::vec3(0, 1.0f, 0), 3.0f);
        target = slopeBetween(gr, gf, pitch);
        flipping_ = false;
        flippedThisJump_ = false;
    } else {
        // Where will the frame come down? Follow the flight path until it meets the ground
        // and match the slope there, nose a touch high so the rear wheel lands first.
        const glm::vec3 p = body.transform().position();
        const glm::vec3 v = body.velocity();
        target = pitch;
        float landingIn = 0.0f;
        for (float t = 0.05f; t < 4.0f; t += 0.05f) {
            const glm::vec3 at = p + v * t + glm::vec3(0, -0.5f * kGravity * t * t, 0);
            const auto g = groundBelow(at + glm::vec3(0, 2.0f, 0), 40.0f);
            if (!g || at.y - g->y > kRideHeight) continue;
            const auto a = groundBelow(glm::vec3(at.x - kHalfWheelbase, at.y + 2.0f, 0), 40.0f);
            const auto b = groundBelow(glm::vec3(at.x + kHalfWheelbase, at.y + 2.0f, 0), 40.0f);
            target = slopeBetween(a, b, 0.0f) + 4.0f;
            landingIn = t;
            break;
        }
        // A backflip takes about a second of held lean back; start one only with time to
        // stop the spin before the wheels meet the ground.
        if (stunts_ && !flipping_ && !flippedThisJump_ && landingIn > 1.15f) {
            flipping_ = true;
            rotated_ = 0.0f;
        }
    }
    if (flipping_) {
        rotated_ += rate * Time::deltaTime();
        if (rotated_ < 320.0f) {
            apply(1.0f, -1.0f);
            last_ = {1.0f, -1.0f, airborne, pitch, pitch + 360.0f - rotated_};
            return;
        }
        flipping_ = false;
        flippedThisJump_ = true;
    }

    // A damped push toward the wanted pitch; lean is on or off, so keep a dead band.
    const float damping = airborne ? 0.12f : 0.08f;
    const float u = (target - pitch) - damping * rate;
    const float band = airborne ? 5.0f : 10.0f;
    float lean = 0.0f;
    if (u > band)
        lean = -1.0f; // nose up: lean back
    else if (u < -band)
        lean = 1.0f;

    apply(1.0f, lean);
    last_ = {1.0f, lean, airborne, pitch, target};
}

namespace {

OptionRegistration g_option{
    {"--autopilot", "", "ride the player's bike with the built-in autopilot", nullptr}};
OptionRegistration g_stunts{
    {"--autopilot-stunts", "", "with --autopilot: a backflip on every jump long enough for one", nullptr}};

// autopilot off / autopilot on: a script takes the bike over for a while (a crash on
// purpose) and hands it back.
struct Commands {
    Commands() {
        ScenarioRunner::registerCommand(
            "autopilot", [](ScenarioRunner&, const ScenarioCommand& c, std::string& why) {
                if (c.words.size() != 2 || (c.words[1] != "on" && c.words[1] != "off")) {
                    why = "expected autopilot on or autopilot off, found " + c.text;
                    return StepResult::Fail;
                }
                Autopilot* pilot = Engine::current().subsystem<Autopilot>();
                if (!pilot) {
                    why = "expected the autopilot (--autopilot), found none in this run";
                    return StepResult::Fail;
                }
                pilot->setEnabled(c.words[1] == "on");
                return StepResult::Done;
            });
    }
} g_commands;

StartupRegistration g_startup{{"autopilot", 50, [](Engine& engine, const LaunchOptions& options) {
                                   if (options.has("--autopilot"))
                                       engine.addSubsystem(
                                           std::make_unique<Autopilot>(options.has("--autopilot-stunts")));
                                   return true;
                               }}};

} // namespace
