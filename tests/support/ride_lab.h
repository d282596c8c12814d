#pragma once
// Scripted test rides of the bike templates on small fixture tracks: the riding-feel checks
// that the tests assert with margins and the ride benchmark reports. Each check builds its
// own scene in the current engine, rides with the virtual axes and measures. A lab starts a
// fresh ride: the ride's run state (run::ride) is reset before its bike is made.
#include "engine/core/engine.h"

class Motorcycle_Controller;

namespace ridelab {

struct Tuning {
    float speed = 30.0f;
    float acceleration = 1.0f;
    int bike = 0;                // template index
    float inAirRotation = 15.0f; // the air spin and wheelie stats (fresh-save values)
    float wheelie = 30.0f;
};

// Flat ground from x = -20 to 600 (top at y = 0), and optionally a kicker whose base is at
// `kickerX`: `kickerHeight` high at `kickerDeg`.
struct TrackLayout {
    bool kicker = false;
    float kickerX = 60.0f;
    float kickerHeight = 3.0f;
    float kickerDeg = 30.0f;
};

class Lab {
public:
    Lab(engine::Engine& engine, Tuning tuning, TrackLayout track = {}, int bikeIndex = 0,
        glm::vec3 spawn = glm::vec3(0.0f, 0.02f, 0.0f), float spawnPitchDeg = 0.0f);
    ~Lab();

    // The lab's own bike (it must still exist).
    Motorcycle_Controller& bike() const;
    bool hasBike() const { return static_cast<bool>(bike_); }
    void setAxes(float vertical, float horizontal);
    void frame();
    // Runs frames until `until` returns true or `seconds` of game time passed; returns the
    // time it took, or a negative value when it never happened.
    template <class F> double runUntil(double seconds, F until) {
        const double t0 = time();
        while (time() - t0 < seconds) {
            frame();
            if (until()) return time() - t0;
        }
        return -1.0;
    }
    void run(double seconds) {
        runUntil(seconds, [] { return false; });
    }
    double time() const;

    float speed() const;    // frame's speed along x, m/s
    float pitchDeg() const; // frame's pitch, nose up positive, in (-180, 180]
    glm::vec3 framePosition() const;
    // Height of a wheel's bottom above the ground right under it (large over nothing).
    float rearClearance() const;
    float frontClearance() const;
    float topSpeed() const { return tuning_.speed * 0.35f; }
    int flipsCounted() const { return flips_; }
    bool crashed() const;

private:
    engine::Engine& engine_;
    Tuning tuning_;
    engine::Ref<engine::GameObject> bike_;
    int flips_ = 0;
};

// Figures of one tuning, as the benchmark reports them; negative times mean "never".
struct FeelFigures {
    double timeTo90 = -1;       // s, full throttle from rest on flat ground
    float maxPitchThrottle = 0; // degrees over 6 s of full throttle
    double wheelieLift = -1;    // s until the front wheel is 5 cm up, leaning back at top speed
    double wheelieDown = -1;    // s until it is back down, leaning forward
    float takeOffSpeed = 0;     // m/s off the 3 m kicker at top speed
    double airTime = -1;        // s, no input
    bool noInputRidesOn = false;
    double flipCountedAt = -1; // s after take-off, holding lean back
    double flipLandedAt = -1;  // s after take-off, first wheel contact
    int flipsHoldingBack = 0;
    bool flipRidesOn = false;
    double brakeStopTime = -1; // s from top speed to below 0.3 m/s
    float brakeDistance = 0;
    bool brakeLocksWheel = false;
    bool hardLandingCrash = true; // 4 m drop on the wheels
    bool headFirstCrash = false;  // dropped upside down
};

double timeTo90(engine::Engine& e, Tuning t, float* maxPitch = nullptr);
void wheelie(engine::Engine& e, Tuning t, FeelFigures& out);
void kicker(engine::Engine& e, Tuning t, bool holdBack, FeelFigures& out);
void brake(engine::Engine& e, Tuning t, FeelFigures& out);
void drops(engine::Engine& e, Tuning t, FeelFigures& out);
// Every check above, each in a fresh engine.
FeelFigures measureAll(Tuning t);

} // namespace ridelab
