/*
 * Orbits this object around the vertical axis through the bike, scaled by frame time so the speed
 * does not follow the frame rate. The tag lookup runs only when no target was set, and without a
 * target nothing moves.
 */
#include "game/menu/garage.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/progress/currency_manager.h"
#include "game/progress/save_keys.h"
#include "platform/pref_store.h"

using namespace engine;
using platform::PrefStore;

void Garage::onStart() {
    if (!playerCar)
        if (GameObject* player = findWithTag("Player")) playerCar = &player->transform();
}

void Garage::onUpdate() {
    if (!playerCar) return;
    transform().rotateAround(playerCar->position(), {0.0f, 1.0f, 0.0f},
                             kDegreesPerSecond * engine::Time::deltaTime());
}
