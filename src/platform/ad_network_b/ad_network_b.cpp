/*
 * Simulates an ad SDK built around placements, with AdSim deciding outcomes and delays. All state
 * sits in one static Sdk: a map of full-screen placements that load themselves, retry after
 * failure and reload after closing, and a single banner slot that loads only on request. A
 * placement goes from Idle to Loading and then to Ready or Failed; showing it makes it Idle again
 * and ends in a ShowResult. Delayed callbacks carry a generation number and are dropped when it no
 * longer matches.
 */
#include "platform/ad_network_b/ad_network_b.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace platform {
namespace {

constexpr AdNetworkId B = AdNetworkId::B;
AdSim& sim() {
    return AdSim::get();
}

enum class Kind { Interstitial, Rewarded, Banner, Promo };

// Idle covers both a placement not yet asked for and one whose ad has just been spent; Failed
// means that a retry is pending.
struct Placement {
    enum class State { Idle, Loading, Ready, Failed };
    State state = State::Idle;
    std::uint64_t generation = 0;
};

// The one banner. It is on screen only while both loaded and visible are set, and the two change
// independently.
struct BannerSlot {
    bool initialized = false;
    BannerPosition position = BannerPosition::BottomCenter;
    std::string placementId;
    bool loaded = false;
    bool visible = false;
    std::uint64_t generation = 0;
    // 0 means no key yet; syncBanner fetches one on first use.
    int key = 0;
};

struct Sdk {
    bool initialized = false;
    std::string gameId;
    bool testMode = false;
    std::map<std::string, Placement> placements;
    std::vector<AdNetworkB::MetaDataValue> metaData;
    BannerSlot banner;
};

Sdk& sdk() {
    static Sdk s;
    return s;
}

// Only the text is lowered, so word must be given in lower case. The unsigned char parameter
// matters because tolower is undefined for negative values.
bool contains(std::string text, const char* word) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text.find(word) != std::string::npos;
}

// A placement's kind comes from the configuration; an unlisted one is guessed from its id the
// way dashboards name them ("rewardedVideo", "banner", "video").
Kind kindOf(const std::string& id) {
    if (const AdUnitConfig* u = sim().unitConfig(B, id); u && u->kind) {
        if (*u->kind == "rewarded") return Kind::Rewarded;
        if (*u->kind == "banner") return Kind::Banner;
        if (*u->kind == "promo") return Kind::Promo;
        // Any other configured kind counts as an interstitial.
        return Kind::Interstitial;
    }
    // With no configured kind, "rewardedVideo" matches here, while plain "video" falls through to
    // Interstitial and gets its video format from formatOf.
    if (contains(id, "rewarded")) return Kind::Rewarded;
    if (contains(id, "banner")) return Kind::Banner;
    return Kind::Interstitial;
}

AdFormat formatOf(const std::string& id) {
    // Rewarded placements are video whatever format is configured.
    if (kindOf(id) == Kind::Rewarded) return AdFormat::RewardedVideo;
    if (const AdUnitConfig* u = sim().unitConfig(B, id); u && u->format)
        return *u->format == "video" ? AdFormat::VideoInterstitial : AdFormat::ImageInterstitial;
    return contains(id, "video") ? AdFormat::VideoInterstitial : AdFormat::ImageInterstitial;
}

// Declared early because loading and retrying call each other.
void startLoad(const std::string& id);

void loadFinished(const std::string& id, std::uint64_t generation, const AdOutcome& o) {
    auto& p = sdk().placements[id];
    // Drops results of superseded loads. After a reset the lookup creates a fresh entry with
    // generation 0, which can't match, since loads count from 1.
    if (p.generation != generation || p.state != Placement::State::Loading) return;
    if (o.fill) {
        p.state = Placement::State::Ready;
        sim().recordEvent(B, "onReady", {id});
        return;
    }
    p.state = Placement::State::Failed;
    sim().recordEvent(B, "onError", {id, o.message});
    // The retry goes ahead only if nothing has happened to the placement since. If generation 3
    // failed, the retry starts generation 4; a load begun in the meantime makes it stale.
    sim().after(sim().config().retrySeconds, [id, generation] {
        // Uses find instead of operator[], so a retry due after a reset doesn't recreate the
        // placement.
        auto it = sdk().placements.find(id);
        if (it != sdk().placements.end() && it->second.generation == generation &&
            it->second.state == Placement::State::Failed)
            startLoad(id);
    });
}

