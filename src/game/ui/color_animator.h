/*
 * Declares a component whose two colour steps schedule each other, set going by onStart.
 */
#pragma once
// An image that blinks between two colours.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/ui_group.h"
#include <glm/glm.hpp>

class ColorAnimator : public engine::Cloneable<ColorAnimator> {
public:
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f};
    // How long each colour stays, in seconds; a full blink takes twice this.
    float timeInterval = 0.0f;

    void onStart() override { StartColor(); }
    void StartColor();
    void EndColor();

private:
    void paint(glm::vec4 colour);
};
