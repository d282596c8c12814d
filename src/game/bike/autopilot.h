#pragma once
// A closed-loop rider for headless runs and content tests. It reads the player's bike as a
// rider would see it (pitch, pitch rate, wheels on the ground, the ground ahead found by ray
// casts) and drives the same virtual axes the keyboard does, through Input. It never
// touches the controller.
#include "engine/core/engine.h"

#include <glm/glm.hpp>
#include <optional>

class Motorcycle_Controller;

class Autopilot : public engine::Subsystem {
public:
    // Input source name the autopilot writes its axes under.
    static constexpr const char* kSource = "autopilot";

    explicit Autopilot(bool stunts = false) : stunts_(stunts) {}

    void frameBegin() override;
    void shutdown() override;

    // What the autopilot decided in the last frame (tests and the report read it).
    struct Decision {
        float throttle = 0.0f;
        float lean = 0.0f; // Horizontal: -1 back, +1 forward
        bool airborne = false;
        float pitch = 0.0f;       // degrees, nose up positive
        float targetPitch = 0.0f; // degrees
    };
    const Decision& last() const { return last_; }

    // Off, it lets go of the bike (a script rides it by hand meanwhile, "autopilot off").
    void setEnabled(bool on) { enabled_ = on; }
    bool enabled() const { return enabled_; }

    // Ground height under x, found by a ray cast straight down; nothing over a gap.
    static std::optional<glm::vec2> groundBelow(glm::vec3 from, float maxDrop);

private:
    void drive(Motorcycle_Controller& bike);
    void apply(float throttle, float lean);
    Decision last_;
    bool enabled_ = true;
    // Stunts: a backflip whenever the flight is long enough to land it.
    bool stunts_ = false;
    bool flipping_ = false;
    bool flippedThisJump_ = false;
    float rotated_ = 0.0f; // degrees turned since the flip began
};
