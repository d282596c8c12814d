#pragma once
// Base of every widget that takes pointer, keyboard or gamepad input. The event system calls
// the pointer hooks; the widget tints its target graphic by state (normal, highlighted when
// hovered or selected, pressed, disabled).
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/graphic.h"

#include <glm/glm.hpp>

namespace engine {

struct UiNode;

class Selectable : public Component {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic; // tinted by state; the graphic on the same object when empty
    glm::vec4 normalColor{1.0f};
    glm::vec4 highlightedColor{0.92f, 0.92f, 0.92f, 1.0f};
    glm::vec4 pressedColor{0.75f, 0.75f, 0.75f, 1.0f};
    glm::vec4 disabledColor{0.6f, 0.6f, 0.6f, 0.5f};
    // Keyboard and gamepad navigation skip widgets with this off.
    bool navigable = true;

    // Own switch and every parent group's interactable switch.
    bool isInteractable() const;

    // Pointer hooks (pixels, origin bottom-left). `node` is this widget's laid-out rect.
    virtual void pointerDown(int /*pointerId*/, glm::vec2 /*pos*/, const UiNode& /*node*/) {}
    virtual void pointerDrag(int /*pointerId*/, glm::vec2 /*pos*/, const UiNode& /*node*/) {}
    virtual void pointerUp(int /*pointerId*/, glm::vec2 /*pos*/, const UiNode& /*node*/) {}
    virtual void pointerClick(glm::vec2 /*pos*/, const UiNode& /*node*/) {}
    // Return or gamepad A on the selected widget.
    virtual void submit() {}
    // Left/right while selected; true when the widget used it (sliders), false to navigate.
    virtual bool moveValue(int /*direction*/) { return false; }

    // State the event system keeps up to date.
    bool hovered = false;
    bool selected = false;
    int pressCount = 0; // pointers holding it down

    void onEnable() override { applyTint(); } // the right tint from the first drawn frame
    void onLateUpdate() override { applyTint(); }
    bool updatesInHeldFrames() const override { return true; }
    void onDisable() override;
    void applyTint();
};

} // namespace engine
