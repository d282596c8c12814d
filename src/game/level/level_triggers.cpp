/*
 * Passes coin contacts to the level manager and turns the bike's x position into a progress value.
 * The start-up step measures the track once, and the late update relies on those stored figures.
 */
#include "game/level/level_triggers.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/level/game_manager2.h"

using namespace engine;

void CoinCollect::onTriggerEnter(Collider& other) {
    GameObject& coin = other.gameObject();
    // A coin already marked for destruction is skipped, so a second contact with it cannot count
    // twice.
    if (!coin.compareTag("Coin") || coin.markedForDestroy()) return;
    Log::debug("CoinCollected");
    if (GameManager2::Instance) GameManager2::Instance->coinUpdate();
    destroy(coin);
}

namespace {

// An inactive object ends the descent, leaving its whole subtree untouched; other tags are kept,
// but their children are still visited.
void retagGround(GameObject& go) {
    if (!go.activeInHierarchy()) return;
    if (go.tag == "Untagged" || go.tag == "World") go.tag = "Ground";
    for (auto* child : go.transform().children())
        retagGround(child->gameObject());
}

} // namespace

void PlayerStatusInLevel::onStart() {
    Transform* finish = transform().find("Finish");
    Transform* start = transform().find("BikePOs");
    if (finish && start) {
        distance = finish->position().x - start->position().x;
        finalPos = finish->position().x;
    }
    if (GameManager2::Instance && GameManager2::Instance->levelSlider)
        GameManager2::Instance->levelSlider->setValue(0.0f);
    retagGround(gameObject());
}

void PlayerStatusInLevel::onLateUpdate() {
    GameManager2* gm = GameManager2::Instance.get();
    if (!gm || !gm->levelSlider || !gm->activeBike || distance <= 0.0f) return;
    Transform* body = gm->activeBike->transform().find("body");
    if (!body) return;
    // With the start at x 10 and the finish at 110, a body at 35 gives 1 - 75 / 100 = 0.25.
    gm->levelSlider->setValue(1.0f - (finalPos - body->position().x) / distance);
}
