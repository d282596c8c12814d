/*
 * Checks that analytics events are recorded with name, parameters and time, and that they survive
 * in a file between runs. The store is shared through static functions, so each test opens it,
 * records, reads the events back and closes it again, leaving nothing for the next test. The three
 * tests cover a store in memory, one on disk that replaces an unreadable file, and the fallback
 * when the file cannot be created.
 */
#include "platform/analytics.h"

#include "engine/core/log.h"
#include "platform_test_util.h"

#include <gtest/gtest.h>

#include <cctype>

using namespace platform;
using testutil::ScratchDir;

namespace {
// "2026-12-23T09:57:39.123Z"
bool isUtcStamp(const std::string& t) {
    // Each d stands for a digit and the other characters must match exactly. The length is
    // compared first, so both strings can be indexed together.
    const std::string shape = "dddd-dd-ddTdd:dd:dd.dddZ";
    if (t.size() != shape.size()) return false;
    for (std::size_t i = 0; i < t.size(); ++i)
        if (shape[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(t[i])) : t[i] != shape[i])
            return false;
    return true;
}
} // namespace

TEST(AnalyticsTest, EventsAreStoredWithParametersAndATimestamp) {
    // Emptied first so that the log line checked at the end can only come from this test.
    engine::Log::clear();
    Analytics::openInMemory();
    Analytics::customEvent("Level_Started", {{"Mode", 1}, {"Level", 3}});
    Analytics::customEvent("1stVideoCompleted");
    Analytics::levelComplete(3);
    Analytics::levelFail(4);
    const auto events = Analytics::events();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].name, "Level_Started");
    EXPECT_EQ(events[0].params, (AnalyticsParams{{"Mode", 1}, {"Level", 3}}));
    // Events sent by name are not standard; levelComplete() and levelFail() set the flag and use
    // fixed names with a lower-case "level" parameter.
    EXPECT_FALSE(events[0].standard);
    EXPECT_TRUE(events[1].params.empty());
    EXPECT_EQ(events[2].name, Analytics::kLevelComplete);
    EXPECT_EQ(events[2].params, (AnalyticsParams{{"level", 3}}));
    EXPECT_TRUE(events[2].standard);
    EXPECT_EQ(events[3].name, Analytics::kLevelFail);
    EXPECT_EQ(events[3].params, (AnalyticsParams{{"level", 4}}));
    for (const auto& e : events)
        EXPECT_TRUE(isUtcStamp(e.time)) << e.time;
    EXPECT_TRUE(engine::Log::contains("Analytics: Level_Started Mode=1 Level=3"));
    Analytics::close();
}

TEST(AnalyticsTest, TheFileKeepsEventsAcrossRunsAndAForeignFileIsSetAside) {
    ScratchDir dir;
    const std::string path = dir.file("analytics.db");
    testutil::writeFile(path, "not a database at all, really not");
    std::string message;
    // Opening succeeds although the file was no database: it is put aside under another name, and
    // the message tells where.
    EXPECT_TRUE(Analytics::open(path, message));
    EXPECT_NE(message.find("kept as"), std::string::npos) << message;
    Analytics::customEvent("Level_Completed", {{"Mode", 0}, {"Level", 10}});
    Analytics::close();
    EXPECT_TRUE(Analytics::events().empty());

    // The message still holds the text of the first open, so finding it empty proves that a clean
    // open resets it.
    EXPECT_TRUE(Analytics::open(path, message));
    EXPECT_TRUE(message.empty()) << message;
    Analytics::levelComplete(10);
    const auto events = Analytics::events();
    // One event from before the close and one from after it, oldest first.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "Level_Completed");
    EXPECT_EQ(events[1].name, Analytics::kLevelComplete);
    Analytics::close();
}

TEST(AnalyticsTest, WithoutAFileEventsAreKeptInMemory) {
    ScratchDir dir;
    std::string message;
    // The parent folders do not exist, so no file can be created. Opening returns false with a
    // message, yet the events sent afterwards are still recorded.
    EXPECT_FALSE(Analytics::open(dir.file("missing/folder/analytics.db"), message));
    EXPECT_FALSE(message.empty());
    Analytics::customEvent("Level_Failed", {{"Mode", 2}, {"Level", 1}});
    ASSERT_EQ(Analytics::events().size(), 1u);
    EXPECT_EQ(Analytics::events()[0].params, (AnalyticsParams{{"Mode", 2}, {"Level", 1}}));
    Analytics::close();
}
