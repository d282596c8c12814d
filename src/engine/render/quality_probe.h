#pragma once
// The quality a machine can hold: on a player's first windowed start (and again when the
// graphics driver or card changes) the game steps up through the quality levels for about
// two seconds of real frames and keeps the highest whose median frame fits the budget. The
// result goes to the settings file as "graphics.autoQuality" with the driver it was measured
// on ("graphics.autoQualityFor"). The player's own choice ("graphics.quality") always wins;
// runs with --quality, --script, --frames or --seconds, and headless runs, never measure.
#include <string>
#include <vector>

namespace engine {

struct QualityProbe {
    static constexpr double budgetMs = 1000.0 / 60.0; // a frame at 60 per second
    static constexpr double secondsPerLevel = 0.3;
    static constexpr int settleFrames = 4; // frames after a change that are not counted
    static constexpr const char* resultKey = "graphics.autoQuality";
    static constexpr const char* driverKey = "graphics.autoQualityFor";

    // The level to keep from the median frame times of the levels measured so far (lowest
    // first): the last that fits the budget, else the lowest.
    static int pick(const std::vector<double>& medianMs);
};

} // namespace engine
