/*
 * Logs when an object tagged Bike enters; the level's end does not depend on it, as GameManager2
 * polls BodyTrigger::finish for that.
 */
#include "game/level/finish_line.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "game/bike/body_trigger.h"
#include "game/bike/motorcycle_controller.h"
#include "game/progress/save_keys.h"
#include "platform/pref_store.h"

using namespace engine;

void FinishLine::onTriggerEnter(Collider& other) {
    if (other.gameObject().compareTag("Bike")) Log::debug("Enter");
}
