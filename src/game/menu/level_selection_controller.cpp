/*
 * Binds the shared selection screen to the first set's keys and play scene. Balance, owned bikes
 * and chosen bike are read by the base under common keys, so both sets share them.
 */
#include "game/menu/level_selection_controller.h"

#include "engine/core/engine.h"
#include "game/progress/save_keys.h"
#include "game/scenes/build_list.h"
#include "platform/pref_store.h"

using namespace engine;
using platform::PrefStore;

const char* LevelSelectionController::unlockedKey() const {
    return SaveKeys::LevelsUnlocked;
}

const char* LevelSelectionController::chosenLevelKey() const {
    return SaveKeys::Level;
}

const char* LevelSelectionController::playScene() const {
    return scenes::nameOf(scenes::kFreeRide);
}
