// The in-level offer, the second network's banner, the wait-and-show video and the house ads.
#include "ads_game_fixture.h"

#include "engine/render/particle_system.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ads/gameplay_reward_checker.h"
#include "game/ads/offline_ad_dealer.h"
#include "game/ads/orvex_banner_ad.h"
#include "game/ads/orvex_rewarded.h"
#include "platform/os.h"

#include <cmath>
#include <set>

namespace adstest {
namespace {

// Steps a controlled clock through the in-level offer, the second network's banner and rewarded
// wait, and the house ads, then judges them by object state, text, recorded network calls and
// saved values. Three fixtures build the objects in code and wire them into the component under
// test before its first frame or activation. Network state, preferences and the log are reached
// through static calls, so the order of steps matters: tests that expect a video start the ads and
// let 1.5 s pass first, while others leave the network unstarted to see the waiting side.
class LevelOfferTest : public AdsGameFixture {
protected:
    GameObject* panel = nullptr;
    GameObject* splash = nullptr;
    GameObject* checkerObj = nullptr;
    Text* value = nullptr;

    // Replaces the fixture's pointers on every call, so a test that wants a second checker has to
    // destroy the earlier objects first. The fields are filled after addComponent, which is why
    // callers step one frame before they expect the panel hidden or an amount drawn.
    GamePlayRewardChecker& addChecker(std::vector<int> amounts) {
        panel = &createObject("RewardPanel");
        value = &createObject("Value", &panel->transform()).addComponent<Text>();
        splash = &createObject("Splash");
        auto& ps = splash->addComponent<ParticleSystem>();
        checkerObj = &createObject("RewardChecker");
        auto& checker = checkerObj->addComponent<GamePlayRewardChecker>();
        checker.rewardPanel = panel;
        checker.rewardValue = value;
        checker.rewardSplash = &ps;
        checker.rewardList = std::move(amounts);
        return checker;
    }
    // Steps frames until `done` holds; returns the scaled time then (or -1 after `limit` s).
    double timeWhen(const std::function<bool()>& done, double limit = 60.0) {
        // The limit counts scaled time, and the condition is tested after a frame, so the result
        // can be late by up to one frame time.
        const double end = Time::time() + limit;
        while (Time::time() < end) {
            frames(1);
            if (done()) return Time::time();
        }
        // A negative result cannot be a real time: callers use `< 0` for "never happened" and `>
        // 0` for "happened".
        return -1.0;
    }
};

TEST_F(LevelOfferTest, TheOfferOpensTwentySecondsAfterTheVideoIsReadyAndGoesTenToFourteenLater) {
    loadAdsScene();
    startAds();
    // The answer is ignored here; what counts is the one asked for 1.5 s later.
    AdNetworkB::isReady("rewardedVideo");
    runFor(1.5);
    ASSERT_TRUE(AdNetworkB::isReady("rewardedVideo"));
    // With 0.05 s frames, the 0.11 s tolerances below allow two frames of lateness plus rounding.
    setFrameTime(0.05);
    // The length of stay varies, so one round would prove little. Repeating also shows that a new
    // checker makes its own offer after an earlier one has ended.
    for (int run = 0; run < 4; ++run) {
        addChecker({750});
        frames(1); // its first frame
        const double start = Time::time();
        EXPECT_FALSE(panel->activeSelf());
        EXPECT_FALSE(splash->activeSelf());
        const double shown = timeWhen([&] { return panel->activeSelf(); });
        EXPECT_NEAR(shown - start, 20.0, 0.11) << run;
        EXPECT_TRUE(splash->activeSelf());
        EXPECT_EQ(value->text, "0") << "the count starts at 0";
        EXPECT_EQ(GamePlayRewardChecker::rewardAmount, 750);
        const double hidden = timeWhen([&] { return !panel->activeSelf(); });
        const double up = hidden - shown;
        EXPECT_GE(up, 9.95) << run;
        EXPECT_LE(up, 14.05) << run;
        // A stay of 12.05 s is 0.05 from 12 and passes; 12.5 s would be 0.5 from the nearest whole
        // second and fail.
        EXPECT_NEAR(up, std::round(up), 0.11) << "whole seconds";
        EXPECT_EQ(value->text, "750");
        EXPECT_FALSE(splash->activeSelf());
        // No second offer in the same level.
        EXPECT_LT(timeWhen([&] { return panel->activeSelf(); }, 40.0), 0.0);
        // The old objects go before the next round, so a leftover checker cannot act beside the
        // new one.
        for (GameObject* go : {checkerObj, panel, splash})
            destroy(*go);
        frames(1);
    }
}

TEST_F(LevelOfferTest, TheAmountIsDrawnFromTheListAndCountsUpInTwoSeconds) {
    loadAdsScene();
    setFrameTime(0.1);
    auto& checker = addChecker({100, 200, 300});
    frames(1);
    EXPECT_TRUE(Log::contains("RewardCheckStarted"));
    EXPECT_TRUE(Log::contains("false")) << "the placement is not ready: the wait goes on";
    // The amount is already drawn in the first frame, long before a video could be ready.
    const int drawn = GamePlayRewardChecker::rewardAmount;
    EXPECT_TRUE(drawn == 100 || drawn == 200 || drawn == 300) << drawn;

    // Runs the counter by itself with a target outside the list. The text is checked with no frame
    // in between, so the routine has to write its start value at once.
    checker.startRoutine(checker.CountTo(0, 1000, value));
    EXPECT_EQ(value->text, "0");
    int last = 0;
    // Nineteen frames of 0.1 s make 1.9 s, so the text may rise but not reach 1000; the twentieth
    // frame completes the 2 s and has to land exactly on it.
    for (int i = 0; i < 19; ++i) {
        frames(1);
        const int v = std::stoi(value->text);
        EXPECT_GE(v, last);
        EXPECT_LT(v, 1000) << "still counting after " << (i + 1) * 0.1 << " s";
        last = v;
    }
    frames(1);
    EXPECT_EQ(value->text, "1000");
    // The panel never opened: the second network was never started.
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(Log::contains("waitEnded"));
}

TEST_F(LevelOfferTest, TappingTheOfferWithNothingToShowShowsNothing) {
    loadAdsScene();
    auto& checker = addChecker({5});
    frames(1);
    checker.Rewarded();
    frames(1);
    EXPECT_FALSE(overlay().visible);
    EXPECT_EQ(Log::errorCount(), 0u);
}

TEST_F(LevelOfferTest, AWatchedOfferVideoPaysTheShownAmountOnceAndASkippedOneNothing) {
    loadAdsScene([](Scene& s) { s.createObject("Wallet").addComponent<CurrencyManager>(); });
    startAds();
    runFor(1.5);
    setFrameTime(0.05);
    auto& checker = addChecker({750});
    frames(1);
    const int before = CurrencyManager::currencyValue;
    checker.Rewarded(); // no offer on screen yet
    frames(1);
    EXPECT_FALSE(overlay().visible);
    ASSERT_GT(timeWhen([&] { return panel->activeSelf(); }), 0.0);
    // Plays one video, to its end or skipped, and returns false when the tap opened nothing.
    // Closing without watchToEnd is the skip.
    auto watch = [&](bool toTheEnd) {
        checker.Rewarded();
        frames(1);
        if (!overlay().visible) return false;
        if (toTheEnd) AdSim::get().watchToEnd();
        AdSim::get().close();
        frames(2);
        runFor(1.5); // the next video loads
        return true;
    };
    ASSERT_TRUE(watch(false)); // skipped
    EXPECT_EQ(CurrencyManager::currencyValue, before);
    ASSERT_TRUE(panel->activeSelf());
    ASSERT_TRUE(watch(true));
    EXPECT_EQ(CurrencyManager::currencyValue, before + 750);
    EXPECT_EQ(platform::PrefStore::getInt(SaveKeys::Currency), before + 750);
    // Two watches take about 3.3 s in all, well below the shortest stay of 10 s, so it is the
    // payment that hides the panel and not its timer.
    EXPECT_FALSE(panel->activeSelf()) << "a paid offer goes away";
    // The result is dropped because the offer is gone and no video need open; the unchanged
    // balance is the check.
    watch(true);
    EXPECT_EQ(CurrencyManager::currencyValue, before + 750) << "once";
}

TEST_F(LevelOfferTest, OrvexRewardedWaitsForThePlacementAndPaysNothing) {
    loadAdsScene([](Scene& s) { s.createObject("Wallet").addComponent<CurrencyManager>(); });
    auto& waiter = createObject("OrvexRewarded").addComponent<OrvexRewarded>();
    frames(1);
    // Stores the reward name at once but has no placement to show, so the request must survive the
    // next 3 s and open the video once the network runs.
    waiter.ShowAd("Coin");
    EXPECT_EQ(platform::PrefStore::getString(SaveKeys::Reward), "Coin");
    runFor(3.0);
    EXPECT_FALSE(overlay().visible) << "nothing before the network starts";
    startAds();
    runFor(1.5);
    ASSERT_TRUE(overlay().visible);
    EXPECT_EQ(overlay().network, platform::AdNetworkId::B);
    EXPECT_EQ(overlay().format, platform::AdFormat::RewardedVideo);
    AdSim::get().watchToEnd();
    AdSim::get().close();
    frames(2);
    // The wallet is in the scene, so zero coins means nothing was paid, not that there was no
    // wallet to pay into.
    EXPECT_EQ(CurrencyManager::currencyValue, 0);
}

// Loads the banner component with the ads not yet started, which leaves each test to choose
// whether showing, starting or refusing consent comes first.
class OrvexBannerTest : public AdsGameFixture {
protected:
    OrvexBannerAd* banner = nullptr;
    void SetUp() override {
        loadAdsScene(
            [this](Scene& s) { banner = &s.createObject("OrvexBanner").addComponent<OrvexBannerAd>(); });
        setFrameTime(0.05);
    }
    // Counts over the whole log so far, so tests compare totals before and after a wait.
    int notReadyLines() {
        int n = 0;
        for (const auto& l : Log::lines())
            n += l.find("OrvexBannerIsNotReady") != std::string::npos;
        return n;
    }
};

TEST_F(OrvexBannerTest, TwoShowRoutinesPollSideBySideAndBothShowTheBanner) {
    banner->ShowOrvexBannerAd(); // before StartBannerAd
    banner->ShowOrvexBannerAd();
    EXPECT_EQ(notReadyLines(), 2);
    runFor(1.0);
    // Two routines try at 0, 0.5 and 1.0 s: 2 + 2 + 2 = 6 lines.
    EXPECT_EQ(notReadyLines(), 6) << "each routine tries every half second";
    startAds();
    banner->StartBannerAd();
    EXPECT_TRUE(has(AdNetworkB::calls(), "Banner.initialize(orvex-game, false)"));
    EXPECT_TRUE(has(AdNetworkB::calls(), "Banner.setPosition(BOTTOM_CENTER)"));
    EXPECT_TRUE(has(AdNetworkB::calls(), "Banner.load(banner)"));
    runFor(2.0);
    // Both waiting routines find the banner ready and call show themselves, hence two calls for
    // one banner.
    EXPECT_EQ(count(AdNetworkB::calls(), "Banner.show(banner)"), 2);
    EXPECT_TRUE(AdNetworkB::Banner::isVisible());
    EXPECT_EQ(AdNetworkB::Banner::position(), platform::BannerPosition::BottomCenter);
    const int lines = notReadyLines();
    runFor(1.0);
    EXPECT_EQ(notReadyLines(), lines) << "the routines ended";
}

TEST_F(OrvexBannerTest, AHiddenBannerComesBackWithoutANewLoad) {
    startAds();
    banner->StartBannerAd();
    runFor(2.0);
    EXPECT_FALSE(AdNetworkB::Banner::isVisible()) << "loaded hidden";
    banner->ShowOrvexBannerAd();
    // No frame passes between the call and the check: with the banner loaded, the first try
    // succeeds immediately.
    EXPECT_TRUE(AdNetworkB::Banner::isVisible());
    banner->HideOrvexBanner();
    EXPECT_FALSE(AdNetworkB::Banner::isVisible());
    banner->ShowOrvexBannerAd();
    EXPECT_TRUE(AdNetworkB::Banner::isVisible());
    EXPECT_EQ(count(AdNetworkB::calls(), "Banner.load(banner)"), 1);
    banner->DestroyOrvexBanner();
    EXPECT_TRUE(has(AdNetworkB::calls(), "Banner.hide(true)"));
}

TEST_F(OrvexBannerTest, WithoutConsentTheBannerInterfaceIsNotStarted) {
    // Consent is withdrawn before StartBannerAd, and the ads are not started here, so any recorded
    // call would come from the banner itself.
    platform::PrefStore::setInt(SaveKeys::Privacy, 0);
    banner->StartBannerAd();
    EXPECT_TRUE(AdNetworkB::calls().empty()) << joined(AdNetworkB::calls());
}

class HouseAdsTest : public AdsGameFixture {
protected:
    std::vector<GameObject*> panels;
    Image* place = nullptr;
    OfflineAdDealer& dealer(int panelCount, int pictureCount) {
        GameObject& go = createObject("HouseAds");
        // Kept inactive while the lists are filled, so the dealer finds its pictures and links in
        // place when setActive(true) brings it to life.
        go.setActive(false);
        auto& d = go.addComponent<OfflineAdDealer>();
        d.adTime = 4.0f;
        for (int i = 0; i < panelCount; ++i) {
            panels.push_back(&createObject("HouseAd" + std::to_string(i)));
            panels.back()->setActive(false);
            d.fullScreenAds.emplace_back(panels.back());
        }
        // Four icons are listed, so pictureCount must not exceed 4.
        const Image::Icon icons[] = {Image::Icon::Star, Image::Icon::Play, Image::Icon::Plus,
                                     Image::Icon::Check};
        for (int i = 0; i < pictureCount; ++i) {
            // Picture and link are added in the same pass and share an index; the link test relies
            // on that pairing.
            d.iconAds.push_back({Image::Shape::Icon, icons[i], glm::vec4(1.0f)});
            d.iconAdLinks.push_back("https://example.org/game" + std::to_string(i));
        }
        place = &createObject("IconPlace").addComponent<Image>();
        d.iconAdsPlace = place;
        go.setActive(true); // created now
        return d;
    }
};

TEST_F(HouseAdsTest, TheIconOpensTheLinkOfThePictureItShows) {
    loadScene([](Scene&) {});
    const Image::Icon icons[] = {Image::Icon::Star, Image::Icon::Play, Image::Icon::Plus, Image::Icon::Check};
    std::set<int> drawn;
    for (int i = 0; i < 40; ++i) {
        // Clearing the records each round lets the test demand exactly one opened address per tap.
        platform::Os::clearRecords();
        auto& d = dealer(0, 4);
        ASSERT_GE(d.randomAd, 0);
        ASSERT_LT(d.randomAd, 4);
        drawn.insert(d.randomAd);
        EXPECT_EQ(place->icon, icons[d.randomAd]);
        d.OnClickOnIconAd();
        ASSERT_EQ(platform::Os::openedAddresses().size(), 1u);
        EXPECT_EQ(platform::Os::openedAddresses()[0],
                  "https://example.org/game" + std::to_string(d.randomAd));
    }
    // With four equally likely pictures, 40 identical draws have a chance of 4 to the power of
    // -39, so this does not fail by bad luck.
    EXPECT_GT(drawn.size(), 1u) << "drawn at random";
    auto& one = dealer(0, 1);
    EXPECT_EQ(one.randomAd, 0);
    EXPECT_EQ(place->icon, Image::Icon::Star);
}

TEST_F(HouseAdsTest, EachFullScreenAdGoesAdTimeAfterItsOwnCall) {
    loadScene([](Scene&) {});
    setFrameTime(0.1);
    auto& d = dealer(1, 1);
    d.ShowFullScreenAd();
    EXPECT_TRUE(panels[0]->activeSelf());
    runFor(2.0);
    // With adTime at 4 s, the first call ends at 4.0 s and this one at 6.0 s. The checks fall at
    // 3.8 s (still shown), 4.1 s (hidden by the first call, as the second does not extend it) and
    // 6.2 s (still hidden).
    d.ShowFullScreenAd(); // the same panel again
    runFor(1.8);
    EXPECT_TRUE(panels[0]->activeSelf());
    runFor(0.3);
    EXPECT_FALSE(panels[0]->activeSelf()) << "hidden at the first call's end";
    runFor(2.1);
    EXPECT_FALSE(panels[0]->activeSelf());
}

} // namespace
} // namespace adstest
