#include "engine/ui/touch_controls.h"

#include "engine/input/input.h"
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

namespace engine {

void TouchButton::onUpdate() {
    const bool held = isHeld() && isInteractable();
    if (held == feeding_) return;
    feeding_ = held;
    if (!axis.empty()) Input::setAxisSource(axis, source(), held ? value : 0.0f);
    if (!key.empty()) Input::setKey(key, held);
}

void TouchButton::onDisable() {
    Selectable::onDisable();
    if (feeding_) {
        if (!axis.empty()) Input::setAxisSource(axis, source(), 0.0f);
        if (!key.empty()) Input::setKey(key, false);
    }
    feeding_ = false;
}

void TouchStick::setValue(glm::vec2 v, float scale) {
    const float len = glm::length(v);
    if (len > 1.0f) v /= len;
    value_ = len < deadZone ? glm::vec2(0.0f) : v;
    if (knob) knob->anchoredPosition = v * scale;
    Input::setAxisSource(horizontalAxis, source(), value_.x);
    Input::setAxisSource(verticalAxis, source(), value_.y);
}

void TouchStick::pointerDown(int id, glm::vec2 pos, const UiNode& node) {
    if (owner_ != -100) return; // one finger at a time
    owner_ = id;
    pointerDrag(id, pos, node);
}

void TouchStick::pointerDrag(int id, glm::vec2 pos, const UiNode& node) {
    if (id != owner_) return;
    const glm::vec2 half = (node.max - node.min) * 0.5f;
    const float r = std::max(1.0f, std::min(half.x, half.y));
    // Knob offset in the stick's own reference units.
    setValue((pos - node.center()) / r, r / std::max(node.scale, 1e-4f));
}

void TouchStick::pointerUp(int id, glm::vec2, const UiNode&) {
    if (id != owner_) return;
    owner_ = -100;
    setValue({0, 0}, 0);
}

void TouchStick::onDisable() {
    Selectable::onDisable();
    owner_ = -100;
    value_ = {0, 0};
    Input::setAxisSource(horizontalAxis, source(), 0.0f);
    Input::setAxisSource(verticalAxis, source(), 0.0f);
}

} // namespace engine
