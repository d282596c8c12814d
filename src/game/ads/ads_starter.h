#pragma once
// The one holder of everything the game knows about its two ad networks: ids, test switches,
// banner positions and sizes (from remote settings, with the scene's fallbacks), and the first
// network's live ad objects. It starts both SDKs once the player has answered the consent
// screen and then asks for the first ads. The first instance survives scene changes; copies
// made by reloading the first scene remove themselves.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/ads/ads_run.h"
#include "platform/ad_network_a/ad_network_a.h"

#include <memory>
#include <string>

class AdsStarter : public engine::Cloneable<AdsStarter> {
public:
    // Fallbacks set in the scene's content.
    std::string default_kelvoAppID;
    std::string default_orvexAppID;
    bool default_kelvoTestMode = false;
    bool default_orvexTestMode = false;
    bool default_usingOrvexBanner = false;
    std::string default_smallBannerID, default_mediumBannerID, default_largeBannerID;
    std::string default_orvexBannerID;
    std::string default_imageInterID;
    std::string default_orvexImageID;
    std::string default_videoInterID;
    std::string default_orvexVideoID;
    std::string default_KelvoRewardedID;
    std::string default_orvexRewardedID;
    platform::AdPosition default_smallBannerPosition = platform::AdPosition::Top;
    platform::AdPosition default_mediumBannerPosition = platform::AdPosition::Top;
    platform::AdPosition default_largeBannerPosition = platform::AdPosition::Top;

    // Live values, written by HandleRemoteConfig.
    std::string kelvoAppID, orvexAppID;
    bool kelvoTestMode = false, orvexTestMode = false;
    bool usingOrvexBanner = false; // kept for the record; nothing switches on it
    std::string smallBannerID, mediumBannerID, largeBannerID, orvexBannerID, imageInterID, orvexImageID,
        videoInterID, orvexVideoID, KelvoRewardedID, orvexRewardedID;
    std::string smallBannerPos, mediumBannerPos, largeBannerPos, orvexBannerPos;
    platform::AdPosition smallBannerPosition = platform::AdPosition::Top;
    platform::AdPosition mediumBannerPosition = platform::AdPosition::Top;
    platform::AdPosition largeBannerPosition = platform::AdPosition::Top;

    int smallBannerWidth = 320, smallBannerHeight = 50;
    int mediumBannerWidth = 320, mediumBannerHeight = 100;
    int largeBannerWidth = 300, largeBannerHeight = 250;

    std::string kelvoTestAppId, kelvoBannerTestId, kelvoInterTestId, kelvoRewardedTestId;

    std::shared_ptr<platform::BannerView> smallBanner, mediumBanner, largeBanner;
    std::shared_ptr<platform::InterstitialAd> imageInterstitial, videoInterstitial;
    platform::RewardBasedVideoAd* rewardBasedVideo = nullptr;

    static inline engine::Ref<AdsStarter>& Instance = run::ads.starter;

    AdsStarter();

    // The 19 remote keys, in the order they are read.
    static constexpr const char* remoteKeys[] = {
        "kelvoAppID",     "orvexAppID",      "kelvoTestMode",  "orvexTestMode",   "usingOrvexBanner",
        "smallBannerID",  "mediumBannerID",  "largeBannerID",  "orvexBannerID",   "imageInterID",
        "orvexImageID",   "videoInterID",    "orvexVideoID",   "KelvoRewardedID", "orvexRewardedID",
        "smallBannerPos", "mediumBannerPos", "largeBannerPos", "orvexBannerPos"};
    // How long after InitAds the first ads are asked for, in scaled seconds.
    static constexpr double requestDelay = 1.5;

    // True once the player has agreed ("Privacy" is 1). Nothing starts or loads before that.
    static bool consentGiven();

    void InitAds();
    void RequestAds();
    void RequestSmallBanner();
    void RequestMediumBanner();
    void RequestLargeBanner();
    void RequestImageInterstitial();
    void RequestVideoInterstitial();
    void RequestRewardBasedVideo();
    void HandleRemoteConfig(bool wasUpdatedFromServer, bool settingsChanged, int serverResponse);
    void GetBannerPositions();

