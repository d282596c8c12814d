#pragma once
// The machinery both simulated ad networks share: a real-time clock that ignores the game's
// time scale, load timers, SDK events queued for the main thread, outcomes decided by the
// configuration or by a script, the call log, and the one full-screen ad and the banners on
// screen. The networks' own surfaces are in ad_network_a and ad_network_b.
#include "platform/ad_sim/ad_config.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class AdNetworkId { A, B };
enum class AdKind { Banner, Interstitial, Rewarded };
enum class AdFormat { ImageInterstitial, VideoInterstitial, RewardedVideo };
enum class ScreenAnchor { TopLeft, TopCenter, TopRight, BottomLeft, BottomCenter, BottomRight, Center };

const char* adNetworkName(AdNetworkId n);                           // "Kelvo", "Orvex"
const char* adFormatName(AdFormat f);                               // "image interstitial", ...
std::optional<AdNetworkId> adNetworkFromWord(const std::string& w); // "a", "b"
std::optional<AdKind> adKindFromWord(const std::string& w);         // "banner", "interstitial", "rewarded"

// One SDK call or one delivered event, with the real time it happened at.
struct AdCall {
    double time = 0.0;
    std::string name; // "InterstitialAd.loadAd", "onAdRewarded", ...
    std::vector<std::string> args;
    std::string text() const; // "InterstitialAd.loadAd(kv-test/interstitial)"
};

// Pixel rectangle, origin bottom-left like the UI and the mouse.
struct AdRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    bool contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// What the full-screen ad shows right now. The drawing pass and the UI read this; clicks in
// `closeButton` close the ad, clicks anywhere else on it tap through.
struct AdOverlayState {
    bool visible = false;
    AdNetworkId network = AdNetworkId::A;
    AdFormat format = AdFormat::ImageInterstitial;
    std::string label; // "TEST AD - Kelvo rewarded video"
    std::string adUnitId;
    double length = 0.0;      // seconds the ad runs
    double secondsLeft = 0.0; // countdown shown on the ad
    bool completed = false;   // watched to the end
    AdRect screen;
    AdRect closeButton;
};

struct BannerState {
    AdNetworkId network = AdNetworkId::A;
    std::string adUnitId;
    std::string label;
    glm::ivec2 size{320, 50}; // density-independent units, as the SDK was given them
    ScreenAnchor anchor = ScreenAnchor::TopCenter;
    AdRect rect; // on the current drawable
};

// A full-screen ad as a network hands it to the simulator.
struct ShownAd {
    AdNetworkId network = AdNetworkId::A;
    AdFormat format = AdFormat::ImageInterstitial;
    std::string adUnitId;
    std::function<void()> onComplete;            // the countdown reached its end
    std::function<void(bool completed)> onClose; // closed, after or before the end
    std::function<void()> onTap;                 // tapped through to the advertiser
};

struct AdOutcome {
    bool fill = true;
    std::string message;
    double latency = 0.0;
};

class AdSim {
public:
    static AdSim& get();
    // Forgets every ad, handler, timer and scripted outcome; configuration back to defaults.
    void reset();
    // Real seconds of the current engine (0 without one).
    double now() const;

    void configure(AdConfig c) { config_ = std::move(c); }
    const AdConfig& config() const { return config_; }
    const AdUnitConfig* unitConfig(AdNetworkId n, const std::string& unitId) const;

    // The next load of this kind fills or fails like this, whatever the configuration says.
    void scriptNext(AdNetworkId n, AdKind k, bool fill, std::string message);
    // Takes a scripted outcome if there is one, otherwise draws one from the configuration.
    AdOutcome decide(AdNetworkId n, AdKind k, const std::string& unitId);
    double showLength(AdFormat f) const;

    // Runs `fn` on the main thread once `seconds` of real time have passed.
    void after(double seconds, std::function<void()> fn);
    // An SDK event: delivered on the main thread at the next delivery point.
    void post(std::function<void()> fn);

    void record(AdNetworkId n, std::string name, std::vector<std::string> args = {});
    void recordEvent(AdNetworkId n, std::string name, std::vector<std::string> args = {});
    const std::vector<AdCall>& calls(AdNetworkId n) const { return calls_[int(n)]; }
    const std::vector<AdCall>& events(AdNetworkId n) const { return events_[int(n)]; }

    // The full-screen ad. open() is refused while another ad is on screen.
    bool open(ShownAd ad);
    bool showing() const { return shown_.has_value(); }
    // Full-screen ads shown and watched to the end since the engine started, per network.
    int shownCount(AdNetworkId n) const { return shownCount_[int(n)]; }
    int completedCount(AdNetworkId n) const { return completedCount_[int(n)]; }
    // The overlay laid out on a drawable of this size.
    AdOverlayState overlay(glm::ivec2 drawable) const;
    bool close();
    bool watchToEnd();
    bool tapThrough();
    // A click or touch at a pixel: the overlay first, then the banners. True when it hit an ad.
    bool click(glm::vec2 pixel, glm::ivec2 drawable);

    // Banners on screen, by a key the network keeps.
    int newBannerKey() { return nextBannerKey_++; }
    void putBanner(int key, BannerState state, std::function<void()> onTap);
    void removeBanner(int key);
    std::vector<BannerState> banners(glm::ivec2 drawable) const;

    // Called by the ads subsystem: timers and the countdown, then events (frame start);
    // clicks and touches of this frame, then events (after the frame's updates).
    void frame();
    void handleInput();
    void deliver();

private:
    struct Timer {
        double due;
        std::uint64_t seq;
        std::function<void()> fn;
    };
    struct Shown {
        ShownAd ad;
        double start = 0.0;
        double length = 0.0;
        bool completed = false;
    };
    void complete();
    struct Banner {
        BannerState state;
        std::function<void()> onTap;
    };

    AdConfig config_;
    std::map<std::pair<int, int>, std::deque<AdOutcome>> scripted_;
    std::vector<Timer> timers_;
    std::uint64_t timerSeq_ = 0;
    std::vector<std::function<void()>> eventQueue_;
    std::vector<AdCall> calls_[2];
    std::vector<AdCall> events_[2];
    std::optional<Shown> shown_;
    int shownCount_[2] = {0, 0};
    int completedCount_[2] = {0, 0};
    std::map<int, Banner> banners_;
    int nextBannerKey_ = 1;
};

} // namespace platform
