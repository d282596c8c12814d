// The second network's simulator: readiness per placement, show results, banner, metadata.
#include "ads_fixture.h"

#include "engine/core/engine.h"

#include <algorithm>
#include <optional>

using namespace platform;

namespace {

class AdNetworkBTest : public test::AdsFixture {
protected:
    // Empty means that no callback has arrived, which is different from each real result, Failed
    // included.
    std::optional<ShowResult> result;
    // The callback writes into this fixture, so the options must not outlive the test that made
    // them.
    ShowOptions options() {
        return ShowOptions{[this](ShowResult r) { result = r; }};
    }
};

} // namespace

TEST_F(AdNetworkBTest, NothingIsReadyBeforeInitialise) {
    // Time alone must not make anything ready: without initialise no placement starts loading.
    runFor(5);
    EXPECT_FALSE(AdNetworkB::isReady("rewardedVideo"));
    EXPECT_EQ(AdNetworkB::getPlacementContent("rewardedVideo"), nullptr);
    // Showing something that is not ready still answers through the callback, so a game waiting
    // for a result is never left hanging. The answer needs a frame to arrive.
    AdNetworkB::show("rewardedVideo", options());
    frames(1);
    EXPECT_EQ(result, ShowResult::Failed);
    EXPECT_FALSE(sim().showing());
}

TEST_F(AdNetworkBTest, PlacementsBecomeReadyAfterTheirLatency) {
    // The general latency of 2 s applies to the unlisted rewardedVideo, while video overrides it
    // with 4 s. Both clocks start at practically the same time, as no frame runs between
    // initialize and the first isReady().
    configure(R"({"latency":2,"b":{"placements":{"video":{"latency":4}}}})");
    AdNetworkB::initialize("1234567", true);
    EXPECT_TRUE(AdNetworkB::isInitialized());
    EXPECT_TRUE(AdNetworkB::testMode());
    EXPECT_FALSE(AdNetworkB::isReady("rewardedVideo")); // asking starts an unlisted placement
    runFor(1.9);
    EXPECT_FALSE(AdNetworkB::isReady("rewardedVideo"));
    runFor(0.2);
    EXPECT_TRUE(AdNetworkB::isReady("rewardedVideo"));
    // At 2.1 s the listed placement still has 1.9 s to go; the 2 s below bring it to 4.1.
    EXPECT_FALSE(AdNetworkB::isReady("video")); // a listed one started with initialise
    runFor(2);
    EXPECT_TRUE(AdNetworkB::isReady("video"));
    // The content comes back as a base pointer; the cast tells whether it can be shown as an ad
    // and is null when it cannot.
    auto content =
        std::dynamic_pointer_cast<ShowAdPlacementContent>(AdNetworkB::getPlacementContent("rewardedVideo"));
    ASSERT_TRUE(content);
    EXPECT_TRUE(content->isRewarded());
    EXPECT_TRUE(content->isReady());
}

TEST_F(AdNetworkBTest, FailedPlacementRetriesLater) {
    // The first load fails at about 1 s, the retry begins 5 s later at about 6 s and completes at
    // about 7 s. The checks fall at 1.1, 6.1 and 7.2 s, one in each phase.
    configure(R"({"retrySeconds":5,"b":{"placements":{"video":{"latency":1}}}})");
    // Queued before initialize, because a listed placement starts loading there. It is used up by
    // the first load, so the retry follows the configuration and fills.
    sim().scriptNext(AdNetworkId::B, AdKind::Interstitial, false, "No ads for this device");
    AdNetworkB::initialize("1234567", false);
    runFor(1.1);
    EXPECT_FALSE(AdNetworkB::isReady("video"));
    EXPECT_EQ(names(AdNetworkB::events()).back(), "onError(video, No ads for this device)");
    runFor(5);
    EXPECT_FALSE(AdNetworkB::isReady("video")); // the retry is loading
    runFor(1.1);
    EXPECT_TRUE(AdNetworkB::isReady("video"));
}

TEST_F(AdNetworkBTest, ShowResults) {
    struct Case {
        const char* name;
        const char* placement;
        double watch; // seconds before closing; < 0 watches to the end
        ShowResult expected;
    };
    const Case cases[] = {
        {"watched to the end", "rewardedVideo", -1, ShowResult::Finished},
        {"closed early", "rewardedVideo", 3, ShowResult::Skipped},
        {"interstitial closed early", "video", 1, ShowResult::Skipped},
        {"interstitial watched", "video", -1, ShowResult::Finished},
        {"not ready", "neverLoads", 0, ShowResult::Failed},
    };
    // A fill rate of 0 makes neverLoads fail each load, which gives the not-ready case. Ten-second
    // videos keep the watched cases short.
    configure(R"({"videoSeconds":10,"b":{"placements":{"neverLoads":{"fill":0}}}})");
    AdNetworkB::initialize("1234567", true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts the load for a placement not seen before. A placement used by an earlier case
        // reloads after its show, so the wait below suits both.
        AdNetworkB::isReady(c.placement);
        runFor(1.1);
        // Cleared for each case, so a result left over from the one before cannot satisfy the
        // check.
        result.reset();
        AdNetworkB::show(c.placement, options());
        if (c.expected == ShowResult::Failed) {
            EXPECT_FALSE(sim().showing());
        } else {
            ASSERT_TRUE(sim().showing());
            EXPECT_EQ(sim().overlay({1280, 720}).network, AdNetworkId::B);
            // A negative watch time stands for the whole video: 10.1 s is just over the configured
            // 10.
            if (c.watch < 0)
                runFor(10.1);
            else
                runFor(c.watch);
            EXPECT_FALSE(result); // the result arrives when the ad closes
            sim().close();
        }
        frames(1);
        EXPECT_EQ(result, c.expected);
    }
}

