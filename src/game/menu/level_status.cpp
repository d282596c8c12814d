/*
 * Derives one locked flag from stored progress on each enabling and lets it drive the click state,
 * the artwork and the label together, so they cannot disagree.
 */
#include "game/menu/level_status.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/progress/save_keys.h"
#include "game/ui/panel_anim.h"
#include "platform/pref_store.h"

using namespace engine;
using platform::PrefStore;

void LevelStatus::onEnable() {
    modeNumber = PrefStore::getInt(SaveKeys::Mode);
    // The stored value is the highest open level: at 3, levels 1 to 3 are open and 4 is locked.
    const bool locked = PrefStore::getInt(SaveKeys::LevelPassed(modeNumber)) < levelNumber;
    if (levelButton) levelButton->interactable = !locked;
    LockArtwork{lockIcon, circle, BG, lightsIcons, borderIcons, upperBorder}.apply(locked, activeColor,
                                                                                   inActiveColor);
    if (levelName) levelName->setText(locked ? std::string() : "Level" + std::to_string(levelNumber));
}
