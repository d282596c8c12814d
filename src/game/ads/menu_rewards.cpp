// TEMP-UNTIL-MENU: replaced by calls into UIManager / PlayerScroller / UIAnimator.
#include "game/ads/offer_panels.h"
#include "game/ads/reward_effects.h"
void RewardEffects::skipMain() {}
void RewardEffects::unlockCar() {}
void OfferPanels::closeGifts() {}
void OfferPanels::hideGiftButton() {}
