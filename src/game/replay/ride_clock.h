#pragma once
// What a ghost and the ride it is compared with both measure: the ride time (game seconds
// since the level manager spawned the bike), the checkpoints passed and the finish, read the
// same way in the player's ride and in a re-simulated one, so their gaps compare like with like.
#include "engine/core/game_object.h"
#include "engine/render/mesh_renderer.h"

#include <optional>
#include <vector>

namespace replay {

class RideClock {
public:
    // Call once per frame after the frame's updates. False while no bike rides yet.
    bool tick();
    double seconds() const { return seconds_; }
    // The bike now ridden (a checkpoint respawn brings a new one), or null.
    engine::GameObject* bike() const { return bike_; }
    // Checkpoints passed so far; a checkpoint passed in the last tick is also reported once
    // by newCheckpoint().
    int checkpoints() const { return checkpoints_; }
    bool newCheckpoint() const { return newCheckpoint_; }
    bool finishedNow() const { return finishedNow_; }
    bool finished() const { return finished_; }

private:
    std::optional<double> start_;
    double seconds_ = 0.0;
    engine::GameObject* bike_ = nullptr;
    std::vector<const engine::GameObject*> reached_;
    int checkpoints_ = 0;
    bool newCheckpoint_ = false, finished_ = false, finishedNow_ = false;
};

// The drawn parts of a bike and its rider, in the order the bike's tree lists them: the same
// order in the template, in every copy of it and in every run.
std::vector<engine::MeshRenderer*> bikeParts(engine::GameObject& bike);

} // namespace replay
