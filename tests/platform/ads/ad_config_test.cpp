// The --ads configuration: what a file may say, and what a bad one gets.
#include "ads_fixture.h"

#include "engine/core/log.h"

#include <cstdio>
#include <fstream>

using namespace platform;

// Covers both spellings of latency: a pair sets minimum and maximum, while a single number such as
// 3 is also accepted. Settings for individual units and placements are looked up by name.
TEST(AdConfigTest, ReadsEverySetting) {
    std::string error;
    auto c = AdConfig::parse(R"({
        "fill": 0.5, "latency": [1, 2], "failureMessage": "Nothing to show",
        "videoSeconds": 20, "interstitialSeconds": 4, "retrySeconds": 10,
        "a": {"adUnits": {"kv-test/interstitial": {"fill": 0, "latency": 3, "message": "Timeout", "format": "video"}}},
        "b": {"placements": {"rewardedVideo": {"kind": "rewarded", "latency": [0, 1]}}}
    })",
                             error);
    // Stops the test here on failure, since the lines below dereference the result.
    ASSERT_TRUE(c) << error;
    EXPECT_DOUBLE_EQ(c->fill, 0.5);
    EXPECT_DOUBLE_EQ(c->latencyMin, 1.0);
    EXPECT_DOUBLE_EQ(c->latencyMax, 2.0);
    EXPECT_EQ(c->failureMessage, "Nothing to show");
    EXPECT_DOUBLE_EQ(c->videoSeconds, 20.0);
    EXPECT_DOUBLE_EQ(c->interstitialSeconds, 4.0);
    EXPECT_DOUBLE_EQ(c->retrySeconds, 10.0);
    const AdUnitConfig& u = c->adUnits.at("kv-test/interstitial");
    // The unit's own 0 must be kept beside the top-level fill of 0.5, not mistaken for a missing
    // value.
    EXPECT_EQ(u.fill, 0.0);
    EXPECT_EQ(u.latencyMin, 3.0);
    EXPECT_EQ(u.message, "Timeout");
    EXPECT_EQ(u.format, "video");
    EXPECT_EQ(c->placements.at("rewardedVideo").kind, "rewarded");
    EXPECT_EQ(c->placements.at("rewardedVideo").latencyMax, 1.0);
}

// Each text holds one fault, and the message must match in full. Nested faults are named by their
// dotted path, such as a.adUnits.x.format, and words are case-sensitive: Rewarded is refused where
// rewarded is accepted.
TEST(AdConfigTest, RejectsWhatItCannotUse) {
    const std::pair<const char*, const char*> cases[] = {
        {"{", "not valid JSON"},
        {"[1, 2]", "the top level must be an object"},
        {R"({"fil": 1})", "unknown key fil"},
        {R"({"fill": 1.5})", "fill must be between 0 and 1"},
        {R"({"fill": "all"})", "fill must be a number"},
        {R"({"latency": -1})", "latency must be between 0 and 3600"},
        {R"({"latency": [3, 1]})", "latency has its maximum below its minimum"},
        {R"({"latency": [1, 2, 3]})", "latency must be a number or [min, max]"},
        {R"({"videoSeconds": 0})", "videoSeconds must be between 0.5 and 600"},
        {R"({"failureMessage": 3})", "failureMessage must be a text"},
        {R"({"a": {"units": {}}})", "unknown key a.units"},
        {R"({"a": {"adUnits": {"x": {"format": "gif"}}}})",
         "a.adUnits.x.format must be \"image\" or \"video\""},
        {R"({"a": {"adUnits": {"x": {"kind": "rewarded"}}}})", "unknown key a.adUnits.x.kind"},
        {R"({"b": {"placements": {"y": {"kind": "Rewarded"}}}})",
         "b.placements.y.kind must be \"interstitial\", \"rewarded\", \"banner\" or \"promo\""},
        {R"({"b": {"placements": {"y": 1}}})", "b.placements.y must be an object"},
    };
    for (const auto& [text, expected] : cases) {
        // A fresh string for each case keeps one case's message from satisfying the next.
        std::string error;
        EXPECT_FALSE(AdConfig::parse(text, error)) << text;
        EXPECT_EQ(error, expected) << text;
    }
}

TEST(AdConfigTest, BadFilesGiveOneWarningAndTheDefaults) {
    const std::string dir = ::testing::TempDir();
    const std::string malformed = dir + "/ads-malformed.json", wrong = dir + "/ads-wrong.json";
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // load reads it.
    std::ofstream(malformed) << "{\"fill\": 0.2, ";
    // The valid fill of 0 comes with a bad videoSeconds, so the later check for fill 1.0 shows
    // that the good half is dropped too.
    std::ofstream(wrong) << R"({"fill": 0, "videoSeconds": "long"})";
    const std::pair<std::string, std::string> cases[] = {
        {dir + "/no-such-ads.json", "cannot be read"},
        {malformed, "not valid JSON"},
        {wrong, "videoSeconds must be a number"},
    };
    for (const auto& [path, reason] : cases) {
        // Clearing the log first makes the count of one warning belong to this load alone.
        engine::Log::clear();
        const AdConfig c = AdConfig::load(path);
        EXPECT_EQ(engine::Log::warningCount(), 1u) << path;
        EXPECT_TRUE(
            engine::Log::contains("Ads config " + path + ": " + reason + "; using the default ad settings"))
            << path;
        EXPECT_DOUBLE_EQ(c.fill, 1.0); // nothing of a bad file is kept
        EXPECT_DOUBLE_EQ(c.videoSeconds, 15.0);
    }
    std::remove(malformed.c_str());
    std::remove(wrong.c_str());
}
