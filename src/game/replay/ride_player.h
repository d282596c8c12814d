#pragma once
// Plays a recorded ride back: each engine frame takes the recorded frame's time and controls
// (the clocks start where the recording's did, so the same doubles add up), and each state
// hash the ride takes is compared with the recorded one. The ride is re-simulated, not
// shown from stored poses, so a ride that plays to its end with every hash equal went
// exactly as recorded.
//
// A played-back ride runs on a throwaway save holding only the ride's choices (its level,
// bike and tuning; never the player's upgrades): it pays nothing, keeps no progress and
// records nothing.
#include "engine/core/engine.h"
#include "game/replay/replay_file.h"
#include "game/replay/ride_tape.h"

#include <functional>
#include <optional>
#include <string>

namespace replay {

class RidePlayer : public engine::Subsystem, public engine::FrameTimeSource {
public:
    RidePlayer(engine::Engine& engine, Replay replay);
    ~RidePlayer() override;

    bool nextFrame(engine::FrameTicks& out) override;
    void frameBegin() override;
    void physicsStep(double dt) override;
    void frameEnd() override;
    void shutdown() override;

    const Replay& replay() const { return replay_; }
    std::uint64_t framesPlayed() const { return next_; }
    bool done() const { return next_ >= replay_.frames.size(); }
    // Hashes compared so far, and the first physics step whose state differed.
    std::size_t hashesChecked() const { return hashes_.hashes().size(); }
    std::optional<std::uint64_t> firstDifference() const { return firstDifference_; }
    std::uint64_t steps() const { return hashes_.steps(); }
    // Runs once, after the last recorded frame.
    std::function<void(RidePlayer&)> onDone;

private:
    void stop();

    engine::Engine& engine_;
    Replay replay_;
    StepHashes hashes_;
    std::uint64_t next_ = 0;
    bool feeding_ = false;
    bool stopped_ = false;
    std::optional<std::uint64_t> firstDifference_;
};

// Sets a fresh engine (no frame run yet) up to play `ride` back: the throwaway save with the
// ride's choices, its clocks and seed, its scene built, and a RidePlayer added. Returns the
// player, or null with `error` saying why the ride cannot be played here (another game or
// physics version, a level file that changed, a scene that is not there).
RidePlayer* startPlayback(engine::Engine& engine, const Replay& ride, std::string& error);

// The ride's seconds now (the engine's time since the ride's scene was built).
double rideSeconds(engine::Engine& engine, const Header& header);

} // namespace replay
