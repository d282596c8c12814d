#pragma once
// Turns the sky with scaled time.
#include "engine/core/component.h"

class RotateSky : public engine::Cloneable<RotateSky> {
public:
    float RoateSpeed = 1.2f; // degrees per second
    void onUpdate() override;
};
