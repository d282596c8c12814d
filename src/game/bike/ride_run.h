#pragma once
// The ride's class-wide state in one place: each bike controller class's flags and current
// instance, the body trigger's finish flag, the last checkpoint and the garage marker. The
// classes keep their own names for these (Motorcycle_Controller::crash, BodyTrigger::finish,
// Checkpoint::lastPoint, ...) as references into this object.
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

class Motorcycle_Controller;
class Motorcycle_Controller2;
class BikePos;

struct ControllerFlags {
    bool crash = false;
    bool crashed = false;
    bool isControllable = true;
    int score = 0;
};

struct RideRun {
    ControllerFlags controller;  // Motorcycle_Controller's
    ControllerFlags controller2; // Motorcycle_Controller2's
    engine::Ref<Motorcycle_Controller> controllerInstance;
    engine::Ref<Motorcycle_Controller2> controller2Instance;
    bool finish = false;                             // BodyTrigger; the level manager consumes it
    bool finishReached = false;                      // stays up for the rest of the ride
    engine::Ref<engine::GameObject> lastPoint, moto; // Checkpoint
    int scoreAtLastPoint = 0;
    engine::Ref<BikePos> bikePos;

    // Back to the values of a fresh run.
    void reset() { *this = RideRun{}; }
};

namespace run {
inline RideRun ride;
} // namespace run
