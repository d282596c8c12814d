// The first network's simulator: loads, events in order, the full-screen ad, banners.
#include "ads_fixture.h"

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/input/input.h"

using namespace platform;

namespace {

// An empty component: its lifetime is all that matters, as the owner that ties an event handler to
// a game object.
class Listener : public engine::Cloneable<Listener> {};

// Presses and releases the mouse button during a frame, the way the window backend would.
class Presser : public engine::Cloneable<Presser> {
public:
    glm::vec2 at{0.0f};
    bool press = false;
    // The position is set before the button, so a press lands at the new point. Clearing press
    // afterwards means the button is down for one update and up in the next, which makes a full
    // click over two frames.
    void onUpdate() override {
        engine::Input::setMousePosition(at);
        engine::Input::setMouseButton(0, press);
        press = false;
    }
};

class AdNetworkATest : public test::AdsFixture {
protected:
    std::vector<std::string> seen; // events as a handler sees them

    // Each handler appends one word to seen, so a test can compare the whole history, order
    // included, with a single vector. A failure also carries its message, as in "failed:No fill".
    void watch(InterstitialAd& ad) {
        ad.onAdLoaded().add([this] { seen.push_back("loaded"); });
        ad.onAdFailedToLoad().add(
            [this](const AdFailedToLoadEventArgs& a) { seen.push_back("failed:" + a.message); });
        ad.onAdOpening().add([this] { seen.push_back("opening"); });
        ad.onAdClosed().add([this] { seen.push_back("closed"); });
        ad.onAdLeavingApplication().add([this] { seen.push_back("leaving"); });
    }
    // The rewarded video has two events more than the interstitial, started and rewarded. The
    // reward's contents are ignored here; only its place in the order is recorded.
    void watch(RewardBasedVideoAd& ad) {
        ad.onAdLoaded().add([this] { seen.push_back("loaded"); });
        ad.onAdFailedToLoad().add(
            [this](const AdFailedToLoadEventArgs& a) { seen.push_back("failed:" + a.message); });
        ad.onAdOpening().add([this] { seen.push_back("opening"); });
        ad.onAdStarted().add([this] { seen.push_back("started"); });
        ad.onAdRewarded().add([this](const Reward&) { seen.push_back("rewarded"); });
        ad.onAdClosed().add([this] { seen.push_back("closed"); });
        ad.onAdLeavingApplication().add([this] { seen.push_back("leaving"); });
    }
    // Initialises the network and waits past the default latency of one second. Call configure()
    // before this, since the load happens inside. A test that calls watch() on the result does not
    // see "loaded", because that event has already been raised.
    RewardBasedVideoAd& loadedVideo() {
        AdNetworkA::initialize(AdNetworkA::testAppId);
        auto& video = AdNetworkA::rewardBasedVideo();
        video.loadAd({}, AdNetworkA::testRewardedId);
        runFor(1.1);
        EXPECT_TRUE(video.isLoaded());
        return video;
    }
};

// One load attempt and its outcome. The two times bracket the moment of arrival, so a case fails
// both when the event comes too early and when it comes too late.
struct LoadCase {
    const char* name;
    const char* config;
    const char* script; // "fill", "fail" or "" (configuration decides)
    const char* scriptMessage;
    bool initialise;
    const char* unit;
    double before; // seconds at which nothing has arrived yet
    double after;  // seconds at which the outcome has arrived
    const char* expected;
};

const LoadCase loadCases[] = {
    {"fills after the default latency", "{}", "", "", true, "unit-1", 0.9, 1.1, "loaded"},
    {"fails with the configured message",
     R"({"a":{"adUnits":{"unit-1":{"fill":0,"message":"No inventory"}}}})", "", "", true, "unit-1", 0.9, 1.1,
     "failed:No inventory"},
    {"fails with the default message", R"({"fill":0})", "", "", true, "unit-1", 0.9, 1.1, "failed:No fill"},
    {"waits the latency of its own unit", R"({"latency":0.5,"a":{"adUnits":{"slow":{"latency":3}}}})", "", "",
     true, "slow", 2.9, 3.1, "loaded"},
    {"other units keep the default latency", R"({"latency":0.5,"a":{"adUnits":{"slow":{"latency":3}}}})", "",
     "", true, "unit-1", 0.4, 0.6, "loaded"},
    {"a scripted failure beats the configuration", "{}", "fail", "Network error", true, "unit-1", 0.9, 1.1,
     "failed:Network error"},
    {"a scripted fill beats a zero fill rate", R"({"fill":0})", "fill", "", true, "unit-1", 0.9, 1.1,
     "loaded"},
    {"a scripted failure without a message uses the unit's",
     R"({"a":{"adUnits":{"unit-1":{"message":"Timeout"}}}})", "fail", "", true, "unit-1", 0.9, 1.1,
     "failed:Timeout"},
    {"nothing loads before initialise", "{}", "", "", false, "unit-1", 0.0, 0.1,
     "failed:Kelvo SDK is not initialised"},
    {"an empty ad unit id fails", "{}", "", "", true, "", 0.0, 0.1, "failed:Ad unit id is empty"},
};

} // namespace

