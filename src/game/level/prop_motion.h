#pragma once
// Props that turn all the time. The platform, the rotor and the UI spinner turn a fixed
// amount per rendered frame (so they also turn while the game is paused, and faster at a
// higher frame rate); the sky follows scaled time.
#include "engine/core/component.h"

class PlatformRotator : public engine::Cloneable<PlatformRotator> {
public:
    float directionOfRotation = 0.0f; // degrees per frame; the sign sets the direction
    void onUpdate() override;
};

class CircleRotator : public engine::Cloneable<CircleRotator> {
public:
    float targetRotation = 0.0f; // degrees
    static constexpr float kStep = 0.5f;
    void onUpdate() override;
};

class HeliRotator : public engine::Cloneable<HeliRotator> {
public:
    static constexpr float kStep = 50.0f; // degrees per frame about the rotor's own z
    void onUpdate() override;
};

class RotateSky : public engine::Cloneable<RotateSky> {
public:
    float RoateSpeed = 1.2f; // degrees per second
    void onUpdate() override;
};
