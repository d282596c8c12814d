// The consent flow on the real first scene: the first start asks and starts nothing, agreeing
// starts the networks, later starts go straight on, and withdrawal asks again.
#include "content/scenes/first_scene.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/event_system.h"
#include "game/ads/ads_starter.h"
#include "game/consent/gdpr_compliance.h"
#include "game/consent/privacy_controller.h"
#include "game/progress/save_keys.h"
#include "platform/ad_network_a/ad_network_a.h"
#include "platform/ad_network_b/ad_network_b.h"
#include "platform/os.h"
#include "platform/pref_store.h"
#include "platform/remote_settings.h"
#include "support/engine_fixture.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

using namespace engine;
using platform::AdNetworkA;
using platform::AdNetworkB;
using platform::PrefStore;

// The store, remote settings, OS records and log outlive a single test, so the constructor sets
// them up afresh. The destructor drops the engine before it closes the store, so whatever the
// scene's objects do while they are destroyed still happens with the store open.
class ConsentTest : public test::EngineFixture {
protected:
    ConsentTest() {
        PrefStore::openInMemory();
        platform::RemoteSettings::reset();
        platform::Os::clearRecords();
        Log::clear();
    }
    ~ConsentTest() override {
        engine.reset();
        PrefStore::close();
    }
    void startFirstScene() {
        ASSERT_TRUE(engine->loadScene(kFirstSceneIndex));
        frames(1); // the scene is built at the end of the frame
    }
    GameObject& obj(const std::string& path) {
        GameObject* go = findByPath(path);
        EXPECT_TRUE(go) << path;
        return *go;
    }
    // False for an object that is not there as well as for one that is off or sits under an
    // inactive parent, so a false result alone does not prove that the panel exists.
    bool active(const std::string& path) { return findByPath(path) && findByPath(path)->activeInHierarchy(); }
    PanelAnim& anim(const std::string& path) { return *obj(path).getComponent<PanelAnim>(); }
    // Counts the recorded calls whose name contains ".loadAd"; each match adds 1. The count covers
    // the whole test, so a second round of three requests reads as 6, not 3.
    static int loads() {
        int n = 0;
        for (const auto& c : AdNetworkA::calls())
            n += c.name.find(".loadAd") != std::string::npos;
        return n;
    }
    // ASSERT_TRUE leaves this helper but not the test that called it. The reason given by the
    // event system goes into the failure text.
    void click(const std::string& path) {
        std::string why;
        ASSERT_TRUE(EventSystem::click(obj(path), why)) << why;
    }
};

TEST_F(ConsentTest, TheFirstStartAsksAndStartsNoNetwork) {
    startFirstScene();
    // startFirstScene() returns when the scene has just been built; this is the first frame in
    // which it runs.
    frames(1);
    EXPECT_TRUE(active("GDPRPanel"));
    EXPECT_FALSE(active("MainPanel"));
    EXPECT_FALSE(anim("GDPRPanel").isPlaying()) << "plays in half a second later";
    runFor(0.5);
    EXPECT_TRUE(anim("GDPRPanel").isPlaying());
    // Well past the 1.5 s after which a start with stored consent requests ads, so the empty call
    // lists below are not a matter of looking too early.
    runFor(5.0);
    EXPECT_TRUE(active("GDPRPanel"));
    EXPECT_FALSE(AdNetworkA::initialized());
    EXPECT_FALSE(AdNetworkB::isInitialized());
    EXPECT_TRUE(AdNetworkA::calls().empty());
    EXPECT_TRUE(AdNetworkB::calls().empty());
    EXPECT_TRUE(findByPath("EventSystem")) << "made when the scene has none";
}

TEST_F(ConsentTest, AgreeingStartsTheNetworksAndSwapsThePanels) {
    startFirstScene();
    runFor(1.0);
    click("GDPRPanel/Card/Agree");
    // No frame has run since the click: the stored answer, the consent metadata and both network
    // starts must all happen within the click itself.
    EXPECT_EQ(PrefStore::getInt(SaveKeys::Privacy), 1);
    EXPECT_EQ(AdNetworkB::metaDataValue("gdpr", "consent"), "true");
    EXPECT_TRUE(AdNetworkA::initialized());
    EXPECT_TRUE(AdNetworkB::isInitialized());
    frames(1);
    // For about a second both panels are up: one leaving, one arriving.
    EXPECT_TRUE(active("GDPRPanel"));
    EXPECT_TRUE(active("MainPanel"));
    EXPECT_EQ(loads(), 0);
    runFor(1.2);
    EXPECT_FALSE(active("GDPRPanel"));
    EXPECT_TRUE(active("MainPanel"));
    // One frame, 1.2 s and 0.4 s make about 1.6 s since the click, by which time the three
    // requests have to be out.
    runFor(0.4);
    EXPECT_EQ(loads(), 3) << "small banner, image interstitial, rewarded video";
}