TEST_F(AdNetworkATest, LoadOutcomes) {
    for (const auto& c : loadCases) {
        SCOPED_TRACE(c.name);
        // The old engine is released before the new one is built; assigning the new one directly
        // would have both alive for a moment. The backend pointer does not own anything, so it is
        // cleared along with the engine it belonged to.
        engine = nullptr; // a fresh engine, a fresh SDK
        backend = nullptr;
        auto b = std::make_unique<engine::HeadlessBackend>(1.0 / 60.0);
        // The raw pointer is taken before ownership moves into the engine, because b is empty
        // after the move.
        backend = b.get();
        engine = std::make_unique<engine::Engine>(std::move(b));
        seen.clear();
        configure(c.config);
        // A scripted outcome applies to the next load of this network and kind, so it has to be
        // queued before loadAd(). The empty message on a fill is never reported.
        if (std::string(c.script) == "fill") sim().scriptNext(AdNetworkId::A, AdKind::Interstitial, true, "");
        if (std::string(c.script) == "fail")
            sim().scriptNext(AdNetworkId::A, AdKind::Interstitial, false, c.scriptMessage);
        if (c.initialise) AdNetworkA::initialize("app");
        InterstitialAd ad(c.unit);
        watch(ad);
        ad.loadAd({});
        // With before at 0 no frame runs, so the check below proves that even an immediate failure
        // is not raised from inside loadAd(); it has to wait for a later frame.
        if (c.before > 0) runFor(c.before);
        EXPECT_TRUE(seen.empty());
        // Only the remainder is run, since the clock has already advanced by before: 0.9 and then
        // 0.2 gives 1.1 s in total.
        runFor(c.after - c.before);
        EXPECT_EQ(seen, std::vector<std::string>{c.expected});
        EXPECT_EQ(ad.isLoaded(), std::string(c.expected) == "loaded");
    }
}

TEST_F(AdNetworkATest, LatencyRangeIsDrawnFromTheSeededGenerator) {
    configure(R"({"latency":[1,5]})");
    AdNetworkA::initialize("app");
    auto arrival = [&](std::uint64_t seed) {
        // Seeding right before the load makes the latency the same draw on each call with the same
        // seed, whatever was drawn earlier.
        engine::Random::seed(seed);
        InterstitialAd ad("unit");
        ad.loadAd({});
        const double start = now();
        // The limit of 6 s lies beyond the longest latency of 5 s, so a load that never arrives
        // ends the loop and fails the upper bound instead of hanging the test.
        while (!ad.isLoaded() && now() - start < 6)
            frames(1);
        return now() - start;
    };
    const double first = arrival(7);
    EXPECT_GE(first, 1.0);
    // Arrival is noticed only at a frame boundary, so the upper bound allows a thirtieth of a
    // second more than the range itself.
    EXPECT_LE(first, 5.0 + 1.0 / 30);
    // The second run starts later on the clock, but the elapsed time must match, because both the
    // seed and the frame step are the same.
    EXPECT_DOUBLE_EQ(arrival(7), first);
}