void startLoad(const std::string& id) {
    auto& p = sdk().placements[id];
    p.state = Placement::State::Loading;
    const std::uint64_t generation = ++p.generation;
    const Kind k = kindOf(id);
    // The outcome is settled now and only delivered later. Promo placements are decided as
    // interstitials.
    const AdOutcome o = sim().decide(B, k == Kind::Rewarded ? AdKind::Rewarded : AdKind::Interstitial, id);
    sim().after(o.latency, [id, generation, o] { loadFinished(id, generation, o); });
}

// Placements load by themselves once the SDK runs; one the game asks about starts then.
void ensureLoading(const std::string& id) {
    // Banner placements are left out because Banner::load handles them.
    if (!sdk().initialized || id.empty() || kindOf(id) == Kind::Banner) return;
    auto it = sdk().placements.find(id);
    // A failed placement isn't restarted here, so asking about it repeatedly doesn't shorten the
    // retry delay.
    if (it == sdk().placements.end() || it->second.state == Placement::State::Idle) startLoad(id);
}

// More than a query: asking about an idle placement starts its load.
bool ready(const std::string& id) {
    ensureLoading(id);
    auto it = sdk().placements.find(id);
    return it != sdk().placements.end() && it->second.state == Placement::State::Ready;
}

// Posts the result, so callers get it at a delivery point, after the event has been recorded. The
// callback may be empty.
void finish(const std::string& id, ShowResult r, std::function<void(ShowResult)> callback) {
    sim().post([id, r, callback = std::move(callback)] {
        sim().recordEvent(B, "onFinish", {id, showResultName(r)});
        if (callback) callback(r);
    });
}

void showPlacement(const std::string& id, std::function<void(ShowResult)> callback) {
    // Each refusal is reported as Failed, and a ready placement blocked by another ad stays ready
    // for a later attempt.
    if (!ready(id) || kindOf(id) == Kind::Promo || sim().showing())
        return finish(id, ShowResult::Failed, callback);
    ShownAd ad;
    ad.network = B;
    ad.format = formatOf(id);
    ad.adUnitId = id;
    // Called when the ad closes; a placement is reloaded whether the ad was completed or skipped.
    ad.onClose = [id, callback](bool completed) {
        finish(id, completed ? ShowResult::Finished : ShowResult::Skipped, callback);
        startLoad(id); // the next ad of this placement
    };
    ad.onTap = [id] { sim().post([id] { sim().recordEvent(B, "onClick", {id}); }); };
    // Spent before opening, so one load gives one show.
    sdk().placements[id].state = Placement::State::Idle;
    ++sdk().placements[id].generation;
    sim().open(std::move(ad));
    sim().post([id] { sim().recordEvent(B, "onStart", {id}); });
}

ScreenAnchor anchorOf(BannerPosition p) {
    switch (p) {
    case BannerPosition::TopLeft:
        return ScreenAnchor::TopLeft;
    case BannerPosition::TopCenter:
        return ScreenAnchor::TopCenter;
    case BannerPosition::TopRight:
        return ScreenAnchor::TopRight;
    case BannerPosition::BottomLeft:
        return ScreenAnchor::BottomLeft;
    case BannerPosition::BottomCenter:
        return ScreenAnchor::BottomCenter;
    case BannerPosition::BottomRight:
        return ScreenAnchor::BottomRight;
    case BannerPosition::Center:
        return ScreenAnchor::Center;
    }
    return ScreenAnchor::BottomCenter;
}

