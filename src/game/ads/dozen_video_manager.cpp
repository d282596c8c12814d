#include "game/ads/dozen_video_manager.h"

#include "game/ads/offer_panels.h"
#include "game/ads/reward_effects.h"
#include "game/progress/save_keys.h"
#include "platform/analytics.h"
#include "platform/pref_store.h"

void DozenVideoManager::onCreate() {
    Instance = this;
}

void DozenVideoManager::onStart() {
    watchedVideos = platform::PrefStore::getInt(SaveKeys::WatchedVideos);
    ActivateButton();
}

void DozenVideoManager::ActivateButton() {
    for (auto& b : rewardedVideoButtons)
        if (b) b->interactable = false;
    if (watchedVideos >= 0 && watchedVideos < int(rewardedVideoButtons.size()))
        if (auto& b = rewardedVideoButtons[std::size_t(watchedVideos)]) b->interactable = true;
}

void DozenVideoManager::UpdateVideos() {
    ++watchedVideos;
    platform::PrefStore::setInt(SaveKeys::WatchedVideos, watchedVideos);
    ActivateButton();
}

void DozenVideoManager::DozenReward() {
    if (watchedVideos < 0 || watchedVideos >= 12) return;
    const Step& step = steps[watchedVideos];
    if (watchedVideos == 11) {
        // The last step does not advance the count: the offer closes instead.
        RewardEffects::addCoins(step.coins);
        OfferIsClosed();
    } else {
        UpdateVideos();
        if (step.coins > 0)
            RewardEffects::addCoins(step.coins);
        else
            platform::PrefStore::setInt(SaveKeys::ModeLock, step.modeLock);
    }
    platform::Analytics::customEvent(step.event);
}

void DozenVideoManager::OfferIsClosed() {
    OfferPanels::closeGifts();
    platform::PrefStore::setInt(SaveKeys::Offer, 1);
    OfferPanels::hideGiftButton();
}
