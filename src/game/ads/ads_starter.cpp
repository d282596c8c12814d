/*
 * Reads the ad ids and modes from remote settings, starts both ad networks once consent is stored,
 * and creates and replaces the banners and interstitials. HandleRemoteConfig fills the fields on
 * each fetch, InitAds starts the networks, and RequestAds follows after a delay. Ids and test
 * modes are read at the moment a network starts or an ad is requested, so settings that arrive
 * later affect only later requests. Every path to a network goes through refuseWithoutConsent. Ad
 * events come back as calls to the small handler methods at the end.
 */
#include "game/ads/ads_starter.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/progress/save_keys.h"
#include "platform/ad_network_b/ad_network_b.h"
#include "platform/pref_store.h"
#include "platform/remote_settings.h"

#include <vector>

using platform::AdNetworkA;
using platform::AdNetworkB;
using platform::RemoteSettings;

// The test ids come from the network's own constants and replace the real ids whenever
// kelvoTestMode is on.
AdsStarter::AdsStarter()
    : kelvoTestAppId(AdNetworkA::testAppId), kelvoBannerTestId(AdNetworkA::testBannerId),
      kelvoInterTestId(AdNetworkA::testInterstitialId), kelvoRewardedTestId(AdNetworkA::testRewardedId) {}

void AdsStarter::onCreate() {
    if (!Instance) {
        Instance = this;
        engine::dontDestroyOnLoad(gameObject());
    } else if (Instance.get() != this) {
        // The first scene was loaded again (consent withdrawn): the first holder keeps its ads.
        engine::destroy(gameObject());
    }
    // A later copy reaches this line too, even though it was just marked for destruction. The
    // markedForDestroy test makes it ignore settings, and the Ref covers a callback that comes
    // after the object is gone; onDestroy ends the subscription.
    remoteToken_ = RemoteSettings::subscribe([self = engine::Ref<AdsStarter>(this)](bool f, bool c, int r) {
        if (self && !self->markedForDestroy()) self->HandleRemoteConfig(f, c, r);
    });
}

void AdsStarter::onDestroy() {
    RemoteSettings::unsubscribe(remoteToken_);
}

namespace {

// A key that is present with a value of the wrong type reads its fallback; the caller warns
// once per fetch with every such key.
std::string readString(const char* key, const std::string& fallback, std::vector<std::string>& wrong) {
    static const std::string probe = "\x01";
    // Asks for the value with a fallback that no real setting would hold. Getting that fallback
    // back although the key exists means the value could not be read as a string.
    if (RemoteSettings::hasKey(key) && RemoteSettings::getString(key, probe) == probe)
        wrong.emplace_back(key);
    return RemoteSettings::getString(key, fallback);
}

bool readBool(const char* key, bool fallback, std::vector<std::string>& wrong) {
    // Neither bool can serve as a marker, so the key is read with both fallbacks. A real bool
    // gives the same answer twice; a value of another type returns false and then true, and that
    // difference gives it away.
    if (RemoteSettings::hasKey(key) &&
        RemoteSettings::getBool(key, false) != RemoteSettings::getBool(key, true))
        wrong.emplace_back(key);
    return RemoteSettings::getBool(key, fallback);
}

} // namespace

