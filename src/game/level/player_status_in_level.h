#pragma once
// Sits on a level root, makes the level's surfaces ridable ("Ground") and moves the
// progress bar with the bike from the "BikePOs" start to the "Finish".
#include "engine/core/component.h"
#include "engine/physics/collider.h"

class PlayerStatusInLevel : public engine::Cloneable<PlayerStatusInLevel> {
public:
    float distance = 0.0f;
    float finalPos = 0.0f;
    void onStart() override;
    void onLateUpdate() override;
};
