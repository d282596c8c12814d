#pragma once
// The UI spinner: turns a fixed amount per rendered frame.
#include "engine/core/component.h"

class CircleRotator : public engine::Cloneable<CircleRotator> {
public:
    float targetRotation = 0.0f; // degrees
    static constexpr float kStep = 0.5f;
    void onUpdate() override;
};