// The three arguments are not needed, since the values are read from RemoteSettings directly.
// Every field is written on each fetch, so a key that has vanished goes back to the game's default
// and does not keep its earlier remote value.
void AdsStarter::HandleRemoteConfig(bool, bool, int) {
    std::vector<std::string> wrong;
    kelvoAppID = readString("kelvoAppID", default_kelvoAppID, wrong);
    orvexAppID = readString("orvexAppID", default_orvexAppID, wrong);
    kelvoTestMode = readBool("kelvoTestMode", default_kelvoTestMode, wrong);
    orvexTestMode = readBool("orvexTestMode", default_orvexTestMode, wrong);
    usingOrvexBanner = readBool("usingOrvexBanner", default_usingOrvexBanner, wrong);
    smallBannerID = readString("smallBannerID", default_smallBannerID, wrong);
    mediumBannerID = readString("mediumBannerID", default_mediumBannerID, wrong);
    largeBannerID = readString("largeBannerID", default_largeBannerID, wrong);
    orvexBannerID = readString("orvexBannerID", default_orvexBannerID, wrong);
    imageInterID = readString("imageInterID", default_imageInterID, wrong);
    orvexImageID = readString("orvexImageID", default_orvexImageID, wrong);
    videoInterID = readString("videoInterID", default_videoInterID, wrong);
    orvexVideoID = readString("orvexVideoID", default_orvexVideoID, wrong);
    KelvoRewardedID = readString("KelvoRewardedID", default_KelvoRewardedID, wrong);
    orvexRewardedID = readString("orvexRewardedID", default_orvexRewardedID, wrong);
    smallBannerPos = readString("smallBannerPos", "", wrong);
    mediumBannerPos = readString("mediumBannerPos", "", wrong);
    largeBannerPos = readString("largeBannerPos", "", wrong);
    orvexBannerPos = readString("orvexBannerPos", "", wrong);
    if (!wrong.empty()) {
        std::string list;
        // Joins the keys with commas, so a fetch with two bad keys logs one line such as
        // "kelvoAppID, orvexTestMode".
        for (const auto& k : wrong)
            list += (list.empty() ? "" : ", ") + k;
        engine::Log::warning("Remote settings: wrong type for " + list +
                             "; using the game's own values there");
    }
    // Has to come last, because it turns the position names read above into the positions that
    // makeBanner is given.
    GetBannerPositions();
}

void AdsStarter::GetBannerPositions() {
    // There are three outcomes: an empty name restores the default, a known name sets its
    // position, and an unknown one leaves whatever an earlier fetch had set.
    const auto pick = [](const std::string& name, platform::AdPosition fallback, platform::AdPosition& pos) {
        if (name.empty()) {
            pos = fallback;
            return;
        }
        if (auto p = platform::adPositionFromName(name)) pos = *p; // an unknown name changes nothing
    };
    pick(smallBannerPos, default_smallBannerPosition, smallBannerPosition);
    pick(mediumBannerPos, default_mediumBannerPosition, mediumBannerPosition);
    pick(largeBannerPos, default_largeBannerPosition, largeBannerPosition);
}

bool AdsStarter::consentGiven() {
    // Only a stored 1 counts as consent. It is read afresh on every call, so a withdrawal takes
    // hold at the very next request.
    return platform::PrefStore::getInt(SaveKeys::Privacy) == 1;
}

namespace {
// Consent fails safe: without it (or with a store we cannot read) no network starts and no ad
// is asked for, whoever calls.
bool refuseWithoutConsent(const char* what) {
    // Returns true when the caller must stop. The text passed in completes the log line, as in
    // "Ads: no consent given; the small banner request not done".
    if (AdsStarter::consentGiven()) return false;
    engine::Log::warning(std::string("Ads: no consent given; ") + what + " not done");
    return true;
}
} // namespace

void AdsStarter::InitAds() {
    if (refuseWithoutConsent("starting the ad networks")) return;
    // Both networks are given the ids and test modes held at this moment; a later settings fetch
    // does not start them again.
    AdNetworkB::initialize(orvexAppID, orvexTestMode);
    AdNetworkA::initialize(kelvoTestMode ? kelvoTestAppId : kelvoAppID);
    // Points at the network's own rewarded video object, which this class neither creates nor
    // destroys.
    rewardBasedVideo = &AdNetworkA::rewardBasedVideo();
    // Consent may be withdrawn during the delay; each request made by RequestAds checks it again.
    invoke(&AdsStarter::RequestAds, requestDelay);
}

// Loads only what is wanted from the start. The medium and large banners and the video
// interstitial wait for their own request calls.
void AdsStarter::RequestAds() {
    RequestSmallBanner();
    RequestImageInterstitial();
    RequestRewardBasedVideo();
}

