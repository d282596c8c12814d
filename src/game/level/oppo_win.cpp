/*
 * Turns the arrival of a collider tagged "Oppo" into a lost ride, unless BodyTrigger::finish is
 * already set. The handler clears the shared control flag, freezes rear wheels, opens the fail
 * panel and switches off the CompTrigger objects.
 */
#include "game/level/oppo_win.h"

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

void lockRearWheelOfRoot(GameObject& go) {
    // Either controller class may ride the bike at the root.
    GameObject& root = go.transform().root()->gameObject();
    if (auto* bike = root.getComponent<Motorcycle_Controller>(); bike && bike->rearWheel)
        setFreezeRotation(*bike->rearWheel, true);
    if (auto* bike = root.getComponent<Motorcycle_Controller2>(); bike && bike->rearWheel)
        setFreezeRotation(*bike->rearWheel, true);
}

} // namespace

void OppoWin::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Oppo") || BodyTrigger::finish) return;
    Motorcycle_Controller::isControllable = false;
    lockRearWheelOfRoot(gameObject());
    if (LevelFail) LevelFail->setActive(true);
    // The helper climbs to each body's root before looking for a controller, so a list entry may
    // sit anywhere in its bike's hierarchy.
    for (auto& body : PlayerBikesBody)
        if (body) lockRearWheelOfRoot(*body);
    for (auto& trigger : CompTrigger)
        if (trigger) trigger->setActive(false);
    Log::debug("faillllllllll");
}
