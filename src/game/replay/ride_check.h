#pragma once
// Re-simulates a recorded ride headless in this process and says whether it went as
// recorded: every state hash equal, the same ending, the same finish time.
#include "game/replay/replay_file.h"

#include <optional>
#include <string>

namespace replay {

struct Verdict {
    bool same = false;
    // One line: the level, bike and how the ride ended (finish time in seconds) when it is the
    // same; otherwise what differs (the first physics step whose state differs).
    std::string line;
    std::optional<std::uint64_t> firstDifference;
    double seconds = 0.0; // the re-simulated ride's finish time (or length)
    int coins = 0, flips = 0;
    float airTime = 0.0f;
    std::string panel; // the result panel the re-simulated ride opened
};

// Needs the game's data folder (the ride's level); opens its own throwaway save.
Verdict verifyRide(const Replay& ride);

// "mode 0 level 3, Moto2" or "scene2, Moto1".
std::string rideName(const Header& h);

} // namespace replay
