#pragma once
// Rect layout of a UI element inside its parent: anchors (fractions of the parent rect),
// pivot, size beyond the anchor span and an offset of the pivot, all in reference units of
// the 1280x720 canvas. Scale comes from the object's Transform local scale, about the pivot.
#include "engine/core/component.h"

#include <glm/glm.hpp>

namespace engine {

class RectTransform : public Cloneable<RectTransform> {
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};

    // Helpers for content: a fixed-size box anchored at one point of the parent.
    RectTransform& at(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
        anchorMin = anchorMax = anchor;
        anchoredPosition = position;
        sizeDelta = size;
        return *this;
    }
    // Fills the parent, inset by `inset` reference units on every side.
    RectTransform& stretch(float inset = 0.0f) {
        anchorMin = {0, 0};
        anchorMax = {1, 1};
        anchoredPosition = {0, 0};
        sizeDelta = {-2 * inset, -2 * inset};
        return *this;
    }
};

} // namespace engine
