#pragma once
// Checkpoint gates and the parking bar. PlayerCheckPoints sits on the bike's frame and walks
// the gates under the level's "CheckPoints" object one at a time; ParkingDetector fills a
// bar every frame while it is active and empties it when something leaves its volume
// before the bar is full.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/physics/collider.h"
#include "engine/ui/text.h"

#include <vector>

class PlayerCheckPoints : public engine::Cloneable<PlayerCheckPoints> {
public:
    engine::Ref<engine::Text> CheckPointText; // not read
    int Checkpoint = 0;                       // not read
    int i = 0;                                // index of the current gate
    int PickdPoints = 0;                      // not read
    int TotalCheckPoints = 0;
    engine::Ref<engine::GameObject> CPs;
    float counter = 0.0f; // gates passed
    std::vector<engine::Ref<engine::GameObject>> CheckPoints;

    void LevelOn();
    void ResetCheckPoints();
    void GetAllCheckpoints();
    void GetCheckPointsAdded();
    void onTriggerEnter(engine::Collider& other) override;
};

class ParkingDetector : public engine::Cloneable<ParkingDetector> {
public:
    engine::Ref<engine::GameObject> parkingSlider; // carries the fill image

    static constexpr float kFillPerFrame = 0.008f; // full after 125 frames

    void onUpdate() override;
    void onTriggerExit(engine::Collider&) override;
    void ResetParkingDectector();
    void ParkingChecker() {}
};