TEST_F(AdNetworkATest, WatchedRewardedVideoRaisesEveryEventInOrder) {
    auto& video = loadedVideo();
    watch(video);
    video.show();
    // show() puts the ad on screen, but its events reach the handlers during a frame, so one has
    // to run before seen is checked.
    frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"opening", "started"}));
    EXPECT_FALSE(video.isLoaded()); // one show per load
    // Together with the frame above this stays just short of 15 s; the 0.3 s that follow carry the
    // video past its end.
    runFor(14.8);
    EXPECT_EQ(seen.size(), 2u); // the default video runs 15 s
    runFor(0.3);
    // The reward comes when the video ends, not when it is closed: the ad is still on screen here
    // and stays until close() is called.
    EXPECT_EQ(seen.back(), "rewarded");
    EXPECT_TRUE(sim().overlay({1280, 720}).completed);
    ASSERT_TRUE(sim().close());
    frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"opening", "started", "rewarded", "closed"}));
    EXPECT_FALSE(sim().showing());
    EXPECT_EQ(sim().shownCount(AdNetworkId::A), 1);
    EXPECT_EQ(sim().completedCount(AdNetworkId::A), 1);
}

TEST_F(AdNetworkATest, RewardedVideoClosedEarlyPaysNothing) {
    auto& video = loadedVideo();
    watch(video);
    video.show();
    runFor(3);
    ASSERT_TRUE(sim().close());
    // Runs well past the 15 s length of the video, to prove that a closed ad does not keep
    // counting and pay out later.
    runFor(20);
    EXPECT_EQ(seen, (std::vector<std::string>{"opening", "started", "closed"}));
    EXPECT_EQ(sim().completedCount(AdNetworkId::A), 0);
}

TEST_F(AdNetworkATest, VideoCountsDownInRealTimeWhileTheGameIsPaused) {
    configure(R"({"videoSeconds":4})");
    auto& video = loadedVideo();
    watch(video);
    // Slowed only after the video has loaded. At this scale two real seconds are 0.0002 s of game
    // time, so a countdown on scaled time would still show almost the full 4 s.
    engine::Time::setTimeScale(0.0001f);
    video.show();
    runFor(2);
    // After 2 of the 4 seconds about 2 are left; the tolerance absorbs a few frames of rounding.
    // The next 2.1 s bring the total to 4.1, past the end.
    EXPECT_NEAR(sim().overlay({1280, 720}).secondsLeft, 2.0, 0.05);
    runFor(2.1);
    EXPECT_EQ(seen, (std::vector<std::string>{"opening", "started", "rewarded"}));
}

TEST_F(AdNetworkATest, ClicksCloseOrTapThrough) {
    AdNetworkA::initialize("app");
    InterstitialAd ad("unit");
    watch(ad);
    ad.loadAd({});
    runFor(1.1);
    ad.show();
    frames(1);
    // The layout is computed for the backend's own drawable size, so the button's rectangle is in
    // the same coordinates as the mouse position set by Presser.
    const AdOverlayState o = sim().overlay(backend->drawableSize());
    ASSERT_TRUE(o.visible);
    EXPECT_EQ(o.format, AdFormat::ImageInterstitial);
    EXPECT_NE(o.label.find("TEST AD"), std::string::npos);
    // The scene owns the component; this pointer is valid only while that scene stays loaded.
    // Loading it does not remove the ad from the screen.
    Presser* presser = nullptr;
    loadScene([&](engine::Scene& s) { presser = &s.createObject("Mouse").addComponent<Presser>(); });
    // Two frames are needed: the first update sends the press and the second the release, which
    // also leaves the button up for the next click.
    auto clickAt = [&](glm::vec2 p) {
        presser->at = p;
        presser->press = true;
        frames(2);
    };
    clickAt({640, 360}); // the ad itself: off to the advertiser, the ad stays
    EXPECT_TRUE(sim().showing());
    // The middle of the button's rectangle, so the click does not depend on how its edges are
    // treated.
    clickAt((o.closeButton.min + o.closeButton.max) * 0.5f);
    EXPECT_FALSE(sim().showing());
    EXPECT_EQ(seen, (std::vector<std::string>{"loaded", "opening", "leaving", "closed"}));
}

