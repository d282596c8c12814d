#pragma once
// A platform that turns a fixed amount per rendered frame (so it also turns while the game is
// paused, and faster at a higher frame rate).
#include "engine/core/component.h"

class PlatformRotator : public engine::Cloneable<PlatformRotator> {
public:
    float directionOfRotation = 0.0f; // degrees per frame; the sign sets the direction
    void onUpdate() override;
};
