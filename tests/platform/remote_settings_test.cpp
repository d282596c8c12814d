/*
 * Feeds RemoteSettings from files and from text and checks the typed getters and the completion
 * callbacks. A fetch works in two steps: its values can be read as soon as it returns, while
 * subscribers hear of it at the end of the next engine frame. The settings are static and shared,
 * so the fixture resets them around each test and records callbacks in heard_. Tests therefore
 * call frame() before looking at heard_, but may read values without it.
 */
#include "platform/remote_settings.h"

#include "engine/backend/backend.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/script/scenario.h"
#include "platform_test_util.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace platform;
using testutil::ScratchDir;

namespace {

// One delivered completion, with the callback's arguments in the same order.
struct Heard {
    bool fromFile;
    bool changed;
    int response;
};

class RemoteSettingsTest : public ::testing::Test {
protected:
    // The reset comes before the subscription, so the test starts without values or handlers from
    // an earlier one.
    void SetUp() override {
        RemoteSettings::reset();
        engine::Log::clear();
        token_ = RemoteSettings::subscribe([this](bool f, bool c, int r) { heard_.push_back({f, c, r}); });
    }
    // The handler captures this fixture, so the shared settings must let go of it before the
    // object is destroyed.
    void TearDown() override { RemoteSettings::reset(); }
    void frame() { engine_.frame(); }
    std::size_t warnings() { return engine::Log::warningCount(); }

    // The headless backend lets frames run without a window, and the tests advance time by calling
    // frame() themselves.
    engine::Engine engine_{std::make_unique<engine::HeadlessBackend>()};
    ScratchDir dir_;
    std::vector<Heard> heard_;
    int token_ = 0;
};

} // namespace

TEST_F(RemoteSettingsTest, TypedReadsTakeTheDefaultForMissingOrWrongTypes) {
    testutil::writeFile(dir_.file("r.json"), R"({"int": 5, "neg": -3, "float": 2.5, "bool": true,
        "string": "ca-app-pub-1", "huge": 9999999999, "zeroFloat": 0.0, "nested": {"a": 1}, "null": null})");
    RemoteSettings::setSource(dir_.file("r.json"));
    RemoteSettings::fetch();
    // The defaults are picked to differ from the stored values, so that a result shows where it
    // came from. With -1 as default, the 0.0 read from zeroFloat must be the stored number.
    EXPECT_EQ(RemoteSettings::getInt("int", -1), 5);
    EXPECT_EQ(RemoteSettings::getInt("neg", -1), -3);
    EXPECT_EQ(RemoteSettings::getInt("float", -1), -1) << "a float is not an int";
    // 9999999999 is larger than 2147483647; it gives the default rather than a clamped or wrapped
    // number.
    EXPECT_EQ(RemoteSettings::getInt("huge", -1), -1) << "out of range reads the default";
    EXPECT_EQ(RemoteSettings::getInt("string", -1), -1);
    EXPECT_EQ(RemoteSettings::getInt("missing", 42), 42);
    EXPECT_EQ(RemoteSettings::getFloat("float", -1), 2.5f);
    EXPECT_EQ(RemoteSettings::getFloat("int", -1), 5.0f) << "a whole number is a fine float";
    EXPECT_EQ(RemoteSettings::getFloat("zeroFloat", -1), 0.0f);
    EXPECT_EQ(RemoteSettings::getFloat("bool", -1), -1.0f);
    EXPECT_TRUE(RemoteSettings::getBool("bool", false));
    EXPECT_FALSE(RemoteSettings::getBool("int", false)) << "1 is not a boolean";
    EXPECT_TRUE(RemoteSettings::getBool("null", true));
    EXPECT_EQ(RemoteSettings::getString("string", "fallback"), "ca-app-pub-1");
    EXPECT_EQ(RemoteSettings::getString("int", "fallback"), "fallback");
    EXPECT_EQ(RemoteSettings::getString("nested", "fallback"), "fallback");
    // Asking for a missing key or another type is normal use and must not fill the log.
    EXPECT_EQ(warnings(), 0u);
}

