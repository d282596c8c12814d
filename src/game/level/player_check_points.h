#pragma once
// Sits on the bike's frame and walks the gates under the level's "CheckPoints" object one
// at a time.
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
