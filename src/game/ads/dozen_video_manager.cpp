#include "game/ads/dozen_video_manager.h"

#include "game/ads/offer_panels.h"
#include "game/ads/reward_effects.h"
#include "game/progress/save_keys.h"
#include "platform/analytics.h"
#include "platform/pref_store.h"

#include <algorithm>

void DozenVideoManager::onCreate() {
    Instance = this;
}

void DozenVideoManager::onStart() {
    watchedVideos = platform::PrefStore::getInt(SaveKeys::WatchedVideos);
    ActivateButton();
    // A closed offer stays closed on every later menu load.
    if (isClosed()) OfferPanels::hideGiftButton();
}

bool DozenVideoManager::isClosed() const {
    return platform::PrefStore::getInt(SaveKeys::Offer) == 1 || watchedVideos >= 12;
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
    if (watchedVideos < 0 || watchedVideos >= 12 || isClosed()) return;
    const Step& step = steps[watchedVideos];
    const bool last = watchedVideos == 11;
    // The count moves on before paying, so the twelfth gift is paid once and then the offer
    // is over.
    UpdateVideos();
    if (step.coins > 0) {
        RewardEffects::addCoins(step.coins);
    } else {
        // A mode gift never takes back a mode unlocked some other way.
        const int stored = platform::PrefStore::getInt(SaveKeys::ModeLock);
        platform::PrefStore::setInt(SaveKeys::ModeLock, std::max(stored, step.modeLock));
    }
    if (last) OfferIsClosed();
    platform::Analytics::customEvent(step.event);
}

void DozenVideoManager::OfferIsClosed() {
    OfferPanels::closeGifts();
    platform::PrefStore::setInt(SaveKeys::Offer, 1);
    OfferPanels::hideGiftButton();
}
