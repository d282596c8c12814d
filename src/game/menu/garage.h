#pragma once
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

// Circles its own object around the shown bike, half a degree every frame.
class Garage : public engine::Cloneable<Garage> {
public:
    engine::Ref<engine::Transform> playerCar;
    static constexpr float kDegreesPerFrame = 0.5f;
    void onStart() override;
    void onUpdate() override;
};