// Builds any of the three banners. The Handlers argument holds member function pointers, so the
// event wiring is written once and each banner still reaches its own methods.
std::shared_ptr<platform::BannerView> AdsStarter::makeBanner(const std::string& id, int w, int h,
                                                             platform::AdPosition pos, const Handlers& hs) {
    auto banner = std::make_shared<platform::BannerView>(kelvoTestMode ? kelvoBannerTestId : id,
                                                         platform::AdSize{w, h}, pos);
    banner->onAdLoaded().add(*this, [this, f = hs.loaded] { (this->*f)(); });
    banner->onAdFailedToLoad().add(
        *this, [this, f = hs.failed](const platform::AdFailedToLoadEventArgs& a) { (this->*f)(a); });
    banner->onAdOpening().add(*this, [this, f = hs.opened] { (this->*f)(); });
    banner->onAdClosed().add(*this, [this, f = hs.closed] { (this->*f)(); });
    banner->onAdLeavingApplication().add(*this, [this, f = hs.leaving] { (this->*f)(); });
    // All handlers are attached before loading starts, so no event of this load can be missed.
    banner->loadAd(platform::AdRequest{});
    // Keeps the new banner off the screen until something calls show(): SmallBannerLoaded for the
    // small one, AdsController for the others.
    banner->hide();
    return banner;
}

void AdsStarter::RequestSmallBanner() {
    if (refuseWithoutConsent("the small banner request")) return;
    // The old view is told to go away before its pointer is replaced; just dropping the pointer
    // would not ask the network to remove it.
    if (smallBanner) smallBanner->destroy();
    engine::Log::debug("SmallBanner is Requested");
    // The handlers are listed as loaded, failed, opened, closed, leaving. Most of them share one
    // signature, so swapping two, say opened and closed, would still compile and only misroute the
    // events.
    smallBanner = makeBanner(smallBannerID, smallBannerWidth, smallBannerHeight, smallBannerPosition,
                             {&AdsStarter::SmallBannerLoaded, &AdsStarter::SmallBannerFailedToLoad,
                              &AdsStarter::SmallBannerOpened, &AdsStarter::SmallBannerClosed,
                              &AdsStarter::SmallBannerLeavingApplication});
}

void AdsStarter::RequestMediumBanner() {
    if (refuseWithoutConsent("the medium banner request")) return;
    if (mediumBanner) mediumBanner->destroy();
    mediumBanner = makeBanner(mediumBannerID, mediumBannerWidth, mediumBannerHeight, mediumBannerPosition,
                              {&AdsStarter::MediumBannerLoaded, &AdsStarter::MediumBannerFailedToLoad,
                               &AdsStarter::MediumBannerOpened, &AdsStarter::MediumBannerClosed,
                               &AdsStarter::MediumBannerLeavingApplication});
}

void AdsStarter::RequestLargeBanner() {
    if (refuseWithoutConsent("the large banner request")) return;
    if (largeBanner) largeBanner->destroy();
    largeBanner = makeBanner(largeBannerID, largeBannerWidth, largeBannerHeight, largeBannerPosition,
                             {&AdsStarter::LargeBannerLoaded, &AdsStarter::LargeBannerFailedToLoad,
                              &AdsStarter::LargeBannerOpened, &AdsStarter::LargeBannerClosed,
                              &AdsStarter::LargeBannerLeavingApplication});
}

// Works like makeBanner, without a size, a position or the hide step: an interstitial stays unseen
// until show() is called.
std::shared_ptr<platform::InterstitialAd> AdsStarter::makeInterstitial(const std::string& id,
                                                                       const Handlers& hs) {
    // Both kinds share the network's one interstitial test id.
    auto inter = std::make_shared<platform::InterstitialAd>(kelvoTestMode ? kelvoInterTestId : id);
    inter->onAdLoaded().add(*this, [this, f = hs.loaded] { (this->*f)(); });
    inter->onAdFailedToLoad().add(
        *this, [this, f = hs.failed](const platform::AdFailedToLoadEventArgs& a) { (this->*f)(a); });
    inter->onAdOpening().add(*this, [this, f = hs.opened] { (this->*f)(); });
    inter->onAdClosed().add(*this, [this, f = hs.closed] { (this->*f)(); });
    inter->onAdLeavingApplication().add(*this, [this, f = hs.leaving] { (this->*f)(); });
    inter->loadAd(platform::AdRequest{});
    return inter;
}

