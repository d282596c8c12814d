#pragma once
// The trigger volume around the rider's torso and head. Whatever it touches decides how the
// ride ends: a finish volume stops the bike, an opponent is stopped, a few harmless volumes
// are ignored, and anything else is a crash.
#include "game/bike/motorcycle_controller.h"
#include "game/bike/ride_run.h"

class BodyTrigger : public engine::Cloneable<BodyTrigger> {
public:
    static inline bool& finish = run::ride.finish;
    glm::vec4 winTextColor{0.0f, 1.0f, 0.0f, 1.0f};
    glm::vec4 crashTextColor{1.0f, 0.0f, 0.0f, 1.0f};
    engine::Ref<engine::GameObject> OppoBikesBody;
    engine::Ref<Motorcycle_Controller> controller;

    void onStart() override;
    void onTriggerEnter(engine::Collider& other) override;
    // Stops both wheels of the own bike dead (the finish).
    void StopBike();
};
