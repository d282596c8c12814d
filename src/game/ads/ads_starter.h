#pragma once
// The one holder of everything the game knows about its two ad networks: ids, test switches,
// banner positions and sizes (from remote settings, with the scene's fallbacks), and the first
// network's live ad objects. It starts both SDKs once the player has answered the consent
// screen and then asks for the first ads. The first instance survives scene changes; copies
// made by reloading the first scene remove themselves.
#include "engine/core/component.h"
#include "engine/core/ref.h"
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

    static inline engine::Ref<AdsStarter> Instance;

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

    void SmallBannerLoaded();
    void SmallBannerFailedToLoad(const platform::AdFailedToLoadEventArgs& args);
    void SmallBannerOpened();
    void SmallBannerClosed();
    void SmallBannerLeavingApplication();
    void MediumBannerLoaded();
    void MediumBannerFailedToLoad(const platform::AdFailedToLoadEventArgs& args);
    void MediumBannerOpened();
    void MediumBannerClosed();
    void MediumBannerLeavingApplication();
    void LargeBannerLoaded();
    void LargeBannerFailedToLoad(const platform::AdFailedToLoadEventArgs& args);
    void LargeBannerOpened();
    void LargeBannerClosed();
    void LargeBannerLeavingApplication();
    void ImageInterLoaded();
    void ImageInterFailedToLoad(const platform::AdFailedToLoadEventArgs& args);
    void ImageInterOpened();
    void ImageInterClosed();
    void ImageInterLeavingApplication();
    void VideoInterLoaded();
    void VideoInterFailedToLoad(const platform::AdFailedToLoadEventArgs& args);
    void VideoInterOpened();
    void VideoInterClosed();
    void VideoInterLeavingApplication();

    void onCreate() override;
    void onDestroy() override;

private:
    int remoteToken_ = 0;
    using BannerHandler = void (AdsStarter::*)();
    using FailHandler = void (AdsStarter::*)(const platform::AdFailedToLoadEventArgs&);
    struct Handlers {
        BannerHandler loaded;
        FailHandler failed;
        BannerHandler opened, closed, leaving;
    };
    std::shared_ptr<platform::BannerView> makeBanner(const std::string& id, int width, int height,
                                                     platform::AdPosition pos, const Handlers& h);
    std::shared_ptr<platform::InterstitialAd> makeInterstitial(const std::string& id, const Handlers& h);
};
