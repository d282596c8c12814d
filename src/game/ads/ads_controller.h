#pragma once
// The ad facade: the one place through which the game shows, hides and destroys ads. It owns
// no ad objects; it works on AdsStarter's banners and interstitials and on the second
// network's placements named there. There is no pacing: every call shows an ad whenever one
// is available, by a fixed order of preference. The first instance survives scene changes;
// later copies remove themselves.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/ads/ads_run.h"
#include "platform/ad_network_b/ad_network_b.h"

#include <string>

class AdsController : public engine::Cloneable<AdsController> {
public:
    static inline engine::Ref<AdsController>& Instance = run::ads.controller;

    // Pause, level completed, level failed, and panels carrying FailAds.
    void FailPauseCompleteAds();
    // Every loading screen. Never the second network's video placement.
    void ShowLoadingAds();
    void ShowOrvexRewardedVideo();
    void HandleShowResult(platform::ShowResult result);
    void ShowKelvoRewarded();
    void ShowSmallBanner();
    void HideSmallBanner();
    void DestroySmallBanner();
    void ShowMediumBanner();
    void HideMediumBanner();
    void DestroyMediumBanner();
    void ShowLargeBanner();
    void HideLargeBanner();
    void DestroyLargeBanner();
    void LoadImageInter();
    void LoadVideoInter();
    void ShowKelvoImage();
    void ShowKelvoVideo();
    void ShgowOrvexImage();
    void ShowOrvexVideo();
    void DestoryImageInter();
    void DestoryVideoInter();
    // Clears "Privacy" and goes back to the consent screen, without telling the second network.
    void ConsentWithDrawn();

    void onCreate() override;

    // The placement's content when it is an ad that can be shown, else null.
    static std::shared_ptr<platform::ShowAdPlacementContent> showableContent(const std::string& placementId);
};
