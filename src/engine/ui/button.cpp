/*
 * Runs the click listeners unless the button is inactive, disabled or not interactable.
 */
#include "engine/ui/button.h"

namespace engine {

void Button::press() {
    if (!isActiveAndEnabled() || !isInteractable()) return;
    onClick.invoke();
}

} // namespace engine
