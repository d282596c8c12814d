// The ad holder: ids and switches from remote settings, positions by name, SDK start-up and
// the requests that follow, and what happens when ads close or the first scene comes back.
#include "ads_game_fixture.h"

namespace adstest {
namespace {

using platform::AdPosition;

// Follows the holder from remote settings to the calls each network records. A fetch fills its
// live ids, switches and positions; InitAds then starts both networks, and the first requests go
// out once requestDelay has passed. A banner or interstitial keeps the id and position it was
// requested with until another request refills its slot. SetUp loads the scene, so a test can go
// straight to remote() or startAds(), but time has to run past requestDelay before the slots of
// the first ads are read.
class AdsStarterTest : public AdsGameFixture {
protected:
    void SetUp() override { loadAdsScene(); }
};

TEST_F(AdsStarterTest, TestModeSwitchesEveryFirstNetworkIdentifier) {
    struct Case {
        const char* remote;
        const char* appId;
        const char* banner;
        const char* inter;
        const char* rewarded;
        const char* orvexInit;
    };
    // Test mode outranks remote ids: the third case sends "r/i" for the image, yet the test id is
    // requested. The second network keeps its own app id in either mode, and only the flag passed
    // to initialize changes.
    const Case cases[] = {
        {R"({"kelvoTestMode": true})", AdNetworkA::testAppId, AdNetworkA::testBannerId,
         AdNetworkA::testInterstitialId, AdNetworkA::testRewardedId, "initialize(orvex-game, false)"},
        {R"({"kelvoTestMode": false, "orvexTestMode": true, "imageInterID": "remote/image"})", "kv-app~game",
         "game/small", "remote/image", "game/rewarded", "initialize(orvex-game, true)"},
        {R"({"kelvoTestMode": true, "orvexTestMode": true, "kelvoAppID": "remote-app", "smallBannerID": "r/s",
            "imageInterID": "r/i", "KelvoRewardedID": "r/r"})",
         AdNetworkA::testAppId, AdNetworkA::testBannerId, AdNetworkA::testInterstitialId,
         AdNetworkA::testRewardedId, "initialize(orvex-game, true)"},
    };
    for (const Case& c : cases) {
        // Clearing the recorded calls keeps has() from matching an earlier case. The holder itself
        // stays, so each fetch has to replace what the last one set.
        AdSim::get().reset();
        AdNetworkA::reset();
        AdNetworkB::reset();
        remote(c.remote);
        ads().InitAds();
        // The first requests do not include the video interstitial, so it is asked for by hand.
        ads().RequestVideoInterstitial();
        // A tenth of a second past the delay is enough, because loadAd is recorded when it is
        // called, not when the ad arrives.
        runFor(AdsStarter::requestDelay + 0.1);
        const auto& a = AdNetworkA::calls();
        SCOPED_TRACE(c.remote + std::string("\n") + joined(a));
        EXPECT_TRUE(has(a, std::string("initialize(") + c.appId + ")"));
        EXPECT_TRUE(has(a, std::string("BannerView.loadAd(") + c.banner + ")"));
        EXPECT_TRUE(has(a, std::string("InterstitialAd.loadAd(") + c.inter + ")"));
        EXPECT_TRUE(has(a, std::string("RewardBasedVideoAd.loadAd(") + c.rewarded + ")"));
        // Both interstitial kinds share the one test id.
        const std::string video =
            std::string(c.inter) == AdNetworkA::testInterstitialId ? c.inter : "game/video";
        EXPECT_TRUE(has(a, "InterstitialAd.loadAd(" + video + ")"));
        EXPECT_TRUE(has(AdNetworkB::calls(), c.orvexInit));
    }
}

TEST_F(AdsStarterTest, RemoteKeysFillTheLiveValuesAndMissingOnesTakeTheFallbacks) {
    remote(
        R"({"orvexAppID": "o-remote", "usingOrvexBanner": true, "orvexRewardedID": "rv", "orvexBannerPos": "x"})");
    EXPECT_EQ(ads().orvexAppID, "o-remote");
    EXPECT_EQ(ads().kelvoAppID, "kv-app~game");
    EXPECT_TRUE(ads().usingOrvexBanner);
    EXPECT_EQ(ads().orvexRewardedID, "rv");
    EXPECT_EQ(ads().orvexBannerPos, "x");
    // A position key that is absent leaves an empty name; the fallback is held as a position, not
    // as text.
    EXPECT_EQ(ads().smallBannerPos, "");
    EXPECT_EQ(Log::warningCount(), 0u);
    // Adding or removing a remote key has to change this count too.
    EXPECT_EQ(std::size(AdsStarter::remoteKeys), 19u);
}

