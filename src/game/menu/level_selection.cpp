/*
 * Binds the shared selection screen to the second set, with that set's unlock key, chosen-level
 * key and the scene loaded after a bike is picked.
 */
#include "game/menu/level_selection.h"

#include "engine/core/engine.h"
#include "game/progress/save_keys.h"
#include "game/scenes/build_list.h"
#include "platform/pref_store.h"

using namespace engine;
using platform::PrefStore;

const char* LevelSelection::unlockedKey() const {
    return SaveKeys::LevelsUnlocked2;
}

const char* LevelSelection::chosenLevelKey() const {
    return SaveKeys::Level2;
}

const char* LevelSelection::playScene() const {
    return scenes::nameOf(scenes::kScene3);
}
