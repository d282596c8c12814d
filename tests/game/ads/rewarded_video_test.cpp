// Rewarded videos: which network plays, what a watched, closed or skipped video pays, the
// reward names, and the twelve-video offer.
#include "ads_game_fixture.h"

#include "engine/ui/button.h"

#include <algorithm>

namespace adstest {
namespace {

using platform::AdKind;
using platform::AdNetworkId;

// Plays rewarded videos on two simulated networks and checks what is paid. A request stores the
// reward name in the preferences and goes through RewardedVideoManager::Instance, which arms
// isRewarded; the reward event then pays by name and clears the flag. DozenTest puts the
// twelve-button offer on the same scene, with the static watchedVideos as the current step.
// Scripted failures and network settings have to be in place before setUpScene, because the first
// video is loaded there.
class RewardedVideoTest : public AdsGameFixture {
protected:
    // A wallet and `managers` rewarded-video managers, ads started and the first video loaded.
    void setUpScene(int managers = 1) {
        loadAdsScene([](Scene& s) { s.createObject("Wallet").addComponent<CurrencyManager>(); });
        remote("{}");
        ads().InitAds();
        // The managers come with a later scene, after InitAds, as the menu's and the level's do.
        for (int i = 0; i < managers; ++i)
            createObject("RewardedVideoManager" + std::to_string(i)).addComponent<RewardedVideoManager>();
        // Covers both the starter's delay before it requests ads and the loading of the video
        // itself.
        runFor(AdsStarter::requestDelay + 1.5);
    }
    void ask(const std::string& reward) {
        platform::PrefStore::setString(SaveKeys::Reward, reward);
        // The name is stored before the show because the payment reads it from the preferences
        // when the video ends.
        RewardedVideoManager::Instance->ShowAd();
        frames(1);
    }
    int coins() { return CurrencyManager::currencyValue; }
};

TEST_F(RewardedVideoTest, AWatchedCoinVideoPaysFiveHundredOnceWithSeveralManagersListening) {
    setUpScene(3);
    ASSERT_TRUE(ads().rewardBasedVideo->isLoaded());
    ask("Coin");
    ASSERT_TRUE(overlay().visible);
    EXPECT_EQ(overlay().network, AdNetworkId::A);
    ASSERT_TRUE(AdSim::get().watchToEnd());
    frames(2);
    AdSim::get().close();
    frames(2);
    // Three managers hear the same event, yet the sum is 500 and not 1500: the grant clears the
    // flag, so later listeners find nothing to pay.
    EXPECT_EQ(coins(), 500);
    EXPECT_EQ(platform::PrefStore::getInt(SaveKeys::Currency), 500);
    EXPECT_FALSE(RewardedVideoManager::isRewarded);
    EXPECT_EQ(platform::PrefStore::getString(SaveKeys::Reward), "Coin")
        << "the name stays until the next request";
}

TEST_F(RewardedVideoTest, ClosingEarlyPaysNothingAndLoadsTheNextVideo) {
    setUpScene();
    // Counted before the show, so that the load made by setUpScene is not mistaken for the reload
    // after closing.
    const int loads = count(AdNetworkA::calls(), "RewardBasedVideoAd.loadAd(game/rewarded)");
    ask("Coin");
    ASSERT_TRUE(AdSim::get().close());
    frames(2);
    EXPECT_EQ(coins(), 0);
    EXPECT_TRUE(RewardedVideoManager::isRewarded) << "a closed video leaves the flag armed";
    EXPECT_EQ(count(AdNetworkA::calls(), "RewardBasedVideoAd.loadAd(game/rewarded)"), loads + 1);
}

TEST_F(RewardedVideoTest, TheSecondNetworkPlaysWhenTheFirstHasNoVideo) {
    // Makes the first network's load fail, which leaves the second one to answer the requests
    // below.
    AdSim::get().scriptNext(AdNetworkId::A, AdKind::Rewarded, false, "No video today");
    setUpScene();
    EXPECT_TRUE(
        Log::contains("HandleRewardBasedVideoFailedToLoad event received with message: No video today"));
    AdNetworkB::isReady("rewardedVideo");
    runFor(1.5);

    struct Case {
        const char* name;
        std::function<void()> end;
        const char* line;
        int coins;
    };
    // The coin figures are running totals, so the order matters: the skipped case must leave 0
    // before the watched one brings 500.
    const Case cases[] = {
        {"skipped", [] { AdSim::get().close(); }, "The player skipped the video - DO NOT REWARD!", 0},
        {"watched",
         [] {
             AdSim::get().watchToEnd();
             AdSim::get().close();
         },
         nullptr, 500},
    };
    for (const Case& c : cases) {
        ask("Coin");
        ASSERT_TRUE(overlay().visible) << c.name;
        EXPECT_EQ(overlay().network, AdNetworkId::B) << c.name;
        c.end();
        frames(2);
        if (c.line) {
            EXPECT_TRUE(Log::contains(c.line)) << c.name;
        }
        EXPECT_EQ(coins(), c.coins) << c.name;
        runFor(1.5); // the placement reloads after a show
    }
    // A show the second network refuses.
    RewardedVideoManager::Instance->HandleShowResult(platform::ShowResult::Failed);
    EXPECT_TRUE(Log::contains("Video failed to show"));
}

TEST_F(RewardedVideoTest, RewardNamesAreExact) {
    setUpScene();
    // Wrong case, a trailing space, an empty name and an unknown one: none may match "Coin".
    for (const char* name : {"coin", "COIN", "Coin ", "", "Gold"}) {
        platform::PrefStore::setString(SaveKeys::Reward, name);
        // Armed again for every name, since each grant clears the flag even when it pays nothing.
        RewardedVideoManager::isRewarded = true;
        RewardedVideoManager::GrantPendingReward();
        EXPECT_EQ(coins(), 0) << name;
        EXPECT_FALSE(RewardedVideoManager::isRewarded) << "cleared in every case";
    }
    // The right name with the flag down pays nothing; a payment needs both.
    platform::PrefStore::setString(SaveKeys::Reward, "Coin");
    RewardedVideoManager::GrantPendingReward(); // not armed
    EXPECT_EQ(coins(), 0);
}

TEST_F(RewardedVideoTest, WithNoVideoAnywhereTheFlagWaitsForTheNextRewardEvent) {
    AdSim::get().scriptNext(AdNetworkId::A, AdKind::Rewarded, false, "");
    // A fill of 0 leaves the second network without a video as well, so the request finds nothing
    // to play.
    configure(R"({"b": {"placements": {"rewardedVideo": {"fill": 0}}}})");
    setUpScene();
    ask("Coin");
    EXPECT_FALSE(overlay().visible);
    EXPECT_TRUE(RewardedVideoManager::isRewarded);
    // A video shown through the facade later pays the pending reward.
    ads().RequestRewardBasedVideo();
    runFor(1.5);
    // This show stores no new name. The 500 coins come from the earlier request, whose name and
    // armed flag are both still in place.
    facade().ShowKelvoRewarded();
    frames(1);
    AdSim::get().watchToEnd();
    frames(2);
    EXPECT_EQ(coins(), 500);
}

TEST_F(RewardedVideoTest, AStartingManagerDisarmsTheFlag) {
    setUpScene();
    RewardedVideoManager::isRewarded = true;
    GameObject& later = createObject("Later");
    later.addComponent<RewardedVideoManager>();
    // The new manager starts in this frame; it clears the flag and takes over as Instance, so
    // later requests go through it.
    frames(1);
    EXPECT_FALSE(RewardedVideoManager::isRewarded);
    EXPECT_EQ(RewardedVideoManager::Instance.get(), later.getComponent<RewardedVideoManager>());
}

// Builds the offer with twelve buttons, wired before the first frame so that the starting step can
// already open the first one.
class DozenTest : public RewardedVideoTest {
protected:
    std::vector<Button*> buttons;
    void SetUp() override {
        setUpScene();
        GameObject& offer = createObject("GiftsPanel");
        auto& dozen = offer.addComponent<DozenVideoManager>();
        for (int i = 0; i < 12; ++i) {
            auto& b =
                createObject("Video" + std::to_string(i + 1), &offer.transform()).addComponent<Button>();
            buttons.push_back(&b);
            dozen.rewardedVideoButtons.emplace_back(&b);
        }
        frames(1);
    }
    // Returns the index of the pressable button when there is exactly one, -1 for none and -2 for
    // several, so a single comparison also catches a button left on by mistake.
    int pressable() {
        int at = -1, n = 0;
        for (int i = 0; i < int(buttons.size()); ++i)
            if (buttons[std::size_t(i)]->interactable) at = i, ++n;
        return n == 1 ? at : n == 0 ? -1 : -2;
    }
    // One full step: request, watch, close, then wait for the next load, without which the
    // following step would have no video.
    void watchStep() {
        ask("Dozen");
        AdSim::get().watchToEnd();
        AdSim::get().close();
        frames(2);
        runFor(1.5); // the next video loads
    }
};

TEST_F(DozenTest, NineStepsPayTheirCoinsAndOpenBothModes) {
    EXPECT_EQ(pressable(), 0);
    std::vector<int> modeLocks;
    for (int step = 0; step < 9; ++step) {
        watchStep();
        modeLocks.push_back(platform::PrefStore::getInt(SaveKeys::ModeLock));
        EXPECT_EQ(pressable(), step + 1);
    }
    // Seven amounts for nine steps; the fourth and ninth are the steps at which ModeLock moves, to
    // 1 and then to 2.
    EXPECT_EQ(coins(), 1000 + 2000 + 3000 + 4000 + 5000 + 7500 + 10000);
    EXPECT_EQ(coins(), 32500);
    EXPECT_EQ(modeLocks, (std::vector<int>{0, 0, 0, 1, 1, 1, 1, 1, 2}));
    EXPECT_EQ(platform::PrefStore::getInt(SaveKeys::WatchedVideos), 9);
    // Other analytics events may be recorded too, so the list is filtered by name before the order
    // is compared.
    std::vector<std::string> names;
    for (const auto& e : platform::Analytics::events())
        if (e.name.find("VideoCompleted") != std::string::npos) names.push_back(e.name);
    EXPECT_EQ(names,
              (std::vector<std::string>{"1stVideoCompleted", "2ndVideoCompleted", "3rdVideoCompleted",
                                        "4thVideoCompleted", "5thVideoCompleted", "6thVideoCompleted",
                                        "7thVideoCompleted", "8thVideoCompleted", "9thVideoCompleted"}));
}

TEST_F(DozenTest, TheTwelfthStepPaysThirtyThousandOnceAndClosesTheOffer) {
    // Steps count from 0, so 11 stands for the twelfth button. Writing the static does not touch
    // the buttons; ActivateButton brings them in line.
    DozenVideoManager::watchedVideos = 11;
    DozenVideoManager::Instance->ActivateButton();
    EXPECT_EQ(pressable(), 11);
    watchStep();
    EXPECT_EQ(coins(), 30000);
    EXPECT_EQ(platform::PrefStore::getInt(SaveKeys::Offer), 1);
    EXPECT_EQ(DozenVideoManager::watchedVideos, 12);
    EXPECT_EQ(platform::PrefStore::getInt(SaveKeys::WatchedVideos), 12);
    // Step 12 lies past the last index, 11, so no button is left on.
    EXPECT_EQ(pressable(), -1);
    EXPECT_EQ(platform::Analytics::events().back().name, "12thVideoCompleted");
    // Another reward call (a late callback, a stale button) pays nothing.
    DozenVideoManager::Instance->DozenReward();
    // An old save that closed the offer at step 11 stays closed too.
    DozenVideoManager::watchedVideos = 11;
    // The step is valid again, but the stored Offer of 1 still blocks the payment.
    DozenVideoManager::Instance->DozenReward();
    EXPECT_EQ(coins(), 30000);
}

TEST_F(DozenTest, AModeGiftNeverLowersModeLock) {
    for (int stored : {0, 1, 2}) {
        SCOPED_TRACE(stored);
        // Reopened in each round, because a closed offer would ignore the call and hide the
        // result.
        platform::PrefStore::setInt(SaveKeys::Offer, 0);
        platform::PrefStore::setInt(SaveKeys::ModeLock, stored);
        DozenVideoManager::watchedVideos = 3; // the step that opens the first mode
        DozenVideoManager::Instance->DozenReward();
        // Stored 0 rises to 1, 1 stays, and 2 stays 2 instead of dropping to the gift's 1.
        EXPECT_EQ(platform::PrefStore::getInt(SaveKeys::ModeLock), std::max(stored, 1));
    }
}

TEST_F(DozenTest, FewerButtonsThanTheStepLeavesNonePressable) {
    // Three buttons remain in the offer while the step is 5, an index outside the list.
    // ActivateButton has to cope with that and still switch off the first button, which was on.
    DozenVideoManager::Instance->rewardedVideoButtons.resize(3);
    DozenVideoManager::watchedVideos = 5;
    DozenVideoManager::Instance->ActivateButton();
    EXPECT_EQ(pressable(), -1);
}

} // namespace
} // namespace adstest
