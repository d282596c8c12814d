/*
 * Simulates one ad SDK on top of the shared AdSim. The three ad classes are thin handles on a
 * shared KelvoAdState, and the free functions here do the work on that state. A load asks AdSim
 * for an outcome, applies it after its latency and posts an event; a show opens the ad in AdSim,
 * whose callbacks post the later events. The SDK must be initialised before a load, or that load
 * ends in a failure event.
 */
#include "platform/ad_network_a/ad_network_a.h"

namespace platform {

namespace detail {

// Everything one ad knows, whichever class fronts it. It is held by shared_ptr because posted
// events and delayed load results can outlive the handle that started them.
struct KelvoAdState {
    enum class Type { Banner, Interstitial, Rewarded };
    Type type = Type::Banner;
    std::string unitId;
    AdSize size;
    AdPosition position = AdPosition::Top;
    bool loaded = false;
    // Independent of loaded: a banner hidden while its load is running stays off screen when the
    // ad arrives.
    bool hidden = false;
    bool destroyed = false;
    std::uint64_t generation = 0; // a newer load or a destroy makes older results stale
    // Assigned by BannerView; it stays 0 for full-screen ads.
    int bannerKey = 0;

    AdEvent<> loadedEvent, openingEvent, startedEvent, closedEvent, leavingEvent;
    AdEvent<const AdFailedToLoadEventArgs&> failedEvent;
    AdEvent<const Reward&> rewardedEvent;

