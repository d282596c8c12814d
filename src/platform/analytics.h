#pragma once
// Analytics: events with a name and integer parameters, kept locally in an SQLite table with
// the time they happened, and logged at info level. Nothing is sent anywhere.
#include <string>
#include <utility>
#include <vector>

namespace platform {

using AnalyticsParams = std::vector<std::pair<std::string, int>>;

struct AnalyticsEvent {
    std::string name;       // "Level_Started", or "level_complete" / "level_fail"
    AnalyticsParams params; // in the order they were given
    bool standard = false;  // one of the standard level events
    std::string time;       // UTC, "2026-12-23T09:57:39.123Z"
};

class Analytics {
public:
    // Opens (or creates) the events file; a file that is not ours is set aside. On a disk that
    // cannot be written, events are kept in memory for the run and `message` says so.
    static bool open(const std::string& path, std::string& message);
    static void openInMemory();
    static void close();

    static void customEvent(const std::string& name, const AnalyticsParams& params = {});
    static void levelComplete(int level);
    static void levelFail(int level);

    // Every stored event, oldest first.
    static std::vector<AnalyticsEvent> events();

    static constexpr const char* kLevelComplete = "level_complete";
    static constexpr const char* kLevelFail = "level_fail";
    static constexpr int kApplicationId = 0x464C5241; // "FLRA"
};

} // namespace platform
