#pragma once
// A rotor that turns a fixed amount per rendered frame.
#include "engine/core/component.h"

class HeliRotator : public engine::Cloneable<HeliRotator> {
public:
    static constexpr float kStep = 50.0f; // degrees per frame about the rotor's own z
    void onUpdate() override;
};