TEST_F(AdsStarterTest, ValuesOfTheWrongTypeFallBackKeyByKeyWithOneWarning) {
    // Types are not converted: "yes" and 1 are no booleans and 7 is no id, while the valid
    // imageInterID in the same fetch still applies.
    remote(R"({"kelvoTestMode": "yes", "smallBannerID": 7, "imageInterID": "ok/image", "orvexTestMode": 1})");
    EXPECT_FALSE(ads().kelvoTestMode);
    EXPECT_FALSE(ads().orvexTestMode);
    EXPECT_EQ(ads().smallBannerID, "game/small");
    EXPECT_EQ(ads().imageInterID, "ok/image");
    EXPECT_EQ(Log::warningCount(), 1u);
    // One line names the rejected keys together, in an order other than that of the JSON.
    EXPECT_TRUE(Log::contains("wrong type for kelvoTestMode, orvexTestMode, smallBannerID"));
}

TEST_F(AdsStarterTest, PositionNamesAreExactAndCaseSensitive) {
    struct Case {
        const char* name;
        AdPosition expected;
    };
    // The small banner's fallback is bottom; the medium one has none set (top).
    const Case cases[] = {
        {"", AdPosition::Bottom},
        {"topLeft", AdPosition::TopLeft},
        {"topRight", AdPosition::TopRight},
        {"topCenter", AdPosition::Top},
        {"bottomLeft", AdPosition::BottomLeft},
        {"bottomRight", AdPosition::BottomRight},
        {"bottomCenter", AdPosition::Bottom},
        {"center", AdPosition::Center},
    };
    for (const Case& c : cases) {
        remote(std::string(R"({"smallBannerPos": ")") + c.name + "\"}");
        EXPECT_EQ(ads().smallBannerPosition, c.expected) << c.name;
    }
    // Names that are not listed leave the position as it was.
    remote(R"({"smallBannerPos": "topLeft", "mediumBannerPos": "TopLeft"})");
    // Starting from topLeft tells "unchanged" apart from "reset", since the small banner's
    // fallback is Bottom. The medium one has been at Top all along, and " center" shows that
    // spaces are not trimmed.
    for (const char* other : {"TopLeft", "CENTER", "top", "bottom center", " center"}) {
        remote(std::string(R"({"smallBannerPos": ")") + other + R"(", "mediumBannerPos": ")" + other + "\"}");
        EXPECT_EQ(ads().smallBannerPosition, AdPosition::TopLeft) << other;
        EXPECT_EQ(ads().mediumBannerPosition, AdPosition::Top) << other;
    }
}

TEST_F(AdsStarterTest, ASecondFetchChangesOnlyLaterRequests) {
    remote(R"({"imageInterID": "first/image", "smallBannerID": "first/small", "smallBannerPos": "topLeft"})");
    ads().InitAds();
    runFor(AdsStarter::requestDelay + 1.5);
    ASSERT_TRUE(ads().imageInterstitial && ads().imageInterstitial->isLoaded());
    remote(
        R"({"imageInterID": "second/image", "smallBannerID": "second/small", "smallBannerPos": "center"})");
    EXPECT_EQ(ads().imageInterID, "second/image");
    EXPECT_EQ(ads().imageInterstitial->adUnitId(), "first/image");
    EXPECT_EQ(ads().smallBanner->adUnitId(), "first/small");
    EXPECT_EQ(ads().smallBanner->position(), AdPosition::TopLeft);
    EXPECT_TRUE(ads().imageInterstitial->isLoaded());
    // A fetch by itself requests nothing.
    EXPECT_EQ(count(AdNetworkA::calls(), "InterstitialAd.loadAd(second/image)"), 0);

    // Only a new request picks up the second fetch, taking "second/image" and the centre position.
    ads().RequestImageInterstitial();
    ads().RequestSmallBanner();
    EXPECT_EQ(ads().imageInterstitial->adUnitId(), "second/image");
    EXPECT_EQ(ads().smallBanner->position(), AdPosition::Center);
    EXPECT_TRUE(has(AdNetworkA::calls(), "InterstitialAd.loadAd(second/image)"));
}

TEST_F(AdsStarterTest, FirstRequestsFollowInitAdsAfterOneAndAHalfSeconds) {
    remote("{}");
    ads().InitAds();
    EXPECT_TRUE(AdNetworkA::initialized());
    EXPECT_TRUE(AdNetworkB::isInitialized());
    EXPECT_EQ(ads().rewardBasedVideo, &AdNetworkA::rewardBasedVideo());
    // The two waits look at the slot 0.1 s before and 0.1 s after the delay, which pins the moment
    // of the first request.
    runFor(AdsStarter::requestDelay - 0.1);
    EXPECT_FALSE(ads().smallBanner);
    EXPECT_FALSE(Log::contains("SmallBanner is Requested"));
    runFor(0.2);
    // Small banner, image interstitial, rewarded video, in this order.
    std::vector<std::string> loads;
    for (const auto& t : texts(AdNetworkA::calls()))
        if (t.find(".loadAd(") != std::string::npos) loads.push_back(t);
    // Comparing the whole list catches an extra load or a changed order as well as a missing one.
    EXPECT_EQ(loads,
              (std::vector<std::string>{"BannerView.loadAd(game/small)", "InterstitialAd.loadAd(game/image)",
                                        "RewardBasedVideoAd.loadAd(game/rewarded)"}));
    EXPECT_TRUE(Log::contains("SmallBanner is Requested"));
    EXPECT_TRUE(Log::contains("Inter is Requested"));
}

