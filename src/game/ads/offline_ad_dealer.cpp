/*
 * Draws one icon index at creation and uses it for both the picture and its link, while each
 * full-screen call draws its own panel and hides it after a wait.
 */
#include "game/ads/offline_ad_dealer.h"

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "platform/os.h"

void OfflineAdDealer::onCreate() {
    Instance = this;
    randomAd = engine::Random::range(0, int(iconAds.size()));
    startRoutine(ShowRandomIconAd());
}

void OfflineAdDealer::ShowFullScreenAd() {
    startRoutine(ShowRandomFullScreenAd());
}

void OfflineAdDealer::ShowIconAd() {
    startRoutine(ShowRandomIconAd());
}

void OfflineAdDealer::OnClickOnIconAd() {
    // iconAdLinks must follow the order of iconAds; a picture with no link at its index ignores
    // the tap.
    if (randomAd >= 0 && randomAd < int(iconAdLinks.size()))
        platform::Os::openAddress(iconAdLinks[std::size_t(randomAd)]);
}

engine::Routine OfflineAdDealer::ShowRandomIconAd() {
    if (iconAdsPlace && randomAd >= 0 && randomAd < int(iconAds.size())) {
        const Picture& p = iconAds[std::size_t(randomAd)];
        iconAdsPlace->shape = p.shape;
        iconAdsPlace->icon = p.icon;
        iconAdsPlace->color = p.color;
    }
    co_return;
}

engine::Routine OfflineAdDealer::ShowRandomFullScreenAd() {
    if (fullScreenAds.empty()) co_return;
    engine::Ref<engine::GameObject> ad =
        fullScreenAds[std::size_t(engine::Random::range(0, int(fullScreenAds.size())))];
    if (ad) ad->setActive(true);
    co_await engine::wait::seconds(adTime);
    // Checked again because the panel may have been destroyed during the wait.
    if (ad) ad->setActive(false);
}
