/*
 * Turns one locked flag into the visibility of the marks and the tint of every part. Empty
 * references are skipped, so a button may lack some parts.
 */
#include "game/menu/lock_artwork.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "game/progress/currency_manager.h"
#include "game/progress/save_keys.h"
#include "platform/pref_store.h"

using namespace engine;
using platform::PrefStore;

namespace {

void tint(const Ref<GameObject>& go, glm::vec4 colour) {
    if (!go) return;
    for (Graphic* g : go->getComponents<Graphic>())
        g->color = colour;
}

} // namespace

void LockArtwork::apply(bool locked, glm::vec4 activeColor, glm::vec4 inActiveColor) const {
    for (const auto* mark : {&lockIcon, &circle})
        if (*mark) (*mark)->setActive(locked);
    if (locked) {
        for (const auto* part : {&lockIcon, &circle, &BG, &lightsIcons, &borderIcons, &upperBorder})
            tint(*part, inActiveColor);
        // Returning here keeps the open colours below from replacing the inactive tint.
        return;
    }
    // The two marks keep whatever tint they had, since they are hidden while the button is open.
    tint(BG, activeColor);
    for (const auto* part : {&lightsIcons, &borderIcons, &upperBorder})
        tint(*part, glm::vec4(1.0f));
}
