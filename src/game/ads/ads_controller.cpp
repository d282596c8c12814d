/*
 * Passes the game's ad calls on to the ads that AdsStarter holds, and quietly does nothing when
 * the starter or the wanted ad is missing. One network's ads are objects asked with isLoaded()
 * before they are shown; the other's are looked up by placement id through showableContent. A
 * rewarded placement reports back through HandleShowResult, which informs the in-level reward
 * checker. Each call looks the starter up again, so no ad pointer is kept between calls.
 */
#include "game/ads/ads_controller.h"

#include "game/ads/gameplay_reward_checker.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/ads/ads_starter.h"
#include "game/progress/save_keys.h"
#include "platform/pref_store.h"

using platform::AdNetworkB;

void AdsController::onCreate() {
    if (!Instance) {
        Instance = this;
        engine::dontDestroyOnLoad(gameObject());
    } else if (Instance.get() != this) {
        // Destroys the whole game object of the later copy, along with any other components on it.
        engine::destroy(gameObject());
    }
}

std::shared_ptr<platform::ShowAdPlacementContent>
AdsController::showableContent(const std::string& placementId) {
    // The cast gives null both when the placement has no content and when its content is of
    // another kind, so callers need just one test.
    return std::dynamic_pointer_cast<platform::ShowAdPlacementContent>(
        AdNetworkB::getPlacementContent(placementId));
}

namespace {

bool kelvoImageLoaded() {
    AdsStarter* s = AdsStarter::Instance.get();
    return s && s->imageInterstitial && s->imageInterstitial->isLoaded();
}

} // namespace

// Shows at most one ad: the loaded image interstitial first, then the Orvex video, then the Orvex
// image. If the interstitial is not loaded and both placements are ready, the video wins.
void AdsController::FailPauseCompleteAds() {
    AdsStarter* s = AdsStarter::Instance.get();
    if (!s) return;
    auto image = showableContent(s->orvexImageID);
    auto video = showableContent(s->orvexVideoID);
    if (kelvoImageLoaded())
        s->imageInterstitial->show();
    else if (video)
        video->show();
    else if (image)
        image->show();
}

void AdsController::ShowLoadingAds() {
    AdsStarter* s = AdsStarter::Instance.get();
    if (!s) return;
    auto image = showableContent(s->orvexImageID);
    if (kelvoImageLoaded())
        s->imageInterstitial->show();
    else if (image)
        image->show();
}

void AdsController::ShowOrvexRewardedVideo() {
    AdsStarter* s = AdsStarter::Instance.get();
    if (!s) return;
    // The result arrives later, when this component may be gone, so the callback holds a Ref and
    // tests it instead of using a bare this.
    if (auto content = showableContent(s->orvexRewardedID))
        content->show([self = engine::Ref<AdsController>(this)](platform::ShowResult r) {
            if (self) self->HandleShowResult(r);
        });
}

void AdsController::HandleShowResult(platform::ShowResult result) {
    // The in-level offer pays what it showed, if its video was the one watched to the end.
    if (GamePlayRewardChecker::Instance)
        GamePlayRewardChecker::Instance->VideoEnded(result == platform::ShowResult::Finished);
    switch (result) {
    case platform::ShowResult::Failed:
        engine::Log::error("Video failed to show");
        break;
    case platform::ShowResult::Skipped:
        engine::Log::warning("The player skipped the video - DO NOT REWARD!");
        break;
    // Nothing is paid here: the reward went through the checker above.
    case platform::ShowResult::Finished:
        break;
    }
}

void AdsController::ShowKelvoRewarded() {
    AdsStarter* s = AdsStarter::Instance.get();
    // Unlike the Orvex rewarded video, no result callback is passed here, so HandleShowResult does
    // not run for this one.
    if (s && s->rewardBasedVideo && s->rewardBasedVideo->isLoaded()) s->rewardBasedVideo->show();
}

namespace {

using BannerSlot = std::shared_ptr<platform::BannerView> AdsStarter::*;

// slot picks which banner of AdsStarter to use and op which method to call on it, so the null
// checks for all nine banner methods sit in one place. ShowSmallBanner, for instance, becomes
// smallBanner->show().
void onBanner(BannerSlot slot, void (platform::BannerView::*op)()) {
    AdsStarter* s = AdsStarter::Instance.get();
    if (s && s->*slot) ((*(s->*slot)).*op)();
}

} // namespace

void AdsController::ShowSmallBanner() {
    onBanner(&AdsStarter::smallBanner, &platform::BannerView::show);
}
void AdsController::HideSmallBanner() {
    onBanner(&AdsStarter::smallBanner, &platform::BannerView::hide);
}
void AdsController::DestroySmallBanner() {
    // The starter's pointer stays set after this; the next request for that banner replaces it.
    onBanner(&AdsStarter::smallBanner, &platform::BannerView::destroy);
}
void AdsController::ShowMediumBanner() {
    onBanner(&AdsStarter::mediumBanner, &platform::BannerView::show);
}
void AdsController::HideMediumBanner() {
    onBanner(&AdsStarter::mediumBanner, &platform::BannerView::hide);
}
void AdsController::DestroyMediumBanner() {
    onBanner(&AdsStarter::mediumBanner, &platform::BannerView::destroy);
}
void AdsController::ShowLargeBanner() {
    onBanner(&AdsStarter::largeBanner, &platform::BannerView::show);
}
void AdsController::HideLargeBanner() {
    onBanner(&AdsStarter::largeBanner, &platform::BannerView::hide);
}
void AdsController::DestroyLargeBanner() {
    onBanner(&AdsStarter::largeBanner, &platform::BannerView::destroy);
}

void AdsController::LoadImageInter() {
    // The request checks consent first, then destroys the current interstitial, even one that is
    // loaded and unshown.
    if (AdsStarter::Instance) AdsStarter::Instance->RequestImageInterstitial();
}
void AdsController::LoadVideoInter() {
    if (AdsStarter::Instance) AdsStarter::Instance->RequestVideoInterstitial();
}

void AdsController::ShowKelvoImage() {
    AdsStarter* s = AdsStarter::Instance.get();
    // Has no fallback to the other network, unlike FailPauseCompleteAds.
    if (s && s->imageInterstitial && s->imageInterstitial->isLoaded()) s->imageInterstitial->show();
}
void AdsController::ShowKelvoVideo() {
    AdsStarter* s = AdsStarter::Instance.get();
    if (s && s->videoInterstitial && s->videoInterstitial->isLoaded()) s->videoInterstitial->show();
}

void AdsController::ShgowOrvexImage() {
    if (!AdsStarter::Instance) return;
    if (auto c = showableContent(AdsStarter::Instance->orvexImageID)) c->show();
}
void AdsController::ShowOrvexVideo() {
    if (!AdsStarter::Instance) return;
    if (auto c = showableContent(AdsStarter::Instance->orvexVideoID)) c->show();
}

void AdsController::DestoryImageInter() {
    AdsStarter* s = AdsStarter::Instance.get();
    if (s && s->imageInterstitial) s->imageInterstitial->destroy();
}
void AdsController::DestoryVideoInter() {
    AdsStarter* s = AdsStarter::Instance.get();
    if (s && s->videoInterstitial) s->videoInterstitial->destroy();
}

void AdsController::ConsentWithDrawn() {
    // Stored before the scene loads, so that scene already finds consent withdrawn. From here on
    // AdsStarter refuses every new request.
    platform::PrefStore::setInt(SaveKeys::Privacy, 0);
    engine::SceneManager::loadScene(0);
}
