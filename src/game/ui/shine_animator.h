#pragma once
// A shine that sweeps along a line with a pause between sweeps.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/ui_group.h"
#include <glm/glm.hpp>

class ShineAnimator : public engine::Cloneable<ShineAnimator> {
public:
    engine::Ref<engine::GameObject> shineObject;
    float timeInterval = 0.0f;
    float pauseTimer = 0.0f;
    engine::Ref<engine::Transform> startPos;
    engine::Ref<engine::Transform> endPos;
    double travelTime = 0.0; // the sweep's clock, in seconds

    void onStart() override;
    void onUpdate() override;

private:
    engine::Routine Shiner();
};
