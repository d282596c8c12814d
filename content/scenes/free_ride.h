#pragma once
// The free-ride scene "scene2" and its small helpers.
#include "engine/core/engine.h"

// Build index of "scene2" (after the first scene, the menu, the level scene and the two
// older level selection screens).
constexpr int kFreeRideSceneIndex = 5;

// Outside the level scene nothing points the chase camera at a bike that came back at a
// checkpoint, so the free-ride camera follows whichever bike rides now.
class FreeRideCamera : public engine::Cloneable<FreeRideCamera> {
public:
    void onLateUpdate() override;
};
