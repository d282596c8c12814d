#pragma once
// A horizontal slider: value in [minValue, maxValue] (0..1 by default), set by clicking or
// dragging along its rect, or by left/right while selected. Every change of value notifies
// the listeners once; setValueWithoutNotify() changes it silently (for loading settings).
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Slider : public Cloneable<Slider, Selectable> {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    Ref<RectTransform> fillRect;   // stretched from the left edge to the value
    Ref<RectTransform> handleRect; // centred on the value
    UiEvent<float> onValueChanged;

    float value() const { return value_; }
    void setValue(float v);
    void setValueWithoutNotify(float v);
    float normalizedValue() const;
    void setNormalizedValue(float t);

    void pointerDown(int, glm::vec2 pos, const UiNode& node) override;
    void pointerDrag(int, glm::vec2 pos, const UiNode& node) override;
    bool moveValue(int direction) override;
    void onEnable() override {
        Selectable::onEnable();
        updateVisuals();
    }

private:
    float value_ = 0.0f;
    float clampValue(float v) const;
    void fromPointer(glm::vec2 pos, const UiNode& node);
    void updateVisuals();
};

} // namespace engine
