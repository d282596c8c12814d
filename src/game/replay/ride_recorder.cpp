/*
 * Records a ride from the moment its scene loads until a result panel, a scene change, the frame
 * limit or shutdown ends it. lateUpdate adds the frame's time and controls and watches for
 * checkpoints and the ending, while physicsStep collects the state hashes. The ride_ member is set
 * exactly while recording, and the callbacks do nothing without it. Every ending goes through
 * end(), which completes the outcome, saves the ride and offers it as a best one.
 */
#include "game/replay/ride_recorder.h"

#include "engine/core/log.h"
#include "game/bike/checkpoint.h"
#include "game/bike/motorcycle_controller.h"
#include "game/level/level_report.h"
#include "game/level/level_run.h"
#include "game/progress/save_keys.h"
#include "game/replay/best_rides.h"
#include "game/replay/ride_controls.h"
#include "game/scenes/build_list.h"
#include "platform/pref_store.h"

using namespace engine;
using platform::PrefStore;

namespace replay {
namespace {

// About three hours at 60 frames a second: a free ride left running that long stops recording.
constexpr std::size_t kMaxRideFrames = 700'000;

// Spawned copies carry a "(Clone)" suffix: "Moto2(Clone)" becomes "Moto2", the name the header
// needs. The text is removed only at the end of the name.
std::string bikeName(const GameObject& bike) {
    std::string n = bike.name;
    const std::string clone = "(Clone)";
    if (n.size() >= clone.size() && n.compare(n.size() - clone.size(), clone.size(), clone) == 0)
        n.erase(n.size() - clone.size());
    return n;
}

// A template because the two controller classes are separate types that share these field names.
template <class C> void readTuning(const C& c, Header& h) {
    h.bike = bikeName(c.gameObject());
    h.speed = c.speed;
    h.acceleration = c.acceleration;
    h.airSpin = c.inAirRotationSpeed;
    h.wheelie = c.wheelieStrength;
}

} // namespace

RideRecorder::RideRecorder(Engine& engine, Options options) : engine_(engine), options_(std::move(options)) {}

void RideRecorder::sceneLoaded(Scene& scene) {
    if (ridesIn(scene.buildIndex())) begin(scene);
}

void RideRecorder::begin(Scene& scene) {
    // Replaces whatever ride was there with an empty one, so frames, hashes and checkpoints start
    // from nothing.
    ride_.emplace();
    Header& h = ride_->replay.header;
    // Assigns the whole header, so the fields below must be filled after it. Its startTime is the
    // zero point of the ride's seconds from here on.
    h = headerForNow();
    h.scene = scene.name();
    inLevelScene_ = scene.buildIndex() == scenes::kLevel;
    if (inLevelScene_) {
        h.mode = PrefStore::getInt(SaveKeys::Mode);
        h.level = PrefStore::getInt(SaveKeys::Level);
        h.levelHash = run::level.levelFileHash;
        h.bike = PrefStore::getString(SaveKeys::PlayerCar);
    }
    h.bikeSlot = PrefStore::getInt(SaveKeys::Bike);
    h.seed = options_.seed;
}

void RideRecorder::sceneUnloading(Scene&) {
    // A ride that already ended at its panel has no ride_ left, so leaving the scene afterwards
    // does not record a second ending.
    if (ride_) end(Outcome::Quit);
}

void RideRecorder::physicsStep(double) {
    if (ride_) ride_->hashes.step();
}

double RideRecorder::rideSeconds() const {
    return engine_.time().time - ride_->replay.header.startTime;
}

void RideRecorder::lateUpdate() {
    if (!ride_) return;
    Ride& r = *ride_;
    const TimeState& t = engine_.time();
    // This is the same sample the other readers of current() got in this frame, so the recording
    // holds the controls the bike acted on, already rounded to int8 steps.
    const RideControls& c = RideControls::current();
    r.replay.frames.push_back(
        {std::uint32_t(t.deltaTicks), std::uint32_t(t.unscaledDeltaTicks), c.h, c.v, c.buttons});

    if (!r.bikeSeen) {
        // The bike's upgrades reach its controller before the controller's first frame.
        if (const auto* b = Motorcycle_Controller::Instance.get()) {
            // The tuning is read once, in the first frame in which a controller exists; later
            // changes are not noted. Outside the level scene this is also where the header first
            // gets a bike name.
            readTuning(*b, r.replay.header);
            r.bikeSeen = true;
        } else if (const auto* b2 = Motorcycle_Controller2::Instance.get()) {
            readTuning(*b2, r.replay.header);
            r.bikeSeen = true;
        }
    }
    const GameObject* point = Checkpoint::lastPoint.get();
    // Comparing with the previous frame's point adds the time once when a checkpoint becomes the
    // last one, not in each frame it remains so.
    if (point && point != r.lastCheckpoint) r.replay.outcome.checkpointSeconds.push_back(rideSeconds());
    r.lastCheckpoint = point;

    // Checked after the push, so the frame that reaches the limit is still kept. Once end() has
    // run, nothing more is recorded until another ride scene loads.
    if (r.replay.frames.size() >= kMaxRideFrames) {
        Log::warning("This ride has run for hours; its recording stops here");
        end(Outcome::Ended);
        return;
    }
    if (!inLevelScene_) return;
    const LevelReport& report = LevelReport::current();
    // The panel is looked at after this frame was stored, so the recording includes the frame in
    // which the ride was decided and playback can reach the same panel.
    if (report.panel == "complete")
        end(Outcome::Finished);
    else if (report.panel == "fail")
        end(Outcome::Failed);
}

void RideRecorder::shutdown() {
    if (ride_) end(engine_.quitRequested() ? Outcome::Quit : Outcome::Ended);
}

void RideRecorder::end(Outcome::Kind kind) {
    // The ride is moved out and ride_ cleared before saving or calling anyone, so a callback or
    // quit request that leads back here finds no ride to end twice. Callers must check ride_
    // first, as it is dereferenced unconditionally.
    Ride r = std::move(*ride_);
    ride_.reset();
    Replay& rp = r.replay;
    rp.hashes = r.hashes.hashes();
    rp.outcome.kind = kind;
    rp.outcome.frames = rp.frames.size();
    const double length = engine_.time().time - rp.header.startTime;
    const double finish = LevelReport::current().finishTime;
    // The finish time is used rather than the current time because the panel may open later: start
    // 5, finish 35 and panel at 36 give 30 seconds, not 31.
    rp.outcome.seconds = kind == Outcome::Finished && finish >= 0.0 ? finish - rp.header.startTime : length;

    std::string error;
    // An empty path turns this output off, and likewise the best folder below. A failed write is
    // logged and the run goes on.
    if (!options_.recordPath.empty()) {
        if (save(options_.recordPath, rp, error))
            Log::info("Ride recorded in " + options_.recordPath);
        else
            Log::error(error);
    }
    if (!options_.bestFolder.empty() &&
        BestRides::offer(options_.bestFolder, rp, error) == BestRides::Offer::WriteFailed)
        Log::warning("The best ride could not be kept: " + error);
    if (onRideEnded) onRideEnded(rp);
    // Passes on the exit code already set, so ending the run here does not hide an earlier
    // failure.
    if (options_.quitWhenDone) engine_.requestQuit(engine_.exitCode());
}

} // namespace replay
