/*
 * Alternates an image between two colours: StartColor and EndColor each paint, then schedule the
 * other after timeInterval, so one call keeps the blinking going.
 */
#include "game/ui/color_animator.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_group.h"
#include <algorithm>
#include <cmath>

using namespace engine;

void ColorAnimator::paint(glm::vec4 colour) {
    // With no Image on the object nothing is painted.
    if (auto* img = gameObject().getComponent<Image>()) img->color = colour;
}

void ColorAnimator::StartColor() {
    paint(startColor);
    invoke(&ColorAnimator::EndColor, timeInterval);
}

void ColorAnimator::EndColor() {
    paint(endColor);
    invoke(&ColorAnimator::StartColor, timeInterval);
}
