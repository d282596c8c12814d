#pragma once
// A push button: click listeners run when a pointer goes down and up on it, or when it is
// submitted from the keyboard or a gamepad.
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Button : public Cloneable<Button, Selectable> {
public:
    UiEvent<> onClick;
    void pointerClick(glm::vec2, const UiNode&) override { press(); }
    void submit() override { press(); }
    // Runs the click listeners when the button is interactable.
    void press();
};

} // namespace engine