TEST_F(RemoteSettingsTest, ABadFileWarnsOnceAndCompletesWithNoValues) {
    struct Case {
        const char* name;
        std::string content; // empty name: the file is not there
        int response;
    } cases[] = {
        {"malformed", R"({"a": 1,)", RemoteSettings::Malformed},
        {"not an object", "[1, 2, 3]", RemoteSettings::Malformed},
        {"oversized", "{\"a\": \"" + std::string(RemoteSettings::kMaxBytes, 'x') + "\"}",
         RemoteSettings::TooLarge},
        {"missing", "", RemoteSettings::Missing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives the settings a known value first and runs a frame to deliver that completion. The
        // bad fetch then has something to remove, which is why changed is expected to be true
        // below.
        RemoteSettings::fetchText(R"({"a": 7})");
        frame();
        ASSERT_EQ(RemoteSettings::getInt("a", 0), 7);
        heard_.clear();
        engine::Log::clear();
        const std::string file = dir_.file(std::string(c.name) + ".json");
        // The row with empty content writes no file, so the source named next does not exist.
        if (!c.content.empty()) testutil::writeFile(file, c.content);
        RemoteSettings::setSource(file);
        RemoteSettings::fetch();
        EXPECT_EQ(warnings(), 1u);
        EXPECT_EQ(RemoteSettings::count(), 0u);
        EXPECT_EQ(RemoteSettings::getInt("a", -1), -1);
        frame();
        ASSERT_EQ(heard_.size(), 1u);
        EXPECT_FALSE(heard_[0].fromFile);
        EXPECT_TRUE(heard_[0].changed);
        EXPECT_EQ(heard_[0].response, c.response);
    }
}

TEST_F(RemoteSettingsTest, CompletionArrivesAtTheEndOfTheFrameAfterEveryFetch) {
    testutil::writeFile(dir_.file("r.json"), R"({"bannerPos": "Bottom"})");
    RemoteSettings::setSource(dir_.file("r.json"));
    RemoteSettings::fetch();
    EXPECT_TRUE(heard_.empty()) << "not delivered inside fetch()";
    frame();
    ASSERT_EQ(heard_.size(), 1u);
    EXPECT_TRUE(heard_[0].fromFile);
    EXPECT_TRUE(heard_[0].changed);
    EXPECT_EQ(heard_[0].response, RemoteSettings::Ok);

    RemoteSettings::fetch(); // same file: a completion that changed nothing
    testutil::writeFile(dir_.file("r.json"), R"({"bannerPos": "Top"})");
    RemoteSettings::fetch();
    frame();
    // One completion from the first part and two from the fetches just above: fetches made within
    // the same frame are not merged. Each is compared with the values right before it, so the
    // second changed nothing and the third went from Bottom to Top.
    ASSERT_EQ(heard_.size(), 3u);
    EXPECT_FALSE(heard_[1].changed);
    EXPECT_TRUE(heard_[2].changed);
    EXPECT_EQ(RemoteSettings::getString("bannerPos", ""), "Top");

    RemoteSettings::unsubscribe(token_);
    RemoteSettings::fetch();
    frame();
    EXPECT_EQ(heard_.size(), 3u);
}

TEST_F(RemoteSettingsTest, DeeplyNestedValuesAreDroppedWithoutBeingWalked) {
    const std::size_t depth = 300000; // deep enough to overflow any recursive walk
    const std::string deep = "{\"a\": " + std::string(depth, '[') + std::string(depth, ']') + ", \"n\": 3}";
    RemoteSettings::fetchText(deep);
    RemoteSettings::fetchText(deep); // compared with the previous values
    frame();
    ASSERT_EQ(heard_.size(), 2u);
    EXPECT_FALSE(heard_[1].changed);
    // The nested value is dropped at load, so the key does not exist at all, while its plain
    // neighbour n is kept.
    EXPECT_FALSE(RemoteSettings::hasKey("a"));
    EXPECT_EQ(RemoteSettings::getInt("n", 0), 3);
}

TEST_F(RemoteSettingsTest, AHandlerMayUnsubscribeAnotherDuringDelivery) {
    int later = 0;
    int second = 0;
    // second is captured by reference because its token is not known until the next line. The
    // handler runs later, in frame(), and by then it holds the real token. The removal must take
    // effect within the same delivery, so the handler after it is not called.
    RemoteSettings::subscribe([&](bool, bool, int) { RemoteSettings::unsubscribe(second); });
    second = RemoteSettings::subscribe([&](bool, bool, int) { ++later; });
    RemoteSettings::fetchText("{}");
    frame();
    EXPECT_EQ(later, 0);
}

TEST_F(RemoteSettingsTest, WithoutAFileNamedTheUsersConfigIsRead) {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // Copied because setenv may invalidate the pointer that getenv returned. After that, old
    // serves just to tell whether the variable was set.
    const std::string saved = old ? old : "";
    setenv("XDG_CONFIG_HOME", dir_.path().c_str(), 1);
    // No source was set, so the fallback path is used. A missing file there is silent, unlike a
    // missing file that was named, which warns.
    RemoteSettings::fetch(); // no user config yet: quietly no values
    EXPECT_EQ(warnings(), 0u);
    std::filesystem::create_directories(dir_.file("flipride"));
    testutil::writeFile(dir_.file("flipride/remote-settings.json"), R"({"testMode": true})");
    RemoteSettings::fetch();
    // A plain EXPECT, so that a failure does not leave the test before the environment is put
    // back.
    EXPECT_TRUE(RemoteSettings::getBool("testMode", false));
    if (old)
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

TEST_F(RemoteSettingsTest, TheScriptCommandFetchesAgain) {
    testutil::writeFile(dir_.file("r.json"), R"({"n": 1})");
    RemoteSettings::setSource(dir_.file("r.json"));
    auto runner = std::make_unique<engine::ScenarioRunner>();
    std::string error;
    ASSERT_TRUE(runner->loadText("t.txt", "remote refresh\nframes 1\nremote refresh\n", error)) << error;
    // The engine takes ownership of the runner, so the script has to be loaded before this line.
    engine_.addSubsystem(std::move(runner));
    engine_.run(10);
    // The two refresh commands stand on either side of a frame, and each gives one completion.
    EXPECT_EQ(heard_.size(), 2u);
    EXPECT_EQ(RemoteSettings::getInt("n", 0), 1);
}

TEST_F(RemoteSettingsTest, ARefreshIntervalFetchesAgainOnRealTime) {
    testutil::writeFile(dir_.file("r.json"), R"({"n": 1})");
    RemoteSettings::setSource(dir_.file("r.json"));
    RemoteSettings::setRefreshInterval(1.0);
    RemoteSettings::fetch(); // the start-up fetch; the interval counts from here
    frame();
    ASSERT_EQ(heard_.size(), 1u);
    testutil::writeFile(dir_.file("r.json"), R"({"n": 2})");
    // Headless frames are 1/60 s of real time: nothing new until a second has passed.
    for (int i = 0; i < 55; ++i)
        frame();
    // 56 frames have passed since the fetch, about 0.93 s. Ten more make 66, or 1.1 s, so the
    // interval runs out in between and the new file is read.
    EXPECT_EQ(heard_.size(), 1u);
    EXPECT_EQ(RemoteSettings::getInt("n", 0), 1);
    for (int i = 0; i < 10; ++i)
        frame();
    ASSERT_EQ(heard_.size(), 2u);
    EXPECT_EQ(RemoteSettings::getInt("n", 0), 2);
    // A fetch asked for in between (the script command) restarts the interval.
    for (int i = 0; i < 30; ++i)
        frame();
    RemoteSettings::fetch();
    for (int i = 0; i < 45; ++i)
        frame();
    // The third completion belongs to the manual fetch. Had that fetch not restarted the interval,
    // the old one would have run out during these 45 frames and made it four. Twenty more frames
    // bring the count to 65 since the manual fetch, past one second, and the fourth arrives.
    EXPECT_EQ(heard_.size(), 3u);
    for (int i = 0; i < 20; ++i)
        frame();
    EXPECT_EQ(heard_.size(), 4u);

    // An interval of zero turns repeated fetching off: 200 frames are more than three seconds and
    // bring nothing new.
    RemoteSettings::setRefreshInterval(0.0);
    for (int i = 0; i < 200; ++i)
        frame();
    EXPECT_EQ(heard_.size(), 4u);
}
