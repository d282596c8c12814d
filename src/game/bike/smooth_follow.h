#pragma once
// One of the two follow cameras the bike controller points at its frame when it starts.
#include "engine/core/engine.h"

// Chase camera: stays `distance` behind the target along its own yaw and eases toward a
// height above it. Runs after every per-frame step so it sees the final pose of the frame.
class SmoothFollow : public engine::Cloneable<SmoothFollow> {
public:
    engine::Ref<engine::GameObject> target;
    float distance = 10.0f;
    float height = 5.0f;
    float heightDamping = 2.0f;
    float rotationDamping = 3.0f; // kept for the content; the camera never turns toward the target's yaw

    void onLateUpdate() override;
};