const char* positionName(BannerPosition p) {
    switch (p) {
    case BannerPosition::TopLeft:
        return "TOP_LEFT";
    case BannerPosition::TopCenter:
        return "TOP_CENTER";
    case BannerPosition::TopRight:
        return "TOP_RIGHT";
    case BannerPosition::BottomLeft:
        return "BOTTOM_LEFT";
    case BannerPosition::BottomCenter:
        return "BOTTOM_CENTER";
    case BannerPosition::BottomRight:
        return "BOTTOM_RIGHT";
    case BannerPosition::Center:
        return "CENTER";
    }
    return "BOTTOM_CENTER";
}

void syncBanner() {
    BannerSlot& b = sdk().banner;
    if (!b.key) b.key = sim().newBannerKey();
    // Can be called after any change to the slot: it takes the banner off or puts it up with the
    // current position and placement, so setters needn't work out what changed.
    if (!b.visible || !b.loaded) {
        sim().removeBanner(b.key);
        return;
    }
    BannerState s;
    s.network = B;
    s.adUnitId = b.placementId;
    s.label = "TEST AD - Orvex banner";
    s.size = {320, 50};
    s.anchor = anchorOf(b.position);
    // Copied, so a tap names the placement this banner was put up for even if the slot has since
    // moved on.
    const std::string id = b.placementId;
    sim().putBanner(b.key, std::move(s),
                    [id] { sim().post([id] { sim().recordEvent(B, "Banner.onClick", {id}); }); });
}

} // namespace

const char* showResultName(ShowResult r) {
    switch (r) {
    case ShowResult::Failed:
        return "Failed";
    case ShowResult::Skipped:
        return "Skipped";
    case ShowResult::Finished:
        return "Finished";
    }
    return "Failed";
}

bool PlacementContent::isReady() const {
    // Asks afresh on each call, so a content object kept after its ad was shown can turn unready.
    return AdNetworkB::isReady(placementId_);
}

bool ShowAdPlacementContent::isRewarded() const {
    return kindOf(placementId()) == Kind::Rewarded;
}

void ShowAdPlacementContent::show(std::function<void(ShowResult)> finished) {
    sim().record(B, "ShowAdPlacementContent.show", {placementId()});
    // Content obtained earlier may have been spent by now; the callback then receives Failed.
    showPlacement(placementId(), std::move(finished));
}

void MetaData::set(const std::string& key, const std::string& value) {
    // An existing key keeps its place in the order and only its value changes.
    for (auto& kv : values_)
        if (kv.first == key) {
            kv.second = value;
            return;
        }
    values_.emplace_back(key, value);
}

// ---------------------------------------------------------------------------------------
// AdNetworkB

void AdNetworkB::initialize(const std::string& gameId, bool testMode) {
    sim().record(B, "initialize", {gameId, testMode ? "true" : "false"});
    Sdk& s = sdk();
    // Must be set before the loop below, because ensureLoading does nothing until then.
    s.initialized = true;
    s.gameId = gameId;
    s.testMode = testMode;
    // Starts the placements named in the configuration; others start when the game first asks
    // about them.
    for (const auto& [id, unit] : sim().config().placements)
        ensureLoading(id);
}

bool AdNetworkB::isInitialized() {
    return sdk().initialized;
}
const std::string& AdNetworkB::gameId() {
    return sdk().gameId;
}
bool AdNetworkB::testMode() {
    return sdk().testMode;
}

bool AdNetworkB::isReady(const std::string& placementId) {
    return ready(placementId);
}

std::shared_ptr<PlacementContent> AdNetworkB::getPlacementContent(const std::string& placementId) {
    // Null until the ad is ready; this first request may be what starts the load.
    if (!ready(placementId)) return nullptr;
    // Promo content gets the base type, since showPlacement refuses promos.
    if (kindOf(placementId) == Kind::Promo) return std::make_shared<PlacementContent>(placementId);
    return std::make_shared<ShowAdPlacementContent>(placementId);
}

void AdNetworkB::show(const std::string& placementId, ShowOptions options) {
    sim().record(B, "show", {placementId});
    showPlacement(placementId, std::move(options.resultCallback));
}

