#pragma once
// Records every ride of the level scene and the free ride: from the frame after its scene
// was built until its result panel opens, the scene is left or the run ends. Each frame
// keeps its time and controls, every kHashEvery physics steps a hash of the bike's state.
// A finished ride is offered to the best-ride store; with a record path every ride that
// ends is written there too (the last one of the run stays).
#include "engine/core/engine.h"
#include "game/replay/replay_file.h"
#include "game/replay/ride_tape.h"

#include <functional>
#include <optional>
#include <string>

namespace replay {

class RideRecorder : public engine::Subsystem {
public:
    struct Options {
        std::string recordPath;    // --record: every ride that ends is written here
        std::string bestFolder;    // the best-ride store's folder; empty: no store
        std::uint64_t seed = 0;    // the run's --seed
        bool quitWhenDone = false; // a headless --record run ends with its first ride
    };
    RideRecorder(engine::Engine& engine, Options options);

    void sceneLoaded(engine::Scene& scene) override;
    void sceneUnloading(engine::Scene& scene) override;
    void physicsStep(double dt) override;
    void lateUpdate() override;
    void shutdown() override;

    bool recording() const { return ride_.has_value(); }
    // Every ride that ended, as it was written (tests look at it).
    std::function<void(const Replay&)> onRideEnded;

private:
    struct Ride {
        Replay replay;
        StepHashes hashes;
        bool bikeSeen = false;
        const void* lastCheckpoint = nullptr;
    };
    void begin(engine::Scene& scene);
    void end(Outcome::Kind kind);
    double rideSeconds() const;

    engine::Engine& engine_;
    Options options_;
    std::optional<Ride> ride_;
    bool inLevelScene_ = false;
};

} // namespace replay