// The format is a property of the ad unit in the configuration: "video-unit" is listed as video,
// while the unlisted "image-unit" falls back to an image.
TEST_F(AdNetworkATest, InterstitialFormatComesFromItsUnitAndOnlyOneAdShowsAtATime) {
    configure(R"({"a":{"adUnits":{"video-unit":{"format":"video"}}}})");
    AdNetworkA::initialize("app");
    InterstitialAd image("image-unit"), video("video-unit");
    image.loadAd({});
    video.loadAd({});
    runFor(1.1);
    video.show();
    image.show(); // refused: the video is on screen
    EXPECT_EQ(sim().overlay({1280, 720}).format, AdFormat::VideoInterstitial);
    // A refused show must not use up the loaded ad, otherwise the second image.show() below would
    // have nothing to display.
    EXPECT_TRUE(image.isLoaded());
    // Closing frees the screen at once; no frame has to run before the next ad can be shown.
    sim().close();
    image.show();
    EXPECT_EQ(sim().overlay({1280, 720}).format, AdFormat::ImageInterstitial);
}

TEST_F(AdNetworkATest, ShowingWhatIsNotLoadedDoesNothing) {
    AdNetworkA::initialize("app");
    InterstitialAd ad("unit");
    watch(ad);
    // Covers both ways of having nothing to show: an ad never loaded, and below it one destroyed
    // while its load was still pending. The 2 s wait is longer than the default latency, so a
    // surviving load would have been noticed.
    ad.show();
    ad.loadAd({});
    ad.destroy();
    runFor(2);
    ad.show();
    frames(1);
    EXPECT_FALSE(sim().showing());
    EXPECT_TRUE(seen.empty()); // a destroyed ad raises nothing, not even its pending load
}

TEST_F(AdNetworkATest, PositionNamesAreExactAndCaseSensitive) {
    const std::pair<const char*, AdPosition> known[] = {
        {"topLeft", AdPosition::TopLeft},         {"topRight", AdPosition::TopRight},
        {"topCenter", AdPosition::Top},           {"bottomLeft", AdPosition::BottomLeft},
        {"bottomRight", AdPosition::BottomRight}, {"bottomCenter", AdPosition::Bottom},
        {"center", AdPosition::Center},
    };
    // Checks the mapping in both directions, so each name and position must round-trip. Note that
    // topCenter and bottomCenter map to the plain Top and Bottom values.
    for (const auto& [name, pos] : known) {
        EXPECT_EQ(adPositionFromName(name), pos) << name;
        EXPECT_STREQ(adPositionName(pos), name);
    }
    // Wrong case, a partial name, a leading space and an empty string must all yield no position
    // rather than a default one.
    for (const char* bad : {"TopLeft", "topleft", "Center", "top", "bottom", " center", ""})
        EXPECT_FALSE(adPositionFromName(bad)) << bad;
}

TEST_F(AdNetworkATest, BannersShowAndHideAtTheirPositions) {
    AdNetworkA::initialize("app");
    const glm::ivec2 screen{1280, 720};
    struct Case {
        const char* name;
        AdSize size;
        glm::vec2 min; // pixels; 2 pixels per unit on a 720 pixel tall screen
    };
    // The origin is the bottom left. A 320x50 banner is 640x100 pixels, so at the top its lower
    // edge is 720 - 100 = 620. The centred 300x250 one is 600x500, giving x = (1280 - 600) / 2 =
    // 340 and y = (720 - 500) / 2 = 110.
    const Case cases[] = {
        {"topLeft", {320, 50}, {0, 620}},      {"topRight", {320, 50}, {640, 620}},
        {"topCenter", {320, 100}, {320, 520}}, {"bottomLeft", {300, 250}, {0, 0}},
        {"bottomRight", {320, 50}, {640, 0}},  {"bottomCenter", {320, 50}, {320, 0}},
        {"center", {300, 250}, {340, 110}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BannerView banner(AdNetworkA::testBannerId, c.size, *adPositionFromName(c.name));
        int loaded = 0;
        banner.onAdLoaded().add([&] { ++loaded; });
        banner.loadAd({});
        // Hiding during the load must neither cancel it nor be undone by it: the banner below ends
        // up loaded, with its event raised once, yet not on screen.
        banner.hide(); // hidden at once, as the game does
        runFor(1.1);
        EXPECT_EQ(loaded, 1);
        EXPECT_TRUE(banner.isLoaded());
        EXPECT_TRUE(sim().banners(screen).empty());
        banner.show();
        auto shown = sim().banners(screen);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].rect.min, c.min);
        EXPECT_EQ(shown[0].rect.max - shown[0].rect.min, glm::vec2(c.size.width * 2, c.size.height * 2));
        banner.hide();
        EXPECT_TRUE(sim().banners(screen).empty());
        banner.show();
        // Destroyed while shown, so this proves that destroy() removes the banner by itself,
        // without a hide() first.
        banner.destroy();
        EXPECT_TRUE(sim().banners(screen).empty());
        EXPECT_FALSE(banner.isVisible());
    }
}

