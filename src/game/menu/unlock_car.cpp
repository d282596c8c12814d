/*
 * Matches the two price labels to the bike on the garage stand each time the component is enabled,
 * identifying the bike by its copy's template name.
 */
#include "game/menu/unlock_car.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/menu/player_scroller.h"
#include "game/menu/ui_manager.h"
#include "game/progress/currency_manager.h"
#include "game/progress/save_keys.h"
#include "platform/pref_store.h"

using namespace engine;
using platform::PrefStore;

namespace {

void show(Ref<GameObject>& go, bool on) {
    if (go) go->setActive(on);
}

std::string shownTemplate(const Ref<GameObject>& copy) {
    return copy ? UIManager::templateNameOf(copy->name) : std::string();
}

} // namespace

// The labels are not refreshed while the panel stays open. For the first bike or an empty stand,
// both keep their earlier state.
void UnlockCar::onEnable() {
    if (!PlayerScroller::Instance) return;
    const std::string name = shownTemplate(PlayerScroller::Instance->_instance);
    if (name == "Moto2") {
        show(bike2Price, true);
        show(bike3Price, false);
    } else if (name == "Moto3") {
        show(bike2Price, false);
        show(bike3Price, true);
    }
}
