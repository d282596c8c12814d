#pragma once
// What a recorder and a player of rides both keep while a ride runs: the ride's physics step
// count and a hash of the bike's state every kHashEvery steps, and the ride's clock.
#include "game/replay/replay_file.h"

#include <cstdint>
#include <vector>

namespace replay {

// The bike being ridden (either controller class): its bodies' poses and speeds and its
// crash flags, or 0 when no bike rides.
std::uint64_t bikeStateHash();

// The scenes whose rides record: the level scene and the free ride.
bool ridesIn(int buildIndex);

class StepHashes {
public:
    // After each physics step of the ride: true when this step took a hash (then last()).
    bool step();
    std::uint64_t steps() const { return steps_; }
    std::uint64_t last() const { return hashes_.empty() ? 0 : hashes_.back(); }
    const std::vector<std::uint64_t>& hashes() const { return hashes_; }

private:
    std::uint64_t steps_ = 0;
    std::vector<std::uint64_t> hashes_;
};

} // namespace replay
