/*
 * Passes each reward to the object that carries it out, and does nothing when that object is
 * absent.
 */
#include "game/ads/reward_effects.h"

#include "game/ads/dozen_video_manager.h"
#include "game/level/game_manager2.h"
#include "game/progress/currency_manager.h"

void RewardEffects::skipGame() {
    if (GameManager2::Instance) GameManager2::Instance->SkipLevel();
}
void RewardEffects::addCoins(int n) {
    if (auto* wallet = CurrencyManager::Instance()) wallet->AddUpCurrency(n);
}
void RewardEffects::doubleComplete() {
    if (GameManager2::Instance) GameManager2::Instance->DoubletheReward();
}
void RewardEffects::doubleFail() {
    if (GameManager2::Instance) GameManager2::Instance->DoubletheRewardFail();
}
void RewardEffects::dozen() {
    // No amount is passed: the manager picks the gift from its own count of watched videos.
    if (DozenVideoManager::Instance) DozenVideoManager::Instance->DozenReward();
}
