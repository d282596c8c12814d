/*
 * Reports a touched coin to the level manager, then destroys it.
 */
#include "game/level/coin_collect.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/level/game_manager2.h"

using namespace engine;

void CoinCollect::onTriggerEnter(Collider& other) {
    GameObject& coin = other.gameObject();
    // A coin already marked for removal is not counted a second time.
    if (!coin.compareTag("Coin") || coin.markedForDestroy()) return;
    Log::debug("CoinCollected");
    if (GameManager2::Instance) GameManager2::Instance->coinUpdate();
    destroy(coin);
}
