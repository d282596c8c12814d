/*
 * Decides whether a widget accepts input, from its own switch and the groups above it, and picks
 * its graphic's tint from that and the pointer state.
 */
#include "engine/ui/selectable.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/ui_group.h"

namespace engine {

bool Selectable::isInteractable() const {
    if (!interactable) return false;
    // Starts at the widget's own object, so a group there counts too; disabled groups are passed
    // over.
    for (Transform* t = &gameObject().transform(); t; t = t->parent())
        if (auto* g = t->gameObject().getComponent<UiGroup>(); g && g->enabled() && !g->interactable)
            return false;
    return true;
}

void Selectable::applyTint() {
    Graphic* g = targetGraphic ? targetGraphic.get() : gameObject().getComponent<Graphic>();
    if (!g) return;
    if (!isInteractable())
        g->tint = disabledColor;
    else if (pressCount > 0)
        g->tint = pressedColor;
    else if (hovered || selected)
        g->tint = highlightedColor;
    else
        g->tint = normalColor;
}

// A press count left over would bring the widget back in its pressed colour when enabled again.
void Selectable::onDisable() {
    hovered = false;
    pressCount = 0;
}

} // namespace engine