TEST_F(AdNetworkBTest, ShownPlacementReloadsAndStaleContentFails) {
    AdNetworkB::initialize("1234567", false);
    AdNetworkB::isReady("video");
    runFor(1.1);
    auto content =
        std::dynamic_pointer_cast<ShowAdPlacementContent>(AdNetworkB::getPlacementContent("video"));
    ASSERT_TRUE(content);
    content->show([this](ShowResult r) { result = r; });
    // Readiness ends as soon as the ad is shown, not when it closes, so a second show cannot reuse
    // it.
    EXPECT_FALSE(AdNetworkB::isReady("video"));
    // Brings the ad to its end without running frames, which is enough for close() to report
    // Finished instead of Skipped.
    sim().watchToEnd();
    sim().close();
    frames(1);
    EXPECT_EQ(result, ShowResult::Finished);
    // The content object belongs to one loaded ad. Holding on to it does not give access to the
    // next ad of the same placement, so a second show reports Failed.
    content->show([this](ShowResult r) { result = r; }); // content of the ad already shown
    frames(1);
    EXPECT_EQ(result, ShowResult::Failed);
    runFor(1.1);
    EXPECT_TRUE(AdNetworkB::isReady("video"));
}

TEST_F(AdNetworkBTest, PromoContentIsNotAShowableAd) {
    configure(R"({"b":{"placements":{"housePromo":{"kind":"promo"}}}})");
    AdNetworkB::initialize("1234567", false);
    runFor(1.1);
    // A promo placement does return content, so a null check is not enough to decide that an ad
    // can be shown; the caller has to test the type as well.
    auto content = AdNetworkB::getPlacementContent("housePromo");
    ASSERT_TRUE(content);
    EXPECT_FALSE(std::dynamic_pointer_cast<ShowAdPlacementContent>(content));
}

TEST_F(AdNetworkBTest, ConsentMetadataIsRecordedInOrder) {
    MetaData given("gdpr");
    given.set("consent", "true");
    AdNetworkB::setMetaData(given);
    runFor(1);
    MetaData withdrawn("gdpr");
    withdrawn.set("consent", "false");
    AdNetworkB::setMetaData(withdrawn);
    // Setting the same key again appends an entry and keeps the old one with its time. Lookup by
    // key below returns the latest value, and an empty string for a key never set.
    ASSERT_EQ(AdNetworkB::metaData().size(), 2u);
    EXPECT_EQ(AdNetworkB::metaData()[0].value, "true");
    EXPECT_EQ(AdNetworkB::metaData()[1].value, "false");
    EXPECT_NEAR(AdNetworkB::metaData()[1].time, 1.0, 1e-9);
    EXPECT_EQ(AdNetworkB::metaDataValue("gdpr", "consent"), "false");
    EXPECT_EQ(AdNetworkB::metaDataValue("gdpr", "other"), "");
    EXPECT_EQ(names(AdNetworkB::calls()), (std::vector<std::string>{"setMetaData(gdpr, consent, true)",
                                                                    "setMetaData(gdpr, consent, false)"}));
}

TEST_F(AdNetworkBTest, BannerLoadsShowsHidesAndIsDestroyed) {
    const glm::ivec2 screen{1280, 720};
    AdNetworkB::Banner::load("banner"); // before initialise: fails
    runFor(0.1);
    EXPECT_FALSE(AdNetworkB::Banner::isReady("banner"));
    EXPECT_EQ(names(AdNetworkB::events()).back(), "Banner.onError(banner, Orvex banner is not initialised)");

    // The banner has its own initialize; the load before it failed and is not retried, so load()
    // has to be called again.
    AdNetworkB::Banner::initialize("1234567", true);
    AdNetworkB::Banner::setPosition(BannerPosition::BottomCenter);
    AdNetworkB::Banner::load("banner");
    AdNetworkB::Banner::hide();
    // A show made too early is dropped, not remembered: after the load completes the screen is
    // still empty until show() is called again.
    AdNetworkB::Banner::show("banner"); // not ready yet: nothing
    runFor(1.1);
    EXPECT_TRUE(AdNetworkB::Banner::isReady("banner"));
    EXPECT_FALSE(AdNetworkB::Banner::isReady("other"));
    EXPECT_TRUE(sim().banners(screen).empty());
    AdNetworkB::Banner::show("banner");
    auto shown = sim().banners(screen);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].network, AdNetworkId::B);
    // A 320-unit wide banner covers 640 pixels, so centring it on 1280 leaves (1280 - 640) / 2 =
    // 320 on the left.
    EXPECT_EQ(shown[0].rect.min, glm::vec2(320, 0));
    AdNetworkB::Banner::hide();
    EXPECT_TRUE(sim().banners(screen).empty());
    AdNetworkB::Banner::show("banner"); // the same banner again, no new load
    EXPECT_EQ(sim().banners(screen).size(), 1u);
    // With true the loaded ad is thrown away as well as hidden. Plain hide() keeps it, which is
    // why the show above worked without a load.
    AdNetworkB::Banner::hide(true);
    EXPECT_FALSE(AdNetworkB::Banner::isReady("banner"));
    AdNetworkB::Banner::show("banner");
    EXPECT_TRUE(sim().banners(screen).empty());
    const auto calls = names(AdNetworkB::calls());
    // One load failed before initialise and one succeeded, which shows that calls are recorded
    // whatever their outcome and that show() never adds a load of its own.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Banner.load(banner)"), 2);
    EXPECT_EQ(calls.back(), "Banner.show(banner)");
}
