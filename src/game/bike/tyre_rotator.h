#pragma once
// A spinning tyre for the garage and the menu.
#include "engine/core/engine.h"

class TyreRotator : public engine::Cloneable<TyreRotator> {
public:
    int speed = 0; // degrees per frame about the object's own forward axis

    void onUpdate() override;
};
