#pragma once
// A marker kept beside the bike on show in the garage.
#include "engine/core/engine.h"
#include "game/bike/ride_run.h"

class BikePos : public engine::Cloneable<BikePos> {
public:
    engine::Ref<engine::GameObject> bike;
    static inline engine::Ref<BikePos>& instance = run::ride.bikePos;

    void onCreate() override;
    void onStart() override;
    void onUpdate() override;
};
