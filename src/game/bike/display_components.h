#pragma once
// Small display helpers of the garage and menu: a spinning tyre and a marker kept beside
// the bike on show.
#include "engine/core/engine.h"

class TyreRotator : public engine::Cloneable<TyreRotator> {
public:
    int speed = 0; // degrees per frame about the object's own forward axis

    void onUpdate() override;
};

class BikePos : public engine::Cloneable<BikePos> {
public:
    engine::Ref<engine::GameObject> bike;
    static inline engine::Ref<BikePos> instance;

    void onCreate() override;
    void onStart() override;
    void onUpdate() override;
};