TEST_F(AdsStarterTest, OnlyTheSmallBannerShowsItselfOnceLoaded) {
    startAds();
    ads().RequestMediumBanner();
    ads().RequestLargeBanner();
    runFor(1.5);
    ASSERT_TRUE(ads().smallBanner && ads().mediumBanner && ads().largeBanner);
    EXPECT_TRUE(ads().smallBanner->isVisible());
    EXPECT_TRUE(ads().mediumBanner->isLoaded());
    EXPECT_FALSE(ads().mediumBanner->isVisible());
    EXPECT_FALSE(ads().largeBanner->isVisible());
    EXPECT_TRUE(has(AdNetworkA::calls(), "BannerView.create(game/medium, 320x100, topCenter)"));
    EXPECT_TRUE(has(AdNetworkA::calls(), "BannerView.create(game/large, 300x250, topCenter)"));
    facade().ShowLargeBanner();
    EXPECT_TRUE(ads().largeBanner->isVisible());
}

TEST_F(AdsStarterTest, AClosedInterstitialIsRequestedAgainAtOnce) {
    startAds();
    ads().RequestVideoInterstitial();
    runFor(1.5);
    for (bool image : {true, false}) {
        // A reference to the holder's own pointer, so it follows the replacement; a copy would go
        // on pointing at the closed ad.
        auto& slot = image ? ads().imageInterstitial : ads().videoInterstitial;
        const std::string id = image ? "game/image" : "game/video";
        ASSERT_TRUE(slot && slot->isLoaded()) << id;
        const int loads = count(AdNetworkA::calls(), "InterstitialAd.loadAd(" + id + ")");
        // Kept only for its address and not dereferenced, since the old ad may be gone after the
        // close.
        const auto* before = slot.get();
        slot->show();
        frames(2);
        EXPECT_FALSE(slot->isLoaded()) << "one show per load";
        ASSERT_TRUE(AdSim::get().close());
        frames(2);
        EXPECT_NE(slot.get(), before) << id;
        EXPECT_EQ(count(AdNetworkA::calls(), "InterstitialAd.loadAd(" + id + ")"), loads + 1) << id;
        runFor(1.5);
        EXPECT_TRUE(slot->isLoaded()) << id;
    }
}

TEST_F(AdsStarterTest, AFailedLoadIsNotRetried) {
    // The script applies to the next interstitial load, which is the image one that startAds
    // causes.
    AdSim::get().scriptNext(platform::AdNetworkId::A, platform::AdKind::Interstitial, false, "No fill");
    startAds();
    runFor(5.0);
    // The slot still holds the failed ad, so it can be asked, and the extra five seconds gave a
    // retry time to appear.
    EXPECT_FALSE(ads().imageInterstitial->isLoaded());
    EXPECT_EQ(count(AdNetworkA::calls(), "InterstitialAd.loadAd(game/image)"), 1);
}

TEST_F(AdsStarterTest, ReloadingTheFirstSceneKeepsTheFirstHolderAndItsAds) {
    startAds();
    AdsStarter* first = &ads();
    AdsController* firstFacade = &facade();
    auto banner = ads().smallBanner;
    loadAdsScene(); // the first scene again
    // The second scene brings its own holder and facade, and the frames give these duplicates time
    // to go before objects are counted.
    frames(2);
    EXPECT_EQ(&ads(), first);
    EXPECT_EQ(&facade(), firstFacade);
    EXPECT_EQ(findObjectsOfType<AdsStarter>().size(), 1u);
    EXPECT_EQ(findObjectsOfType<AdsController>().size(), 1u);
    EXPECT_EQ(ads().smallBanner, banner);
    EXPECT_TRUE(banner->isVisible());
    // The survivor still hears remote settings; the copy that went does not linger.
    remote(R"({"imageInterID": "after/reload"})");
    EXPECT_EQ(ads().imageInterID, "after/reload");
}

TEST_F(AdsStarterTest, WithoutConsentNothingStartsAndNothingIsRequested) {
    // 2 shows that consent means exactly 1 and not just a value other than 0.
    for (int privacy : {0, 2}) {
        platform::PrefStore::setInt(SaveKeys::Privacy, privacy);
        remote("{}");
        ads().InitAds();
        // Direct requests are blocked too, not just the ones that InitAds schedules.
        ads().RequestImageInterstitial();
        ads().RequestRewardBasedVideo();
        runFor(AdsStarter::requestDelay + 1.0);
        EXPECT_FALSE(AdNetworkA::initialized()) << privacy;
        EXPECT_FALSE(AdNetworkB::isInitialized()) << privacy;
        EXPECT_TRUE(AdNetworkA::calls().empty()) << joined(AdNetworkA::calls());
        EXPECT_TRUE(AdNetworkB::calls().empty()) << joined(AdNetworkB::calls());
    }
}

} // namespace
} // namespace adstest
