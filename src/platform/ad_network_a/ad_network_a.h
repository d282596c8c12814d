#pragma once
// The first ad network (Kelvo), simulated: initialise with an application id, banners of
// custom sizes at named positions, image and video interstitials and the one rewarded-video
// object. Loads take real time and fill or fail by configuration (--ads) or by script; events
// arrive on the main thread in the order the real SDK raises them. Nothing loads before
// initialise. Every call but the isLoaded() query is recorded in calls(), every delivered
// event in events().
#include "platform/ad_sim/ad_event.h"
#include "platform/ad_sim/ad_sim.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The SDK's named banner positions.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

// Position names as remote settings write them, compared exactly and case-sensitively:
// "topLeft", "topRight", "topCenter", "bottomLeft", "bottomRight", "bottomCenter", "center".
std::optional<AdPosition> adPositionFromName(std::string_view name);
const char* adPositionName(AdPosition p);

struct AdSize {
    int width = 320;
    int height = 50;
};

// An ad request. The game sends empty ones: no keywords, no extras, no consent flags.
struct AdRequest {
    std::vector<std::string> keywords;
};

struct AdFailedToLoadEventArgs {
    std::string message;
};

struct Reward {
    std::string type;
    double amount = 0.0;
};

class AdNetworkA {
public:
    // The network's published test identifiers. The simulator serves every ad unit the same
    // way (by configuration); every ad it shows is labelled a test ad.
    static constexpr const char* testAppId = "kv-app-test~0000000000";
    static constexpr const char* testBannerId = "kv-test/banner";
    static constexpr const char* testInterstitialId = "kv-test/interstitial";
    static constexpr const char* testRewardedId = "kv-test/rewarded-video";

    static void initialize(const std::string& appId);
    static bool initialized();
    static const std::string& appId();
    // The SDK's single rewarded-video object.
    static class RewardBasedVideoAd& rewardBasedVideo();

    static const std::vector<AdCall>& calls() { return AdSim::get().calls(AdNetworkId::A); }
    static const std::vector<AdCall>& events() { return AdSim::get().events(AdNetworkId::A); }
    // A new engine starts with a fresh SDK: no ads, no handlers, not initialised.
    static void reset();
};

namespace detail {
struct KelvoAdState;
}

// A banner view. It is on screen once loaded unless hidden; destroy() (or dropping the view)
// takes it away for good.
class BannerView {
public:
    BannerView(std::string adUnitId, AdSize size, AdPosition position);
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    void loadAd(const AdRequest& request);
    void show();
    void hide();
    void destroy();

    bool isLoaded() const;
    bool isVisible() const; // loaded, not hidden, not destroyed
    const std::string& adUnitId() const;
    AdSize size() const;
    AdPosition position() const;

    AdEvent<>& onAdLoaded();
    AdEvent<const AdFailedToLoadEventArgs&>& onAdFailedToLoad();
    AdEvent<>& onAdOpening();
    AdEvent<>& onAdClosed();
    AdEvent<>& onAdLeavingApplication();

private:
    std::shared_ptr<detail::KelvoAdState> s_;
};

// An interstitial: full screen, closed by the player. Image or video is the ad unit's format
// in the configuration (image when not given). One show per load.
class InterstitialAd {
public:
    explicit InterstitialAd(std::string adUnitId);
    ~InterstitialAd();
    InterstitialAd(const InterstitialAd&) = delete;
    InterstitialAd& operator=(const InterstitialAd&) = delete;

    void loadAd(const AdRequest& request);
    bool isLoaded() const;
    void show();
    void destroy();
    const std::string& adUnitId() const;

    AdEvent<>& onAdLoaded();
    AdEvent<const AdFailedToLoadEventArgs&>& onAdFailedToLoad();
    AdEvent<>& onAdOpening();
    AdEvent<>& onAdClosed();
    AdEvent<>& onAdLeavingApplication();

private:
    std::shared_ptr<detail::KelvoAdState> s_;
};

// The rewarded video. Shown: opening, started; watched to the end: rewarded; then closed.
// Closed early: only closed.
class RewardBasedVideoAd {
    friend class AdNetworkA;

public:
    RewardBasedVideoAd();
    ~RewardBasedVideoAd();
    RewardBasedVideoAd(const RewardBasedVideoAd&) = delete;
    RewardBasedVideoAd& operator=(const RewardBasedVideoAd&) = delete;

    void loadAd(const AdRequest& request, const std::string& adUnitId);
    bool isLoaded() const;
    void show();
    const std::string& adUnitId() const;

    AdEvent<>& onAdLoaded();
    AdEvent<const AdFailedToLoadEventArgs&>& onAdFailedToLoad();
    AdEvent<>& onAdOpening();
    AdEvent<>& onAdStarted();
    AdEvent<const Reward&>& onAdRewarded();
    AdEvent<>& onAdClosed();
    AdEvent<>& onAdLeavingApplication();

private:
    std::shared_ptr<detail::KelvoAdState> s_;
};

} // namespace platform
