// The rewards and offer steps that act on the main menu, through the menu's own components.
#include "game/ads/offer_panels.h"
#include "game/ads/reward_effects.h"
#include "game/menu/player_scroller.h"
#include "game/menu/ui_manager.h"
#include "game/menu/unlock_car.h"
#include "game/ui/ui_animator.h"

void RewardEffects::skipMain() {
    if (UIManager::Instance) UIManager::Instance->SkipLevel();
}

void RewardEffects::unlockCar() {
    if (PlayerScroller::Instance) PlayerScroller::Instance->UnlockCar();
}

void OfferPanels::closeGifts() {
    if (!UIAnimator::Instance) return;
    UIAnimator::Instance->GiftAnimator("out");
    UIAnimator::Instance->MainAnimator("in");
}

void OfferPanels::hideGiftButton() {
    if (UIManager::Instance && UIManager::Instance->giftButton)
        UIManager::Instance->giftButton->setActive(false);
}