    const char* className() const {
        switch (type) {
        case Type::Banner:
            return "BannerView";
        case Type::Interstitial:
            return "InterstitialAd";
        case Type::Rewarded:
            return "RewardBasedVideoAd";
        }
        return "";
    }
};

} // namespace detail

namespace {

using State = detail::KelvoAdState;
constexpr AdNetworkId A = AdNetworkId::A;

struct Sdk {
    bool initialized = false;
    std::string appId;
};

Sdk& sdk() {
    static Sdk s;
    return s;
}

AdSim& sim() {
    return AdSim::get();
}

void record(const State& s, const std::string& call, std::vector<std::string> args = {}) {
    sim().record(A, std::string(s.className()) + "." + call, std::move(args));
}

// Raises an event at the next delivery point unless the ad has been destroyed by then.
template <class Fire>
void emit(const std::shared_ptr<State>& s, const char* name, Fire fire, std::vector<std::string> args = {}) {
    // The copied pointer keeps the state alive until delivery, so an event posted just before the
    // handle is dropped finds the destroyed flag set instead of freed memory.
    sim().post([s, name, fire, args = std::move(args)]() mutable {
        if (s->destroyed) return;
        // Recorded before firing, so the event stands in the log ahead of whatever its handler
        // causes.
        sim().recordEvent(A, std::string(s->className()) + "." + name, std::move(args));
        fire(*s);
    });
}

ScreenAnchor anchorOf(AdPosition p) {
    switch (p) {
    case AdPosition::Top:
        return ScreenAnchor::TopCenter;
    case AdPosition::Bottom:
        return ScreenAnchor::BottomCenter;
    case AdPosition::TopLeft:
        return ScreenAnchor::TopLeft;
    case AdPosition::TopRight:
        return ScreenAnchor::TopRight;
    case AdPosition::BottomLeft:
        return ScreenAnchor::BottomLeft;
    case AdPosition::BottomRight:
        return ScreenAnchor::BottomRight;
    case AdPosition::Center:
        return ScreenAnchor::Center;
    }
    // Reached only for a value outside the enum.
    return ScreenAnchor::TopCenter;
}

void bannerTapped(const std::shared_ptr<State>& s);

// Puts a banner on screen or takes it off to match its state.
void syncBanner(const std::shared_ptr<State>& s) {
    // Loading calls this for full-screen ads too, which have no banner to put up.
    if (s->type != State::Type::Banner) return;
    if (s->loaded && !s->hidden && !s->destroyed) {
        BannerState b;
        b.network = A;
        b.adUnitId = s->unitId;
        b.label =
            "TEST AD - Kelvo banner " + std::to_string(s->size.width) + "x" + std::to_string(s->size.height);
        b.size = {s->size.width, s->size.height};
        b.anchor = anchorOf(s->position);
        // The simulator keeps the tap callback, so it holds the state weakly and a tap after the
        // state is gone does nothing.
        std::weak_ptr<State> weak = s;
        sim().putBanner(s->bannerKey, std::move(b), [weak] {
            if (auto st = weak.lock()) bannerTapped(st);
        });
    } else {
        sim().removeBanner(s->bannerKey);
    }
}

// The player taps a banner: the advertiser's page opens outside the game, then they return.
void bannerTapped(const std::shared_ptr<State>& s) {
    // Posted separately, and each one checks for destruction at delivery: a handler that destroys
    // the banner on opening silences the two that follow.
    emit(s, "onAdOpening", [](State& st) { st.openingEvent.invoke(); });
    emit(s, "onAdLeavingApplication", [](State& st) { st.leavingEvent.invoke(); });
    emit(s, "onAdClosed", [](State& st) { st.closedEvent.invoke(); });
}

AdKind kindOf(const State& s) {
    switch (s.type) {
    case State::Type::Banner:
        return AdKind::Banner;
    case State::Type::Interstitial:
        return AdKind::Interstitial;
    case State::Type::Rewarded:
        return AdKind::Rewarded;
    }
    return AdKind::Banner;
}

// Applies a load's outcome once its latency has passed. If load is called twice, the generation
// goes from 1 to 2, and the first result, still carrying 1, is dropped without an event.
void finishLoad(const std::shared_ptr<State>& s, std::uint64_t generation, const AdOutcome& o) {
    sim().after(o.latency, [s, generation, o] {
        if (s->destroyed || s->generation != generation) return;
        s->loaded = o.fill;
        // State and screen are updated before the event is posted, so a handler for onAdLoaded
        // already finds isLoaded() true.
        syncBanner(s);
        if (o.fill) {
            emit(s, "onAdLoaded", [](State& st) { st.loadedEvent.invoke(); });
        } else {
            emit(
                s, "onAdFailedToLoad",
                [message = o.message](State& st) { st.failedEvent.invoke(AdFailedToLoadEventArgs{message}); },
                {o.message});
        }
    });
}

void load(const std::shared_ptr<State>& s) {
    if (s->destroyed) return;
    // Starting a load invalidates the one before it and gives up the ad already held: a banner on
    // screen is taken off until the new result arrives.
    const std::uint64_t generation = ++s->generation;
    s->loaded = false;
    syncBanner(s);
    // Early failures use the same path with zero latency, so callers hear of them through
    // onAdFailedToLoad, as with any other failed load.
    if (!sdk().initialized) return finishLoad(s, generation, {false, "Kelvo SDK is not initialised", 0.0});
    if (s->unitId.empty()) return finishLoad(s, generation, {false, "Ad unit id is empty", 0.0});
    finishLoad(s, generation, sim().decide(A, kindOf(*s), s->unitId));
}

// Puts a loaded interstitial or rewarded video on screen. One show per load.
void showFullScreen(const std::shared_ptr<State>& s) {
    // A show without a loaded ad, or while the simulator is showing another, is dropped without an
    // event and leaves a loaded ad loaded.
    if (s->destroyed || !s->loaded || sim().showing()) return;
    ShownAd ad;
    ad.network = A;
    ad.adUnitId = s->unitId;
    if (s->type == State::Type::Rewarded) {
        ad.format = AdFormat::RewardedVideo;
    } else {
        const AdUnitConfig* u = sim().unitConfig(A, s->unitId);
        // An unlisted unit or one without a format compares unequal to "video" and so becomes an
        // image ad.
        ad.format = u && u->format == "video" ? AdFormat::VideoInterstitial : AdFormat::ImageInterstitial;
    }
    std::weak_ptr<State> weak = s;
    if (s->type == State::Type::Rewarded) {
        // The reward hangs on completion alone and is the same for every unit, whatever the
        // configuration says.
        ad.onComplete = [weak] {
            if (auto st = weak.lock())
                emit(st, "onAdRewarded",
                     [](State& x) {
                         x.rewardedEvent.invoke(Reward{"Reward", 1.0});
                     },
                     {"Reward", "1"});
        };
    }
    // The completion flag is ignored: closing is reported alike for a watched and an abandoned ad,
    // and the reward goes through onComplete.
    ad.onClose = [weak](bool) {
        if (auto st = weak.lock()) emit(st, "onAdClosed", [](State& x) { x.closedEvent.invoke(); });
    };
    ad.onTap = [weak] {
        if (auto st = weak.lock())
            emit(st, "onAdLeavingApplication", [](State& x) { x.leavingEvent.invoke(); });
    };
    // The ad is spent before it opens, so another show needs another load.
    s->loaded = false;
    sim().open(std::move(ad));
    emit(s, "onAdOpening", [](State& x) { x.openingEvent.invoke(); });
    if (s->type == State::Type::Rewarded) emit(s, "onAdStarted", [](State& x) { x.startedEvent.invoke(); });
}

// Repeated calls do nothing, which lets the destructor follow an explicit destroy(). The new
// generation discards a load in flight, and the flag silences events that are already posted.
void destroyAd(const std::shared_ptr<State>& s) {
    if (s->destroyed) return;
    s->destroyed = true;
    s->loaded = false;
    ++s->generation;
    sim().removeBanner(s->bannerKey);
}

} // namespace

std::optional<AdPosition> adPositionFromName(std::string_view name) {
    // Must stay the inverse of adPositionName. The enum's Top and Bottom are the centred
    // positions, spelled "topCenter" and "bottomCenter".
    static const std::pair<const char*, AdPosition> names[] = {
        {"topLeft", AdPosition::TopLeft},         {"topRight", AdPosition::TopRight},
        {"topCenter", AdPosition::Top},           {"bottomLeft", AdPosition::BottomLeft},
        {"bottomRight", AdPosition::BottomRight}, {"bottomCenter", AdPosition::Bottom},
        {"center", AdPosition::Center},
    };
    for (const auto& [n, p] : names)
        if (name == n) return p;
    return std::nullopt;
}

const char* adPositionName(AdPosition p) {
    switch (p) {
    case AdPosition::Top:
        return "topCenter";
    case AdPosition::Bottom:
        return "bottomCenter";
    case AdPosition::TopLeft:
        return "topLeft";
    case AdPosition::TopRight:
        return "topRight";
    case AdPosition::BottomLeft:
        return "bottomLeft";
    case AdPosition::BottomRight:
        return "bottomRight";
    case AdPosition::Center:
        return "center";
    }
    return "topCenter";
}

// ---------------------------------------------------------------------------------------
// AdNetworkA

void AdNetworkA::initialize(const std::string& id) {
    // The id isn't checked: even an empty one marks the SDK as initialised. A repeated call
    // replaces the id, and loads that failed earlier aren't started again.
    sim().record(A, "initialize", {id});
    sdk().initialized = true;
    sdk().appId = id;
}

bool AdNetworkA::initialized() {
    return sdk().initialized;
}
const std::string& AdNetworkA::appId() {
    return sdk().appId;
}

// One object for the whole run, built on first use.
RewardBasedVideoAd& AdNetworkA::rewardBasedVideo() {
    static RewardBasedVideoAd video;
    return video;
}

void AdNetworkA::reset() {
    sdk() = Sdk{};
    // The object itself stays, so references to it remain valid; giving it a new state clears its
    // unit id, its handlers and its loaded ad.
    RewardBasedVideoAd& v = rewardBasedVideo();
    v.s_ = std::make_shared<State>();
    v.s_->type = State::Type::Rewarded;
}

// ---------------------------------------------------------------------------------------
// BannerView

BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position)
    : s_(std::make_shared<State>()) {
    s_->type = State::Type::Banner;
    s_->unitId = std::move(adUnitId);
    s_->size = size;
    s_->position = position;
    // Needed before the first syncBanner, which addresses the banner on screen by this key.
    s_->bannerKey = sim().newBannerKey();
    record(*s_, "create",
           {s_->unitId, std::to_string(size.width) + "x" + std::to_string(size.height),
            adPositionName(position)});
}

