#pragma once
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

// On the garage panel: refreshes the garage buttons a second after the panel opens.
class GarageChecker : public engine::Cloneable<GarageChecker> {
public:
    static constexpr float kDelay = 1.0f;
    void onEnable() override;
    void Check();
};
