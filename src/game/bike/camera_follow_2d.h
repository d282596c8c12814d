#pragma once
// One of the two follow cameras the bike controller points at its frame when it starts.
#include "engine/core/engine.h"

// Side view: tracks the target in x and y, keeps its own depth and rotation.
class CameraFollow2D : public engine::Cloneable<CameraFollow2D> {
public:
    engine::Ref<engine::GameObject> target;
    engine::Ref<engine::GameObject> cam;

    void onStart() override;
    void onUpdate() override;
};
