/*
 * Declares a component whose two label references are switched when it is enabled.
 */
#pragma once
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

// The bike-unlock panel's price labels.
class UnlockCar : public engine::Cloneable<UnlockCar> {
public:
    engine::Ref<engine::GameObject> bike2Price, bike3Price;
    void onEnable() override;
};
