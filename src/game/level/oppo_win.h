#pragma once
// The opponent's finish: when the opponent gets there first the player's bikes stop and the
// level-fail panel opens.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/physics/collider.h"
#include <cstdint>
#include <vector>

class OppoWin : public engine::Cloneable<OppoWin> {
public:
    engine::Ref<engine::GameObject> LevelFail;
    std::vector<engine::Ref<engine::GameObject>> PlayerBikesBody;
    std::vector<engine::Ref<engine::GameObject>> CompTrigger;

    void onTriggerEnter(engine::Collider& other) override;
};
