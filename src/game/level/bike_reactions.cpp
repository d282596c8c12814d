/*
 * Small trigger and collision handlers that pick their reaction by the tag of the object they
 * meet: a pickup disappears, an opponent's arrival ends the player's control, an obstacle turns
 * red, a surface becomes see-through. The handlers do not call one another. Only the opponent's
 * one works with the class-wide ride flags.
 */
#include "game/level/bike_reactions.h"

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

// The object's own renderer wins over one in its children. The result can be null, so callers test
// it before touching the material.
MeshRenderer* rendererOf(GameObject& go) {
    if (auto* r = go.getComponent<MeshRenderer>()) return r;
    return go.getComponentInChildren<MeshRenderer>(true);
}

// Starts from the root of the hierarchy, so a caller may pass any part of a bike. A root without a
// controller, or a controller without a rear wheel, is left alone.
void lockRearWheelOfRoot(GameObject& go) {
    // Either controller class may ride the bike at the root.
    GameObject& root = go.transform().root()->gameObject();
    if (auto* bike = root.getComponent<Motorcycle_Controller>(); bike && bike->rearWheel)
        setFreezeRotation(*bike->rearWheel, true);
    if (auto* bike = root.getComponent<Motorcycle_Controller2>(); bike && bike->rearWheel)
        setFreezeRotation(*bike->rearWheel, true);
}

} // namespace

void FuelCollect::onUpdate() {
    transform().rotate({0.0f, 1.0f, 0.0f}, speed * Time::deltaTime(), Space::Self);
}

void FuelCollect::onTriggerEnter(Collider& other) {
    if (other.gameObject().compareTag("Player")) destroy(gameObject());
}

// While BodyTrigger::finish is up, the opponent's arrival is ignored.
void OppoWin::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Oppo") || BodyTrigger::finish) return;
    Motorcycle_Controller::isControllable = false;
    lockRearWheelOfRoot(gameObject());
    if (LevelFail) LevelFail->setActive(true);
    for (auto& body : PlayerBikesBody)
        if (body) lockRearWheelOfRoot(*body);
    for (auto& trigger : CompTrigger)
        if (trigger) trigger->setActive(false);
    Log::debug("faillllllllll");
}

void Player_Colliders::onCollisionEnter(const Collision& collision) {
    if (!collision.gameObject) return;
    // A stored level equal to kRedFromLevel is the first that gets past this test.
    if (platform::PrefStore::getInt(SaveKeys::Level) <= kRedFromLevel - 1) return;
    if (!collision.gameObject->compareTag("Fuck")) return;
    if (auto* r = rendererOf(*collision.gameObject)) r->material.color = {1.0f, 0.0f, 0.0f, 1.0f};
}

void Player_Colliders::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Finish")) return;
    if (auto* rb = gameObject().getComponent<Rigidbody>()) rb->setIsKinematic(true);
    // Runs even when this object has no Rigidbody; once inactive, the finish object sets off no
    // further trigger entries.
    other.gameObject().setActive(false);
}

void trans::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    Log::debug("BikeEnter");
    seeThrough();
}

void trans::onTriggerExit(Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    Log::debug("BikeExit");
    opaque();
}

void trans::seeThrough() {
    auto* r = rendererOf(gameObject());
    if (!r) return;
    Material& m = r->material;
    m.setInt("_SrcBlend", 1);
    m.setInt("_DstBlend", 10);
    // With depth writes off, this surface does not hide things behind it that are drawn later.
    m.setInt("_ZWrite", 0);
    m.disableKeyword("_ALPHATEST_ON");
    m.disableKeyword("_ALPHABLEND_ON");
    m.enableKeyword("_ALPHAPREMULTIPLY_ON");
    // transColor holds channels from 0 to 255 and the material takes 0 to 1, so 128 becomes about
    // 0.5.
    m.color = {transColor.r / 255.0f, transColor.g / 255.0f, transColor.b / 255.0f, transColor.a / 255.0f};
    m.renderQueue = RenderQueue::Transparent;
}

// Mirrors seeThrough setting by setting, so a material setting added there needs its counterpart
// here. Alpha test and alpha blend are off in both states; of the keywords only premultiply
// differs.
void trans::opaque() {
    // The colour stays the see-through one: only the blending goes back.
    auto* r = rendererOf(gameObject());
    if (!r) return;
    Material& m = r->material;
    m.setInt("_SrcBlend", 1);
    m.setInt("_DstBlend", 0);
    m.setInt("_ZWrite", 1);
    m.disableKeyword("_ALPHATEST_ON");
    m.disableKeyword("_ALPHABLEND_ON");
    m.disableKeyword("_ALPHAPREMULTIPLY_ON");
    m.renderQueue = -1;
}

void FinishLine::onTriggerEnter(Collider& other) {
    if (other.gameObject().compareTag("Bike")) Log::debug("Enter");
}