// Goes straight to destroyAd, so dropping a view records no "destroy" call, unlike destroy().
BannerView::~BannerView() {
    destroyAd(s_);
} // a dropped view leaves no banner behind

// The request's contents have no effect on the outcome.
void BannerView::loadAd(const AdRequest&) {
    record(*s_, "loadAd", {s_->unitId});
    load(s_);
}

void BannerView::show() {
    record(*s_, "show", {s_->unitId});
    // Before the ad has loaded this only clears the flag; the banner then appears when the load
    // succeeds.
    s_->hidden = false;
    syncBanner(s_);
}

void BannerView::hide() {
    record(*s_, "hide", {s_->unitId});
    // The ad stays loaded, so show() brings it back without a new load.
    s_->hidden = true;
    syncBanner(s_);
}

void BannerView::destroy() {
    record(*s_, "destroy", {s_->unitId});
    destroyAd(s_);
}

bool BannerView::isLoaded() const {
    return s_->loaded && !s_->destroyed;
}
bool BannerView::isVisible() const {
    return s_->loaded && !s_->hidden && !s_->destroyed;
}
const std::string& BannerView::adUnitId() const {
    return s_->unitId;
}
AdSize BannerView::size() const {
    return s_->size;
}
AdPosition BannerView::position() const {
    return s_->position;
}
// The accessors return the event itself, for callers to attach handlers to. It lives in the shared
// state, so a reference to it mustn't be kept beyond the view.
AdEvent<>& BannerView::onAdLoaded() {
    return s_->loadedEvent;
}
AdEvent<const AdFailedToLoadEventArgs&>& BannerView::onAdFailedToLoad() {
    return s_->failedEvent;
}
AdEvent<>& BannerView::onAdOpening() {
    return s_->openingEvent;
}
AdEvent<>& BannerView::onAdClosed() {
    return s_->closedEvent;
}
AdEvent<>& BannerView::onAdLeavingApplication() {
    return s_->leavingEvent;
}

