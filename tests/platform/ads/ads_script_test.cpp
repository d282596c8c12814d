// The "ads ..." scenario commands, and the --ads option of the real binary.
#include "ads_fixture.h"

#include "engine/core/launch.h"
#include "engine/script/scenario.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

using namespace platform;

namespace {

class AdsScriptTest : public test::AdsFixture {
protected:
    // Points at the runner added last. The engine owns it, so it must not be used after the engine
    // is gone.
    engine::ScenarioRunner* runner = nullptr;
    // Each call adds a new runner to the engine and makes it the current one, so failed() and
    // failure() refer only to the latest script. If the text does not parse, the assertion leaves
    // this function with runner unchanged.
    void script(const std::string& text) {
        auto r = std::make_unique<engine::ScenarioRunner>();
        std::string error;
        ASSERT_TRUE(r->loadText("test.script", text, error)) << error;
        runner = r.get();
        engine->addSubsystem(std::move(r));
    }
    // Steps frame by frame until the script ends or the limit passes. The limit is in unscaled
    // time, so a script that slows the game cannot stretch it, and one that never finishes cannot
    // hang the test.
    void runScript(double maxSeconds = 120) {
        const double end = now() + maxSeconds;
        while (!runner->finished() && now() < end)
            frames(1);
    }
};

} // namespace

TEST_F(AdsScriptTest, ScriptDecidesOutcomesAndDrivesTheShownAd) {
    AdNetworkA::initialize("app");
    auto& video = AdNetworkA::rewardBasedVideo();
    std::vector<std::string> seen;
    video.onAdFailedToLoad().add(
        [&](const AdFailedToLoadEventArgs& a) { seen.push_back("failed:" + a.message); });
    video.onAdRewarded().add([&](const Reward&) { seen.push_back("rewarded"); });
    video.onAdClosed().add([&] { seen.push_back("closed"); });
    video.onAdLeavingApplication().add([&] { seen.push_back("leaving"); });
    // Shows the ad from within its own loaded event, as a game may do, so show() has to work while
    // events are being delivered.
    video.onAdLoaded().add([&] {
        seen.push_back("loaded");
        video.show();
    });
    // Two outcomes are queued for the same kind and used in order, one per load: the first
    // loadAd() fails with the message and the second fills. They must be in place before the loads
    // start.
    script("ads next a rewarded fail \"No video today\"\n"
           "ads next a rewarded fill\n"
           "wait 0.1\n");
    runScript();
    video.loadAd({}, "rv"); // fails by script
    runFor(1.1);
    video.loadAd({}, "rv"); // fills by script and shows itself
    runFor(1.1);
    // Runs against the ad already on screen. The tap leaves it open, watch brings it to the end
    // for the reward, and close removes it, so the final expect finds nothing.
    script("ads wait 5\n"
           "ads expect a rewarded\n"
           "ads called a \"RewardBasedVideoAd.show(rv)\"\n"
           "ads tap\n"
           "ads watch\n"
           "ads close\n"
           "ads expect none\n");
    runScript();
    // Lets the closed event reach its handler in case the script ended before it was delivered.
    frames(1);
    EXPECT_FALSE(runner->failed()) << runner->failure();
    EXPECT_EQ(seen,
              (std::vector<std::string>{"failed:No video today", "loaded", "leaving", "rewarded", "closed"}));
}

TEST_F(AdsScriptTest, CommandsFailWithAReason) {
    // Each reason is searched for as part of the failure text, so the later "ads next" rows need
    // only the start of the usage message. No network is initialised here, hence the answers
    // "none", "no ad" and "no calls".
    const std::pair<const char*, const char*> cases[] = {
        {"ads close", "expected an ad on screen, found none"},
        {"ads watch", "expected an ad on screen, found none"},
        {"ads tap", "expected an ad on screen, found none"},
        {"ads wait 0.5", "expected an ad on screen within 0.5 s, found none"},
        {"ads wait soon", "expected a number of seconds, found 'soon'"},
        {"ads next c rewarded fill",
         "expected ads next a|b banner|interstitial|rewarded fill|fail [\"message\"]"},
        {"ads next a video fill", "expected ads next a|b"},
        {"ads next b banner maybe", "expected ads next a|b"},
        {"ads next b banner", "expected ads next a|b"},
        {"ads expect a rewarded", "expected Kelvo rewarded video on screen, found no ad"},
        {"ads expect b movie", "expected ads expect none|a|b [image|video|rewarded]"},
        {"ads called b \"initialize(1, true)\"", "expected the call initialize(1, true), found no calls"},
        {"ads called c x", "expected ads called a|b"},
    };
    for (const auto& [line, reason] : cases) {
        // A fresh runner for each line, so the failure of one command cannot be mistaken for that
        // of the next.
        script(std::string(line) + "\n");
        runScript(5);
        EXPECT_TRUE(runner->failed()) << line;
        EXPECT_NE(runner->failure().find(reason), std::string::npos) << line << ": " << runner->failure();
    }
}

TEST(AdsOptionTest, BinaryAcceptsAdsFileAndWarnsAboutABadOne) {
    const char* bin = std::getenv("FLIPRIDE_BIN");
    // Has to stop the test here, since building a std::string from a null pointer below would be
    // undefined.
    ASSERT_TRUE(bin);
    const std::string dir = ::testing::TempDir();
    const std::string bad = dir + "/ads-bad-option.json", out = dir + "/ads-option.out";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the binary reads it.
    std::ofstream(bad) << "{ nope";
    const std::string report = dir + "/ads-report.json";
    const std::string cmd = std::string(bin) + " --headless --frames 2 --save-dir " + dir +
                            "/ads-save --ads " + bad + " --report " + report + " > " + out + " 2>&1";
    // A broken ads file must not stop the program: it warns, uses the defaults and still exits
    // with 0. Both output streams go to one file, so the warning is found whichever of them it is
    // written to.
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(out);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Ads config " + bad + ": not valid JSON; using the default ad settings"),
              std::string::npos)
        << text;
    std::ifstream r(report);
    const std::string figures((std::istreambuf_iterator<char>(r)), std::istreambuf_iterator<char>());
    // The report contains the ad figures even though no ad was watched to its end in these two
    // frames.
    EXPECT_NE(figures.find("\"watchedToEnd\""), std::string::npos) << figures;
    std::remove(report.c_str());
    // The redirections are handled by the shell, so --ads is the last argument and has no file
    // name after it. That is a usage error and must give a non-zero exit status, unlike a file
    // that cannot be parsed.
    EXPECT_NE(std::system((std::string(bin) + " --headless --frames 1 --ads > /dev/null 2>&1").c_str()), 0);
    std::remove(bad.c_str());
    std::remove(out.c_str());
}