TEST_F(ConsentTest, ALaterStartGoesStraightOnAndRequestsAdsOneAndAHalfSecondsIn) {
    // Stored before the scene is loaded, because the first frame already chooses between the
    // question and the main panel.
    PrefStore::setInt(SaveKeys::Privacy, 1);
    startFirstScene();
    frames(1); // the first frame of the scene
    const double first = Time::time();
    EXPECT_FALSE(active("GDPRPanel"));
    EXPECT_TRUE(active("MainPanel"));
    EXPECT_TRUE(AdNetworkA::initialized());
    EXPECT_TRUE(AdNetworkB::metaData().empty()) << "consent metadata goes out only when the player answers";
    // The 3 s limit ends the loop when no ad is ever requested; the difference is then about 3,
    // and the check below fails instead of the test hanging.
    while (loads() == 0 && Time::time() < first + 3.0)
        frames(1);
    // A request is noticed only after a whole frame, so the tolerance is one sixtieth of a second
    // plus a little for rounding.
    EXPECT_NEAR(Time::time() - first, 1.5, 1.0 / 60.0 + 1e-6);
}

TEST_F(ConsentTest, WithdrawingSendsFalseAndAsksAgainThenAgreeingRequestsAdsAgain) {
    PrefStore::setInt(SaveKeys::Privacy, 1);
    startFirstScene();
    runFor(3.0);
    ASSERT_EQ(loads(), 3);
    // Kept as a bare address, only to compare with the instance found after the withdrawal.
    AdsStarter* holder = AdsStarter::Instance.get();
    Time::setTimeScale(0.0001f); // left from a paused level
    GDPRCompliance::Instance->ConsentWithDrawn();
    EXPECT_EQ(PrefStore::getInt(SaveKeys::Privacy), 0);
    EXPECT_EQ(AdNetworkB::metaDataValue("gdpr", "consent"), "false");
    frames(2);
    // The first scene was active before as well, so the index shows only that play stays there;
    // the panels below show that the question is back.
    EXPECT_EQ(SceneManager::activeIndex(), kFirstSceneIndex);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(active("GDPRPanel"));
    EXPECT_FALSE(active("MainPanel"));
    EXPECT_EQ(AdsStarter::Instance.get(), holder) << "the first holder stays";
    // Twice the usual 1.5 s wait, so a request still pending from before the withdrawal would show
    // up here.
    runFor(3.0);
    EXPECT_EQ(loads(), 3) << "nothing new while the question is open";

    click("GDPRPanel/Card/Agree");
    EXPECT_EQ(AdNetworkB::metaDataValue("gdpr", "consent"), "true");
    runFor(2.0);
    EXPECT_EQ(loads(), 6);
    EXPECT_EQ(findObjectsOfType<AdsStarter>().size(), 1u);
}

TEST_F(ConsentTest, AnyOtherStoredAnswerAsksAgainAndStartsNothing) {
    // Only exactly 1 means agreement. The values lie on both sides of it, so a test for "not zero"
    // or "at least 1" in the flow would fail here.
    for (int stored : {3, -1, 2, 1000}) {
        SCOPED_TRACE(stored);
        PrefStore::setInt(SaveKeys::Privacy, stored);
        startFirstScene();
        runFor(3.0);
        EXPECT_TRUE(active("GDPRPanel"));
        EXPECT_FALSE(active("MainPanel"));
        EXPECT_FALSE(AdNetworkA::initialized());
        EXPECT_TRUE(AdNetworkB::calls().empty());
    }
}

TEST_F(ConsentTest, AStoreThatCannotBeReadAsksForConsent) {
    const auto dir = std::filesystem::path(::testing::TempDir()) / "consent_store";
    std::filesystem::create_directories(dir);
    const auto file = dir / "save.db";
    // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
    // before the store opens the file.
    std::ofstream(file, std::ios::binary) << "this is not a save file at all, just bytes";
    std::string message;
    // Takes the place of the in-memory store from the constructor. The result and the message are
    // not checked: what counts here is how the scene starts afterwards.
    PrefStore::open(file.string(), message);
    startFirstScene();
    runFor(3.0);
    EXPECT_TRUE(active("GDPRPanel"));
    EXPECT_FALSE(AdNetworkA::initialized());
    EXPECT_TRUE(AdNetworkB::calls().empty());
    // Closed before the directory is removed, so that the file is no longer in use.
    PrefStore::close();
    std::filesystem::remove_all(dir);
}

TEST_F(ConsentTest, ThePrivacyPolicyLinkComesFromASetting) {
    startFirstScene();
    runFor(1.0);
    // Clicked before any settings have arrived, so this one has to open the built-in default.
    click("GDPRPanel/Card/PrivacyPolicy");
    platform::RemoteSettings::fetchText(R"({"privacyPolicyURL": "https://example.org/privacy"})");
    frames(1);
    click("GDPRPanel/Card/PrivacyPolicy");
    // Both addresses in click order: the default first, then the fetched one. Comparing the whole
    // list also catches a click that opens two pages or none.
    EXPECT_EQ(platform::Os::openedAddresses(),
              (std::vector<std::string>{kPrivacyPolicyDefault, "https://example.org/privacy"}));
}

TEST(PrivacyControllerTest, LogsOnlyAnOptOut) {
    // This test does not use the fixture, so it clears the shared log itself. The log keeps its
    // lines between the two calls, which is why the silent case has to come first.
    Log::clear();
    PrivacyController c;
    c.OnOptOutStatus(false);
    EXPECT_FALSE(Log::contains("opted-out"));
    c.OnOptOutStatus(true);
    EXPECT_TRUE(Log::contains("Player has opted-out of personal data collection."));
}

} // namespace
