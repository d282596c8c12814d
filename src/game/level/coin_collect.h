#pragma once
// Sits on the bike's frame and collects the coin volumes (tag "Coin") it touches.
#include "engine/core/component.h"
#include "engine/physics/collider.h"

class CoinCollect : public engine::Cloneable<CoinCollect> {
public:
    int ktnyCoins = 1; // not read
    void onTriggerEnter(engine::Collider& other) override;
};
