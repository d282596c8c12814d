/*
 * Holds one process-wide set of controls that either Input or a playback fills. The first read in
 * a frame samples Input and later reads return that sample, until the next frame begins and marks
 * it stale. Fed controls take precedence over the sample and stay in force until they are replaced
 * or feeding stops.
 */
#include "game/replay/ride_controls.h"

#include "engine/core/engine.h"
#include "engine/input/input.h"

#include <cmath>

using engine::Input;

namespace replay {
namespace {

struct Sampled {
    bool valid = false; // sampled in this frame
    RideControls controls;
    bool fed = false;
    RideControls fedControls;
};

// A function-local static is built at first use, so it does not depend on the order in which other
// files' globals are set up.
Sampled& state() {
    static Sampled s;
    return s;
}

// Every engine's frame starts with fresh controls.
class ControlsFrame : public engine::Subsystem {
public:
    // Clears the sample but not the fed controls, which the player replaces itself.
    void frameBegin() override { state().valid = false; }
};

const engine::SubsystemRegistration g_controls{
    "ride controls", engine::SubsystemOrder::RideControls,
    [](engine::Engine&) { return std::make_unique<ControlsFrame>(); }};

bool landscape(engine::ScreenOrientation o) {
    return o == engine::ScreenOrientation::LandscapeLeft || o == engine::ScreenOrientation::LandscapeRight;
}

// The tilt that leans the bike on a phone held sideways.
constexpr float kTiltThreshold = 0.07f;

} // namespace

std::int8_t RideControls::quantise(float axis) {
    if (!(axis == axis)) return 0; // NaN
    // Clamping before scaling keeps the result in -127..127, so the cast cannot overflow: 1.5
    // becomes 127, and -0.5 gives -63.5, which lround takes away from zero to -64.
    const float c = axis < -1.0f ? -1.0f : axis > 1.0f ? 1.0f : axis;
    return std::int8_t(std::lround(c * 127.0f));
}

RideControls RideControls::sample() {
    RideControls c;
    c.h = quantise(Input::getAxisRaw("Horizontal"));
    c.v = quantise(Input::getAxisRaw("Vertical"));
    if (Input::getAxisRaw("Fire1") > 0.0f) c.buttons |= kFire;
    const auto& touches = Input::touches();
    const bool firstTouchIsZero = !touches.empty() && touches[0].fingerId == 0;
    if (Input::getActionDown("restart") || (touches.size() >= 2 && firstTouchIsZero)) c.buttons |= kRestart;
    // Two fingers with the first one 0 set this bit as well as kRestart; a single finger 0 sets
    // this one alone.
    if (Input::getActionDown("checkpoint") || firstTouchIsZero) c.buttons |= kCheckpoint;
    if (landscape(Input::orientation())) {
        const float x = Input::acceleration().x;
        // Strict comparisons leave a dead zone: from -0.07 to 0.07 neither tilt bit is set.
        if (x > kTiltThreshold) c.buttons |= kTiltLeft;
        if (x < -kTiltThreshold) c.buttons |= kTiltRight;
    }
    return c;
}

const RideControls& RideControls::current() {
    Sampled& s = state();
    if (s.fed) return s.fedControls;
    if (!s.valid) {
        s.valid = true;
        s.controls = sample();
    }
    return s.controls;
}

void RideControls::feed(const RideControls& c) {
    state().fed = true;
    state().fedControls = c;
}

void RideControls::stopFeeding() {
    state().fed = false;
    // Also drops any sample taken before feeding began, so the next read asks Input again.
    state().valid = false;
}

bool RideControls::feeding() {
    return state().fed;
}

} // namespace replay
