#pragma once
// The free-ride scene "scene2" and its small helpers.
#include "engine/core/engine.h"
#include "game/scenes/build_list.h"

// Outside the level scene nothing points the chase camera at a bike that came back at a
// checkpoint, so the free-ride camera follows whichever bike rides now.
class FreeRideCamera : public engine::Cloneable<FreeRideCamera> {
public:
    void onLateUpdate() override;
};