void AdNetworkB::setMetaData(const MetaData& metaData) {
    // Values are appended with their time, not replaced, so the whole history stays readable.
    for (const auto& [key, value] : metaData.values()) {
        sim().record(B, "setMetaData", {metaData.category(), key, value});
        sdk().metaData.push_back({sim().now(), metaData.category(), key, value});
    }
}

const std::vector<AdNetworkB::MetaDataValue>& AdNetworkB::metaData() {
    return sdk().metaData;
}

std::string AdNetworkB::metaDataValue(const std::string& category, const std::string& key) {
    const auto& all = sdk().metaData;
    // Searches from the newest entry back: after "false" and then "true" for one key, the result
    // is "true".
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (it->category == category && it->key == key) return it->value;
    return "";
}

void AdNetworkB::reset() {
    sdk() = Sdk{};
}

// ---------------------------------------------------------------------------------------
// Banner

void AdNetworkB::Banner::initialize(const std::string& gameId, bool testMode) {
    sim().record(B, "Banner.initialize", {gameId, testMode ? "true" : "false"});
    // The arguments are only recorded; the game id and test mode of the main SDK stay as they
    // were.
    sdk().banner.initialized = true;
}

void AdNetworkB::Banner::setPosition(BannerPosition position) {
    sim().record(B, "Banner.setPosition", {positionName(position)});
    sdk().banner.position = position;
    // A banner already on screen moves at once.
    syncBanner();
}

void AdNetworkB::Banner::load(const std::string& placementId) {
    sim().record(B, "Banner.load", {placementId});
    BannerSlot& b = sdk().banner;
    const std::uint64_t generation = ++b.generation;
    b.placementId = placementId;
    // Takes the current banner off during the load but keeps visible, so if it was showing, the
    // new one appears by itself once loaded.
    b.loaded = false;
    syncBanner();
    AdOutcome o;
    // Either initialisation will do, the banner's own or the SDK's.
    if (!b.initialized && !sdk().initialized)
        o = {false, "Orvex banner is not initialised", 0.0};
    else if (placementId.empty())
        o = {false, "Placement id is empty", 0.0};
    else
        o = sim().decide(B, AdKind::Banner, placementId);
    sim().after(o.latency, [generation, o, placementId] {
        BannerSlot& slot = sdk().banner;
        // A later load or a destroying hide has replaced this request, so its result is dropped
        // without an event.
        if (slot.generation != generation) return;
        slot.loaded = o.fill;
        syncBanner();
        if (o.fill)
            sim().recordEvent(B, "Banner.onLoad", {placementId});
        else
            sim().recordEvent(B, "Banner.onError", {placementId, o.message});
    });
}

bool AdNetworkB::Banner::isReady(const std::string& placementId) {
    const BannerSlot& b = sdk().banner;
    // False for any placement other than the one the slot holds.
    return b.loaded && b.placementId == placementId;
}

void AdNetworkB::Banner::show(const std::string& placementId) {
    sim().record(B, "Banner.show", {placementId});
    // A show that comes too early isn't remembered; the caller has to repeat it after loading.
    if (!isReady(placementId)) return;
    sdk().banner.visible = true;
    syncBanner();
}

void AdNetworkB::Banner::hide(bool destroy) {
    sim().record(B, "Banner.hide", {destroy ? "true" : "false"});
    BannerSlot& b = sdk().banner;
    b.visible = false;
    // A plain hide keeps the ad for the next show. Destroying also empties the slot and makes a
    // load in flight stale, so nothing comes back without another load.
    if (destroy) {
        b.loaded = false;
        b.placementId.clear();
        ++b.generation;
    }
    syncBanner();
}

bool AdNetworkB::Banner::isVisible() {
    const BannerSlot& b = sdk().banner;
    return b.visible && b.loaded;
}

BannerPosition AdNetworkB::Banner::position() {
    return sdk().banner.position;
}

} // namespace platform
