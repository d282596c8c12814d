/*
 * Schedules one delayed check per enabling, which asks the current PlayerScroller to work out the
 * active bike again; with no PlayerScroller the check does nothing.
 */
#include "game/menu/garage_checker.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/menu/player_scroller.h"
#include "game/progress/currency_manager.h"
#include "game/progress/save_keys.h"
#include "platform/pref_store.h"

using namespace engine;
using platform::PrefStore;

void GarageChecker::onEnable() {
    invoke(&GarageChecker::Check, kDelay);
}

void GarageChecker::Check() {
    if (PlayerScroller::Instance) PlayerScroller::Instance->WhichCarisActive();
}