TEST_F(AdNetworkATest, TappingABannerOpensLeavesAndReturns) {
    AdNetworkA::initialize("app");
    BannerView banner("b", {320, 50}, AdPosition::Bottom);
    std::vector<std::string> events;
    banner.onAdOpening().add([&] { events.push_back("opening"); });
    banner.onAdLeavingApplication().add([&] { events.push_back("leaving"); });
    banner.onAdClosed().add([&] { events.push_back("closed"); });
    banner.loadAd({});
    runFor(1.1);
    // The banner covers x 320 to 960 and y 0 to 100, so this point hits it. The next one, at y
    // 400, is above it, and click() returns false because no ad took it.
    EXPECT_TRUE(sim().click({640, 10}, {1280, 720}));
    EXPECT_FALSE(sim().click({640, 400}, {1280, 720}));
    frames(1);
    // A single tap produces the complete sequence, closed included, so a game that pauses on
    // opening is also told when to resume.
    EXPECT_EQ(events, (std::vector<std::string>{"opening", "leaving", "closed"}));
}

TEST_F(AdNetworkATest, HandlersOfADestroyedComponentAreDropped) {
    auto& video = loadedVideo();
    int calls = 0;
    loadScene([&](engine::Scene& s) {
        auto& go = s.createObject("Listener");
        auto& owner = go.addComponent<Listener>();
        // Passing the component as owner binds the handler to its lifetime. The lambda captures a
        // local of the test, which outlives both scenes.
        video.onAdOpening().add(owner, [&] { ++calls; });
    });
    loadScene([](engine::Scene&) {}); // the listener's scene is gone
    video.show();
    frames(1);
    EXPECT_EQ(calls, 0);
    // The dead handler is removed from the list, not merely skipped, so handlers do not pile up as
    // scenes come and go.
    EXPECT_EQ(video.onAdOpening().size(), 0u);

    // A listener marked for destroy this frame hears nothing either.
    engine::GameObject* doomed = nullptr;
    loadScene([&](engine::Scene& s) {
        doomed = &s.createObject("Doomed");
        video.onAdClosed().add(doomed->addComponent<Listener>(), [&] { ++calls; });
    });
    engine::destroy(*doomed);
    sim().close();
    // Delivers the queued events directly instead of running a frame. A frame could finish the
    // destruction first, and the case of an object only marked for destroy would go untested.
    sim().deliver();
    EXPECT_EQ(calls, 0);
}

TEST_F(AdNetworkATest, EveryCallIsRecordedWithItsArgumentsAndTime) {
    AdNetworkA::initialize(AdNetworkA::testAppId);
    runFor(0.5);
    {
        BannerView banner("small", {320, 50}, AdPosition::TopLeft);
        banner.loadAd({});
        banner.hide();
    }
    AdNetworkA::rewardBasedVideo().loadAd({}, "rv");
    EXPECT_EQ(names(AdNetworkA::calls()),
              (std::vector<std::string>{
                  "initialize(kv-app-test~0000000000)", "BannerView.create(small, 320x50, topLeft)",
                  "BannerView.loadAd(small)", "BannerView.hide(small)", "RewardBasedVideoAd.loadAd(rv)"}));
    // Times count from the engine's start: initialize ran before any frame, at 0, and the banner
    // was created after half a second.
    EXPECT_DOUBLE_EQ(AdNetworkA::calls()[0].time, 0.0);
    EXPECT_NEAR(AdNetworkA::calls()[1].time, 0.5, 1e-9);
    runFor(1.1);
    EXPECT_EQ(names(AdNetworkA::events()), (std::vector<std::string>{"RewardBasedVideoAd.onAdLoaded()"}));
}
