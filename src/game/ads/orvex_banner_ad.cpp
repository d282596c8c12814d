/*
 * Drives the second network's banner with the ids held by AdsStarter: StartBannerAd sets up the
 * network and loads, and ShowOrvexBannerAd waits until the banner is ready. Starting and loading
 * need the player's consent.
 */
#include "game/ads/orvex_banner_ad.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/ads/ads_starter.h"
#include "platform/ad_network_b/ad_network_b.h"

using Banner = platform::AdNetworkB::Banner;

namespace {
std::string bannerPlacement() {
    return AdsStarter::Instance ? AdsStarter::Instance->orvexBannerID : std::string();
}
} // namespace

void OrvexBannerAd::onCreate() {
    // The first instance stays; a later one removes its whole game object.
    if (!Instance)
        Instance = this;
    else if (Instance.get() != this)
        engine::destroy(gameObject());
}

void OrvexBannerAd::StartBannerAd() {
    AdsStarter* s = AdsStarter::Instance.get();
    if (!s || !AdsStarter::consentGiven()) return; // no consent, no network
    // Initialize comes before the position and the load, which rely on a started network.
    Banner::initialize(s->orvexAppID, s->orvexTestMode);
    Banner::setPosition(platform::BannerPosition::BottomCenter);
    LoadOrvexBannerAd();
}

void OrvexBannerAd::LoadOrvexBannerAd() {
    if (!AdsStarter::consentGiven()) return;
    Banner::load(bannerPlacement());
    Banner::hide(false);
}

void OrvexBannerAd::ShowOrvexBannerAd() {
    startRoutine(ShowOrvexBanner());
}

engine::Routine OrvexBannerAd::ShowOrvexBanner() {
    // The id is read afresh on each pass, so a changed setting is picked up while waiting. A
    // banner ready after 1.2 s shows at the 1.5 s check.
    while (!Banner::isReady(bannerPlacement())) {
        engine::Log::debug("OrvexBannerIsNotReady");
        co_await engine::wait::seconds(pollSeconds);
    }
    Banner::show(bannerPlacement());
}

void OrvexBannerAd::HideOrvexBanner() {
    Banner::hide(false);
}

void OrvexBannerAd::DestroyOrvexBanner() {
    Banner::hide(true);
}
