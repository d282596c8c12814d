/*
 * Handles two contacts of the bike: a collision that may recolour an obstacle, and a finish
 * trigger that makes the body kinematic, so forces no longer move it.
 */
#include "game/level/player_colliders.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "game/bike/body_trigger.h"
#include "game/bike/motorcycle_controller.h"
#include "game/progress/save_keys.h"
#include "platform/pref_store.h"

using namespace engine;

namespace {

// The object's own renderer wins; otherwise one is taken from its children.
MeshRenderer* rendererOf(GameObject& go) {
    if (auto* r = go.getComponent<MeshRenderer>()) return r;
    return go.getComponentInChildren<MeshRenderer>(true);
}

} // namespace

void Player_Colliders::onCollisionEnter(const Collision& collision) {
    if (!collision.gameObject) return;
    // With kRedFromLevel at 7, a stored level of 6 returns here and 7 is the first to pass.
    if (platform::PrefStore::getInt(SaveKeys::Level) <= kRedFromLevel - 1) return;
    if (!collision.gameObject->compareTag("Fuck")) return;
    if (auto* r = rendererOf(*collision.gameObject)) r->material.color = {1.0f, 0.0f, 0.0f, 1.0f};
}

void Player_Colliders::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Finish")) return;
    if (auto* rb = gameObject().getComponent<Rigidbody>()) rb->setIsKinematic(true);
    other.gameObject().setActive(false);
}
