/*
 * Spins the pick-up and removes it on contact with the player.
 */
#include "game/level/fuel_collect.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "game/bike/body_trigger.h"
#include "game/bike/motorcycle_controller.h"
#include "game/progress/save_keys.h"
#include "platform/pref_store.h"

using namespace engine;

void FuelCollect::onUpdate() {
    // Scaling by frame time keeps the spin independent of frame rate: at 500 degrees per second a
    // turn takes 0.72 seconds.
    transform().rotate({0.0f, 1.0f, 0.0f}, speed * Time::deltaTime(), Space::Self);
}

void FuelCollect::onTriggerEnter(Collider& other) {
    if (other.gameObject().compareTag("Player")) destroy(gameObject());
}
