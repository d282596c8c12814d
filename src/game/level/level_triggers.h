#pragma once
// The level's coin pick-ups and progress bar. CoinCollect sits on the bike's frame and
// collects the coin volumes (tag "Coin") it touches; PlayerStatusInLevel sits on a level
// root, makes the level's surfaces ridable ("Ground") and moves the progress bar with the
// bike from the "BikePOs" start to the "Finish".
#include "engine/core/component.h"
#include "engine/physics/collider.h"

class CoinCollect : public engine::Cloneable<CoinCollect> {
public:
    int ktnyCoins = 1; // not read
    void onTriggerEnter(engine::Collider& other) override;
};

class PlayerStatusInLevel : public engine::Cloneable<PlayerStatusInLevel> {
public:
    float distance = 0.0f;
    float finalPos = 0.0f;
    void onStart() override;
    void onLateUpdate() override;
};
