#pragma once
// A spinning fuel pick-up that the player's bike collects by touching it.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/physics/collider.h"
#include <cstdint>
#include <vector>

class FuelCollect : public engine::Cloneable<FuelCollect> {
public:
    float speed = 500.0f; // degrees per second about its own up axis
    int ktnaFuel = 1;     // not read

    void onUpdate() override;
    void onTriggerEnter(engine::Collider& other) override;
};
