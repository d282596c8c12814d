// The facade: which interstitial the pause, result and loading-screen rules pick, FailAds on
// panels, and the second network's rewarded video shown from the in-level offer.
#include "ads_game_fixture.h"

#include "game/ads/fail_ads.h"

namespace adstest {
namespace {

using platform::AdFormat;
using platform::AdNetworkId;

// Drives the facade over the simulated networks and compares what comes up with what each rule is
// expected to pick. The path runs from optional fill settings, through startAds and a wait for
// loading, to a facade call or the opening of a panel, and ends at the overlay, the recorded
// calls, the log or the analytics events. The two table tests rebuild the engine for each case,
// because the holder and the facade outlive a scene load.
class AdsControllerTest : public AdsGameFixture {};

struct Offer {
    bool kelvoImage, orvexVideo, orvexImage;
};

// The unit and placement names must equal the ids the fixture gives the holder, or a flag would
// govern nothing. For {false, true, true} the result is {"a": {"adUnits": {"game/image": {"fill":
// 0}}}, "b": {"placements": {"video": {"fill": 1}, "interstitial": {"fill": 1}}}}.
std::string configFor(const Offer& o) {
    auto fill = [](bool f) { return f ? "1" : "0"; };
    return std::string(R"({"a": {"adUnits": {"game/image": {"fill": )") + fill(o.kelvoImage) +
           R"(}}}, "b": {"placements": {"video": {"fill": )" + fill(o.orvexVideo) +
           R"(}, "interstitial": {"fill": )" + fill(o.orvexImage) + "}}}}";
}

// What is on screen: "a image", "b video", "b image" or "none".
std::string onScreen(const platform::AdOverlayState& o) {
    if (!o.visible) return "none";
    return std::string(o.network == AdNetworkId::A ? "a " : "b ") +
           (o.format == AdFormat::VideoInterstitial ? "video" : "image");
}

TEST_F(AdsControllerTest, EachRuleShowsItsFirstChoiceThatIsAvailable) {
    struct Case {
        Offer offer;
        const char* pause;   // FailPauseCompleteAds
        const char* loading; // ShowLoadingAds
    };
    // Pause tries the first network's image, then the second network's video, then its image;
    // loading skips the video. With only the video filled, as in {false, true, false}, pause shows
    // "b video" while loading shows nothing.
    const Case cases[] = {
        {{true, true, true}, "a image", "a image"},   {{false, true, true}, "b video", "b image"},
        {{false, false, true}, "b image", "b image"}, {{false, true, false}, "b video", "none"},
        {{true, false, false}, "a image", "a image"}, {{false, false, false}, "none", "none"},
    };
    for (const Case& c : cases) {
        for (bool pause : {true, false}) {
            // Reset comes first because assigning alone would build the new engine while the old
            // one still lives, together with its holder and facade.
            engine.reset();
            engine = std::make_unique<Engine>(std::make_unique<HeadlessBackend>(1.0 / 60.0));
            configure(configFor(c.offer));
            loadAdsScene();
            startAds();
            // The second network loads a placement when it is first asked about.
            AdNetworkB::isReady("video");
            AdNetworkB::isReady("interstitial");
            runFor(1.5);
            if (pause)
                facade().FailPauseCompleteAds();
            else
                facade().ShowLoadingAds();
            frames(1);
            EXPECT_EQ(onScreen(overlay()), pause ? c.pause : c.loading)
                << configFor(c.offer) << (pause ? " pause" : " loading");
        }
    }
}

// An interstitial is good for one show, so the second round passes only because closing the first
// ad makes the holder request another.
TEST_F(AdsControllerTest, PauseTwiceShowsAnInterstitialBothTimes) {
    loadAdsScene();
    startAds();
    for (int i = 0; i < 2; ++i) {
        facade().FailPauseCompleteAds();
        frames(1);
        EXPECT_EQ(onScreen(overlay()), "a image") << i;
        ASSERT_TRUE(AdSim::get().close());
        runFor(1.5); // the closed one is replaced and loads again
    }
    EXPECT_EQ(AdSim::get().shownCount(AdNetworkId::A), 2);
}

TEST_F(AdsControllerTest, FailAdsActsOnThreeExactPanelNames) {
    struct Case {
        const char* name;
        const char* event; // standard analytics event, or ""
        bool ad;
    };
    const Case cases[] = {{"FailPanel", platform::Analytics::kLevelFail, true},
                          {"CompletePanel", platform::Analytics::kLevelComplete, true},
                          {"PausePanel", "", true},
                          {"failPanel", "", false},
                          {"PausePanel(Clone)", "", false},
                          {"Panel", "", false}};
    for (const Case& c : cases) {
        engine.reset();
        engine = std::make_unique<Engine>(std::make_unique<HeadlessBackend>(1.0 / 60.0));
        // Starts an empty event list for each case, so the size check below counts this panel's
        // event alone.
        platform::Analytics::openInMemory();
        platform::PrefStore::setInt(SaveKeys::Level, 7);
        GameObject* panel = nullptr;
        loadAdsScene([&](Scene& s) {
            panel = &s.createObject(c.name);
            panel->addComponent<FailAds>();
            // The panel starts inactive so that FailAds does not act before the ads are loaded;
            // activating it later is the trigger.
            panel->setActive(false);
        });
        startAds();
        panel->setActive(true);
        frames(1);
        // The small banner that startAds brings up does not count as an overlay, so a name that
        // matches nothing leaves this false.
        EXPECT_EQ(overlay().visible, c.ad) << c.name;
        const auto events = platform::Analytics::events();
        if (*c.event) {
            ASSERT_EQ(events.size(), 1u) << c.name;
            EXPECT_EQ(events[0].name, c.event);
            EXPECT_TRUE(events[0].standard);
            ASSERT_EQ(events[0].params.size(), 1u);
            EXPECT_EQ(events[0].params[0].second, 7);
        } else {
            EXPECT_TRUE(events.empty()) << c.name;
        }
    }
}

TEST_F(AdsControllerTest, APanelWithFailAdsOpenedByAnAdRuleRunsTheRuleTwiceInOneFrame) {
    GameObject* panel = nullptr;
    loadAdsScene([&](Scene& s) {
        panel = &s.createObject("PausePanel");
        panel->addComponent<FailAds>();
        panel->setActive(false);
    });
    startAds();
    AdNetworkB::isReady("video");
    runFor(1.5);
    // Without a ready video the second run would pass over it and the show count below would be 0.
    ASSERT_TRUE(AdNetworkB::isReady("video"));
    // The level's pause: opens the panel, then asks for the interstitial itself.
    panel->setActive(true);
    facade().FailPauseCompleteAds();
    frames(1);
    // The first run showed the first network's image; the second found it used and went on to
    // the second network's video, which could not open over it.
    EXPECT_EQ(count(AdNetworkA::calls(), "InterstitialAd.show(game/image)"), 1);
    // The call list records attempts: this show is counted although the overlay did not open for
    // it.
    EXPECT_EQ(count(AdNetworkB::calls(), "ShowAdPlacementContent.show(video)"), 1);
    EXPECT_EQ(onScreen(overlay()), "a image");
}

TEST_F(AdsControllerTest, OrvexRewardedVideoLogsFailuresAndSkipsOnly) {
    loadAdsScene();
    facade().ShowOrvexRewardedVideo(); // before anything loaded: nothing, no error
    frames(1);
    EXPECT_FALSE(overlay().visible);
    EXPECT_EQ(Log::errorCount(), 0u);

    startAds();
    AdNetworkB::isReady("rewardedVideo");
    runFor(1.5);
    facade().ShowOrvexRewardedVideo();
    frames(1);
    ASSERT_TRUE(overlay().visible);
    AdSim::get().close();
    frames(2);
    EXPECT_TRUE(Log::contains("The player skipped the video - DO NOT REWARD!"));

    facade().HandleShowResult(platform::ShowResult::Failed);
    EXPECT_TRUE(Log::contains("Video failed to show"));
    // Counted after Failed, which may log an error of its own, so the comparison judges Finished
    // alone.
    const auto errors = Log::errorCount();
    facade().HandleShowResult(platform::ShowResult::Finished);
    EXPECT_EQ(Log::errorCount(), errors);
}

TEST_F(AdsControllerTest, TheFacadesWithdrawalClearsConsentWithoutTellingTheSecondNetwork) {
    loadAdsScene();
    startAds();
    facade().ConsentWithDrawn();
    frames(1);
    // The fixture stored 1, so a 0 here comes from the withdrawal.
    EXPECT_EQ(platform::PrefStore::getInt(SaveKeys::Privacy), 0);
    EXPECT_EQ(SceneManager::activeIndex(), 0);
    EXPECT_EQ(AdNetworkB::metaDataValue("gdpr", "consent"), "");
}

} // namespace
} // namespace adstest