// ---------------------------------------------------------------------------------------
// InterstitialAd

InterstitialAd::InterstitialAd(std::string adUnitId) : s_(std::make_shared<State>()) {
    s_->type = State::Type::Interstitial;
    s_->unitId = std::move(adUnitId);
    record(*s_, "create", {s_->unitId});
}

// Dropping the object while its ad is on screen also ends its events: the later close and tap find
// the state gone or marked destroyed.
InterstitialAd::~InterstitialAd() {
    destroyAd(s_);
}

void InterstitialAd::loadAd(const AdRequest&) {
    record(*s_, "loadAd", {s_->unitId});
    load(s_);
}

bool InterstitialAd::isLoaded() const {
    return s_->loaded && !s_->destroyed;
}

// The call is recorded even when nothing can be shown. No event tells the caller so; isLoaded()
// has to be asked first.
void InterstitialAd::show() {
    record(*s_, "show", {s_->unitId});
    showFullScreen(s_);
}

void InterstitialAd::destroy() {
    record(*s_, "destroy", {s_->unitId});
    destroyAd(s_);
}

const std::string& InterstitialAd::adUnitId() const {
    return s_->unitId;
}
AdEvent<>& InterstitialAd::onAdLoaded() {
    return s_->loadedEvent;
}
AdEvent<const AdFailedToLoadEventArgs&>& InterstitialAd::onAdFailedToLoad() {
    return s_->failedEvent;
}
AdEvent<>& InterstitialAd::onAdOpening() {
    return s_->openingEvent;
}
AdEvent<>& InterstitialAd::onAdClosed() {
    return s_->closedEvent;
}
AdEvent<>& InterstitialAd::onAdLeavingApplication() {
    return s_->leavingEvent;
}

// ---------------------------------------------------------------------------------------
// RewardBasedVideoAd

RewardBasedVideoAd::RewardBasedVideoAd() : s_(std::make_shared<State>()) {
    s_->type = State::Type::Rewarded;
}
RewardBasedVideoAd::~RewardBasedVideoAd() = default;

void RewardBasedVideoAd::loadAd(const AdRequest&, const std::string& adUnitId) {
    // The unit comes with each load instead of the constructor, and must be stored first because
    // load() reads it from the state.
    s_->unitId = adUnitId;
    record(*s_, "loadAd", {adUnitId});
    load(s_);
}

bool RewardBasedVideoAd::isLoaded() const {
    // No destroyed check as in the other classes: this one has no destroy(), so the flag stays
    // false.
    return s_->loaded;
}

void RewardBasedVideoAd::show() {
    record(*s_, "show", {s_->unitId});
    showFullScreen(s_);
}

const std::string& RewardBasedVideoAd::adUnitId() const {
    return s_->unitId;
}
AdEvent<>& RewardBasedVideoAd::onAdLoaded() {
    return s_->loadedEvent;
}
AdEvent<const AdFailedToLoadEventArgs&>& RewardBasedVideoAd::onAdFailedToLoad() {
    return s_->failedEvent;
}
AdEvent<>& RewardBasedVideoAd::onAdOpening() {
    return s_->openingEvent;
}
// Raised for rewarded videos only, posted right after the opening event.
AdEvent<>& RewardBasedVideoAd::onAdStarted() {
    return s_->startedEvent;
}
AdEvent<const Reward&>& RewardBasedVideoAd::onAdRewarded() {
    return s_->rewardedEvent;
}
AdEvent<>& RewardBasedVideoAd::onAdClosed() {
    return s_->closedEvent;
}
AdEvent<>& RewardBasedVideoAd::onAdLeavingApplication() {
    return s_->leavingEvent;
}

} // namespace platform
