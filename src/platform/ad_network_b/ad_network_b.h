#pragma once
// The second ad network (Orvex), simulated: initialise with a game id and a test switch; each
// placement loads on its own once the SDK is initialised (the configured ones at once, others
// when first asked about) and is ready or not; its content is a showable ad or nothing; show
// reports failed, skipped or finished through a callback; a banner interface; metadata such
// as consent. A placement reloads after every show, and retries a while after a failed load.
#include "platform/ad_sim/ad_sim.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

enum class ShowResult { Failed, Skipped, Finished };
const char* showResultName(ShowResult r); // "Failed", "Skipped", "Finished"

struct ShowOptions {
    std::function<void(ShowResult)> resultCallback;
};

// What a placement holds. Only a ShowAdPlacementContent can be shown; promotional content
// (a placement of kind "promo") is a plain PlacementContent.
class PlacementContent {
public:
    explicit PlacementContent(std::string placementId) : placementId_(std::move(placementId)) {}
    virtual ~PlacementContent() = default;
    const std::string& placementId() const { return placementId_; }
    bool isReady() const;

private:
    std::string placementId_;
};

class ShowAdPlacementContent : public PlacementContent {
public:
    using PlacementContent::PlacementContent;
    bool isRewarded() const;
    void show(std::function<void(ShowResult)> finished = {});
};

// Key-value metadata sent to the SDK under a category ("gdpr": "consent" = "true").
class MetaData {
public:
    explicit MetaData(std::string category) : category_(std::move(category)) {}
    void set(const std::string& key, const std::string& value);
    const std::string& category() const { return category_; }
    const std::vector<std::pair<std::string, std::string>>& values() const { return values_; }

private:
    std::string category_;
    std::vector<std::pair<std::string, std::string>> values_;
};

enum class BannerPosition { TopLeft, TopCenter, TopRight, BottomLeft, BottomCenter, BottomRight, Center };

class AdNetworkB {
public:
    static void initialize(const std::string& gameId, bool testMode);
    static bool isInitialized();
    static const std::string& gameId();
    static bool testMode();

    static bool isReady(const std::string& placementId);
    // The placement's content once it has loaded; nothing before that, before initialise and
    // for an empty id.
    static std::shared_ptr<PlacementContent> getPlacementContent(const std::string& placementId);
    // Shows the placement; a placement that is not ready (or another ad on screen) reports Failed.
    static void show(const std::string& placementId, ShowOptions options = {});

    static void setMetaData(const MetaData& metaData);
    struct MetaDataValue {
        double time = 0.0;
        std::string category, key, value;
    };
    static const std::vector<MetaDataValue>& metaData();
    // The last value sent for a key, or "" when none was.
    static std::string metaDataValue(const std::string& category, const std::string& key);

    // The banner interface: one banner at a time.
    struct Banner {
        static void initialize(const std::string& gameId, bool testMode);
        static void setPosition(BannerPosition position);
        static void load(const std::string& placementId);
        static bool isReady(const std::string& placementId);
        static void show(const std::string& placementId);
        static void hide(bool destroy = false);
        static bool isVisible();
        static BannerPosition position();
    };

    // Queries (isReady, getPlacementContent) are polled every frame by the game and are not
    // recorded; every other call is.
    static const std::vector<AdCall>& calls() { return AdSim::get().calls(AdNetworkId::B); }
    static const std::vector<AdCall>& events() { return AdSim::get().events(AdNetworkId::B); }
    static void reset();
};

} // namespace platform