void AdsStarter::RequestImageInterstitial() {
    if (refuseWithoutConsent("the image interstitial request")) return;
    engine::Log::debug("Inter is Requested");
    // An interstitial shows once per load, so a new object takes the place of the old one, whether
    // or not that one was ever shown.
    if (imageInterstitial) imageInterstitial->destroy();
    imageInterstitial =
        makeInterstitial(imageInterID, {&AdsStarter::ImageInterLoaded, &AdsStarter::ImageInterFailedToLoad,
                                        &AdsStarter::ImageInterOpened, &AdsStarter::ImageInterClosed,
                                        &AdsStarter::ImageInterLeavingApplication});
}

// The first video interstitial is loaded when AdsController::LoadVideoInter asks for it. After
// that, VideoInterClosed keeps it renewed.
void AdsStarter::RequestVideoInterstitial() {
    if (refuseWithoutConsent("the video interstitial request")) return;
    if (videoInterstitial) videoInterstitial->destroy();
    videoInterstitial =
        makeInterstitial(videoInterID, {&AdsStarter::VideoInterLoaded, &AdsStarter::VideoInterFailedToLoad,
                                        &AdsStarter::VideoInterOpened, &AdsStarter::VideoInterClosed,
                                        &AdsStarter::VideoInterLeavingApplication});
}

void AdsStarter::RequestRewardBasedVideo() {
    if (refuseWithoutConsent("the rewarded video request")) return;
    // Lets a request work even if InitAds has not set the pointer yet.
    if (!rewardBasedVideo) rewardBasedVideo = &AdNetworkA::rewardBasedVideo();
    // The same rewarded video object is loaded again each time, so unlike the banners there is
    // nothing to destroy first.
    rewardBasedVideo->loadAd(platform::AdRequest{}, kelvoTestMode ? kelvoRewardedTestId : KelvoRewardedID);
}

// The small banner goes up as soon as it has loaded; the other two wait for the facade.
void AdsStarter::SmallBannerLoaded() {
    if (smallBanner) smallBanner->show();
}
// A failed load is not retried: the banner stays empty until it is requested again. The same holds
// for the other failure handlers below.
void AdsStarter::SmallBannerFailedToLoad(const platform::AdFailedToLoadEventArgs&) {}
void AdsStarter::SmallBannerOpened() {}
void AdsStarter::SmallBannerClosed() {}
void AdsStarter::SmallBannerLeavingApplication() {}
void AdsStarter::MediumBannerLoaded() {}
void AdsStarter::MediumBannerFailedToLoad(const platform::AdFailedToLoadEventArgs&) {}
void AdsStarter::MediumBannerOpened() {}
void AdsStarter::MediumBannerClosed() {}
void AdsStarter::MediumBannerLeavingApplication() {}
void AdsStarter::LargeBannerLoaded() {}
void AdsStarter::LargeBannerFailedToLoad(const platform::AdFailedToLoadEventArgs&) {}
void AdsStarter::LargeBannerOpened() {}
void AdsStarter::LargeBannerClosed() {}
void AdsStarter::LargeBannerLeavingApplication() {}
// Loading does not show anything; AdsController asks isLoaded() when the game wants an ad.
void AdsStarter::ImageInterLoaded() {}
void AdsStarter::ImageInterFailedToLoad(const platform::AdFailedToLoadEventArgs&) {}
void AdsStarter::ImageInterOpened() {}
// One show per load: a closed interstitial is replaced at once.
void AdsStarter::ImageInterClosed() {
    // The request checks consent again, so this chain of replacements ends once consent is
    // withdrawn.
    RequestImageInterstitial();
}
void AdsStarter::ImageInterLeavingApplication() {}
void AdsStarter::VideoInterLoaded() {}
void AdsStarter::VideoInterFailedToLoad(const platform::AdFailedToLoadEventArgs&) {}
void AdsStarter::VideoInterOpened() {}
void AdsStarter::VideoInterClosed() {
    // Renews the video in the same way as the image, so after its first request another one is
    // loading as soon as one closes.
    RequestVideoInterstitial();
}
void AdsStarter::VideoInterLeavingApplication() {}