    // The first network's five ad units share the same five events. What the game does on each
    // is one table in ads_starter.cpp (onAdEvent); the named handlers only pick its cell.
    enum class AdUnit { SmallBanner, MediumBanner, LargeBanner, ImageInter, VideoInter };
    enum class AdUnitEvent { Loaded, FailedToLoad, Opened, Closed, LeavingApplication };
    void onAdEvent(AdUnit unit, AdUnitEvent event);

    void SmallBannerLoaded() { onAdEvent(AdUnit::SmallBanner, AdUnitEvent::Loaded); }
    void SmallBannerFailedToLoad(const platform::AdFailedToLoadEventArgs&) {
        onAdEvent(AdUnit::SmallBanner, AdUnitEvent::FailedToLoad);
    }
    void SmallBannerOpened() { onAdEvent(AdUnit::SmallBanner, AdUnitEvent::Opened); }
    void SmallBannerClosed() { onAdEvent(AdUnit::SmallBanner, AdUnitEvent::Closed); }
    void SmallBannerLeavingApplication() { onAdEvent(AdUnit::SmallBanner, AdUnitEvent::LeavingApplication); }
    void MediumBannerLoaded() { onAdEvent(AdUnit::MediumBanner, AdUnitEvent::Loaded); }
    void MediumBannerFailedToLoad(const platform::AdFailedToLoadEventArgs&) {
        onAdEvent(AdUnit::MediumBanner, AdUnitEvent::FailedToLoad);
    }
    void MediumBannerOpened() { onAdEvent(AdUnit::MediumBanner, AdUnitEvent::Opened); }
    void MediumBannerClosed() { onAdEvent(AdUnit::MediumBanner, AdUnitEvent::Closed); }
    void MediumBannerLeavingApplication() {
        onAdEvent(AdUnit::MediumBanner, AdUnitEvent::LeavingApplication);
    }
    void LargeBannerLoaded() { onAdEvent(AdUnit::LargeBanner, AdUnitEvent::Loaded); }
    void LargeBannerFailedToLoad(const platform::AdFailedToLoadEventArgs&) {
        onAdEvent(AdUnit::LargeBanner, AdUnitEvent::FailedToLoad);
    }
    void LargeBannerOpened() { onAdEvent(AdUnit::LargeBanner, AdUnitEvent::Opened); }
    void LargeBannerClosed() { onAdEvent(AdUnit::LargeBanner, AdUnitEvent::Closed); }
    void LargeBannerLeavingApplication() { onAdEvent(AdUnit::LargeBanner, AdUnitEvent::LeavingApplication); }
    void ImageInterLoaded() { onAdEvent(AdUnit::ImageInter, AdUnitEvent::Loaded); }
    void ImageInterFailedToLoad(const platform::AdFailedToLoadEventArgs&) {
        onAdEvent(AdUnit::ImageInter, AdUnitEvent::FailedToLoad);
    }
    void ImageInterOpened() { onAdEvent(AdUnit::ImageInter, AdUnitEvent::Opened); }
    void ImageInterClosed() { onAdEvent(AdUnit::ImageInter, AdUnitEvent::Closed); }
    void ImageInterLeavingApplication() { onAdEvent(AdUnit::ImageInter, AdUnitEvent::LeavingApplication); }
    void VideoInterLoaded() { onAdEvent(AdUnit::VideoInter, AdUnitEvent::Loaded); }
    void VideoInterFailedToLoad(const platform::AdFailedToLoadEventArgs&) {
        onAdEvent(AdUnit::VideoInter, AdUnitEvent::FailedToLoad);
    }
    void VideoInterOpened() { onAdEvent(AdUnit::VideoInter, AdUnitEvent::Opened); }
    void VideoInterClosed() { onAdEvent(AdUnit::VideoInter, AdUnitEvent::Closed); }
    void VideoInterLeavingApplication() { onAdEvent(AdUnit::VideoInter, AdUnitEvent::LeavingApplication); }

    void onCreate() override;
    void onDestroy() override;

private:
    int remoteToken_ = 0;
    // Wires an ad object's five events to onAdEvent for its unit.
    template <class Ad> void subscribe(Ad& ad, AdUnit unit);
    std::shared_ptr<platform::BannerView> makeBanner(const std::string& id, int width, int height,
                                                     platform::AdPosition pos, AdUnit unit);
    std::shared_ptr<platform::InterstitialAd> makeInterstitial(const std::string& id, AdUnit unit);
};
