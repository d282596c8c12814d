#pragma once
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

// Circles its own object around the shown bike.
class Garage : public engine::Cloneable<Garage> {
public:
    engine::Ref<engine::Transform> playerCar;
    // The turntable turns by time: half a degree per frame at 60 frames per second.
    static constexpr float kDegreesPerSecond = 30.0f;
    void onStart() override;
    void onUpdate() override;
};
