/*
 * Switches this object's material between premultiplied-alpha blending and opaque drawing as a
 * collider tagged Player enters and leaves the trigger. Each switch looks the renderer up afresh
 * and does nothing when there is none.
 */
#include "game/level/trans.h"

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

// Prefers a renderer on the object itself and falls back to its children; the result may be null,
// so callers test it.
MeshRenderer* rendererOf(GameObject& go) {
    if (auto* r = go.getComponent<MeshRenderer>()) return r;
    return go.getComponentInChildren<MeshRenderer>(true);
}

} // namespace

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
    // Depth writes stop while see-through, so the obstacle does not hide what is drawn behind it
    // later.
    m.setInt("_ZWrite", 0);
    m.disableKeyword("_ALPHATEST_ON");
    m.disableKeyword("_ALPHABLEND_ON");
    m.enableKeyword("_ALPHAPREMULTIPLY_ON");
    // transColor holds 8-bit channels, while the material takes 0 to 1: a channel of 51 becomes
    // 0.2.
    m.color = {transColor.r / 255.0f, transColor.g / 255.0f, transColor.b / 255.0f, transColor.a / 255.0f};
    m.renderQueue = RenderQueue::Transparent;
}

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
