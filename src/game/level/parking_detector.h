#pragma once
// The parking bar: fills every frame while it is active and empties when something leaves
// its volume before the bar is full. It hides once the bike is no longer ridden.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/physics/collider.h"
#include "engine/ui/text.h"
#include <vector>

class ParkingDetector : public engine::Cloneable<ParkingDetector> {
public:
    engine::Ref<engine::GameObject> parkingSlider; // carries the fill image

    static constexpr float kFillPerFrame = 0.008f; // full after 125 frames

    void onUpdate() override;
    void onTriggerExit(engine::Collider&) override;
    void ResetParkingDectector();
    void ParkingChecker() {}
};
