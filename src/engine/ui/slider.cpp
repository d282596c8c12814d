/*
 * Turns pointer positions and left/right steps into a bounded value. Both go through setValue(),
 * which moves the fill and handle before it tells the listeners, so a listener sees the slider
 * already in its new state.
 */
#include "engine/ui/slider.h"

#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Slider::clampValue(float v) const {
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // NaN would pass through std::clamp unchanged, so it falls back to the low end, as either
    // infinity does.
    if (!std::isfinite(v)) v = lo;
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::setValue(float v) {
    const float nv = clampValue(v);
    // Compared after clamping, so dragging past an end does not notify again.
    if (nv == value_) return;
    value_ = nv;
    updateVisuals();
    onValueChanged.invoke(value_);
}

void Slider::setValueWithoutNotify(float v) {
    value_ = clampValue(v);
    updateVisuals();
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero below.
    if (maxValue == minValue) return 0.0f;
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float t) {
    setValue(minValue + std::clamp(t, 0.0f, 1.0f) * (maxValue - minValue));
}

void Slider::fromPointer(glm::vec2 pos, const UiNode& node) {
    const float w = node.max.x - node.min.x;
    if (w <= 0) return;
    setNormalizedValue((pos.x - node.min.x) / w);
}

void Slider::pointerDown(int, glm::vec2 pos, const UiNode& node) {
    if (isInteractable()) fromPointer(pos, node);
}

void Slider::pointerDrag(int, glm::vec2 pos, const UiNode& node) {
    if (isInteractable()) fromPointer(pos, node);
}

bool Slider::moveValue(int direction) {
    if (!isInteractable()) return false;
    // Whole numbers need a full step: a tenth of a 0 to 4 range is 0.4, which would round straight
    // back.
    const float step = wholeNumbers ? 1.0f : (maxValue - minValue) * 0.1f;
    setValue(value_ + float(direction) * step);
    // True even at the end of the range, so the press is not used to navigate away.
    return true;
}

void Slider::updateVisuals() {
    const float t = normalizedValue();
    if (fillRect) {
        fillRect->anchorMin = {0.0f, 0.0f};
        fillRect->anchorMax = {t, 1.0f};
    }
    if (handleRect) {
        handleRect->anchorMin.x = handleRect->anchorMax.x = t;
    }
}

} // namespace engine
