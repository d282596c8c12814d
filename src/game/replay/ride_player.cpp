/*
 * Drives an engine with a recording's frame times and controls and compares state hashes as the
 * physics runs. startPlayback puts the choices, seed and clocks in place, builds the scene and
 * adds the player as a subsystem. Within a frame, nextFrame gives the time and frameBegin the
 * controls of the same recorded frame; physicsStep checks the hashes, and frameEnd moves on to the
 * next frame. After the last one the player detaches itself and calls onDone.
 */
#include "game/replay/ride_player.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "game/level/level_report.h"
#include "game/progress/save_keys.h"
#include "game/replay/ride_controls.h"
#include "game/run_state.h"
#include "game/scenes/build_list.h"
#include "platform/analytics.h"
#include "platform/pref_store.h"

using namespace engine;
using platform::PrefStore;

namespace replay {
namespace {

// Bike slots whose tuning keys the throwaway save fills (the roster has fewer).
constexpr int kBikeSlots = 8;

void writeChoices(const Header& h) {
    // Both stores must be switched to memory before the first write below, or the ride's choices
    // would land in the player's own save.
    PrefStore::openInMemory();
    platform::Analytics::openInMemory();
    PrefStore::setInt(SaveKeys::Tutorial, 1);
    PrefStore::setInt(SaveKeys::Mode, h.mode);
    PrefStore::setInt(SaveKeys::Level, h.level);
    PrefStore::setString(SaveKeys::PlayerCar, h.bike);
    PrefStore::setInt(SaveKeys::Bike, h.bikeSlot);
    // The recorded tuning on every bike slot, as an upgraded bike keeps it.
    for (int n = 0; n < kBikeSlots; ++n) {
        // The slot is marked as already run and its upgrade levels are zeroed, with the tuning
        // itself stored as final values. The recorded speed is therefore the whole speed, not a
        // base to add upgrades to.
        PrefStore::setInt(SaveKeys::FirstRunOf(n), 1);
        PrefStore::setFloat(SaveKeys::Speed(n), h.speed);
        PrefStore::setFloat(SaveKeys::Acc(n), h.acceleration);
        PrefStore::setFloat(SaveKeys::InAir(n), h.airSpin);
        PrefStore::setFloat(SaveKeys::Wheel(n), h.wheelie);
        for (const std::string& k : {SaveKeys::SpeedUpgrade(n), SaveKeys::AccUpgrade(n),
                                     SaveKeys::InAirUpgrade(n), SaveKeys::WheelUpgrade(n)})
            PrefStore::setInt(k, 0);
        for (const std::string& k : {SaveKeys::CostOfSpeed(n), SaveKeys::CostOfAcc(n), SaveKeys::CostOfAir(n),
                                     SaveKeys::CostOfWheel(n)})
            PrefStore::setInt(k, 1);
    }
}

} // namespace

RidePlayer::RidePlayer(Engine& engine, Replay replay) : engine_(engine), replay_(std::move(replay)) {
    // The engine now holds a pointer to this object, so stop() must take it back before the object
    // goes away; the destructor and shutdown() both see to that.
    engine_.setFrameTimeSource(this);
}

RidePlayer::~RidePlayer() {
    stop();
}

void RidePlayer::stop() {
    if (stopped_) return;
    stopped_ = true;
    engine_.setFrameTimeSource(nullptr);
    // The fed controls are shared by the whole process, so they are released just when this player
    // has fed some. The stopped_ flag makes repeated calls harmless.
    if (feeding_) RideControls::stopFeeding();
    feeding_ = false;
}

bool RidePlayer::nextFrame(FrameTicks& out) {
    if (done()) return false;
    // next_ moves in frameEnd alone, so the time given here and the controls fed in frameBegin
    // come from the same recorded frame.
    const Frame& f = replay_.frames[next_];
    out.game = f.dtTicks;
    out.real = f.realTicks;
    return true;
}

void RidePlayer::frameBegin() {
    if (done()) return;
    const Frame& f = replay_.frames[next_];
    RideControls::feed({f.h, f.v, f.buttons});
    feeding_ = true;
}

void RidePlayer::physicsStep(double) {
    if (stopped_ || !hashes_.step()) return;
    // step() is true when a hash was taken. Hash k belongs to physics step (k + 1) * 50, so k = 2
    // means step 150. A hash the recording has no partner for counts as a difference, and the
    // first one found is kept.
    const std::size_t k = hashes_.hashes().size() - 1;
    if (!firstDifference_ && (k >= replay_.hashes.size() || replay_.hashes[k] != hashes_.last()))
        firstDifference_ = hashes_.steps();
}

void RidePlayer::frameEnd() {
    if (stopped_) return;
    ++next_;
    if (!done()) return;
    // The recording's hashes past the ride's last step never came.
    if (!firstDifference_ && hashes_.hashes().size() < replay_.hashes.size())
        firstDifference_ = std::uint64_t(hashes_.hashes().size() + 1) * kHashEvery;
    // Stopping first means onDone sees an engine that is back on its own time and live controls.
    // It also makes later frameEnd calls return early, so onDone runs once.
    stop();
    if (onDone) onDone(*this);
}

void RidePlayer::shutdown() {
    stop();
}

double rideSeconds(Engine& engine, const Header& header) {
    return engine.time().time - header.startTime;
}

RidePlayer* startPlayback(Engine& engine, const Replay& ride, std::string& error) {
    const Header& h = ride.header;
    if (std::string why = incompatibility(h); !why.empty()) {
        error = why;
        return nullptr;
    }
    const SceneDefinition* def = SceneRegistry::byName(h.scene);
    if (!def || !ridesIn(def->index)) {
        error = "the ride's scene '" + h.scene + "' is not one this game rides in";
        return nullptr;
    }
    // From here to loadSceneNow the order matters: old run state is cleared, then the save
    // choices, seed and clocks are set, and the scene is built last so that whatever it reads
    // while loading matches the recording.
    run::resetRun();
    LevelReport::reset();
    writeChoices(h);
    Random::seed(h.seed);
    TimeState& t = engine.time();
    t.time = h.startTime;
    t.unscaledTime = h.startRealTime;
    t.fixedTime = h.startFixedTime;
    engine.loadSceneNow(*def);
    // The level file's hash is known only after the scene has loaded, so this check cannot join
    // the ones above. It still comes before the player exists, so a refusal leaves no frame time
    // source attached.
    if (def->index == scenes::kLevel && run::level.levelFileHash != h.levelHash) {
        error = "the level file of mode " + std::to_string(h.mode) + " level " + std::to_string(h.level) +
                " changed since the ride was recorded";
        return nullptr;
    }
    auto player = std::make_unique<RidePlayer>(engine, ride);
    RidePlayer* p = player.get();
    engine.addSubsystem(std::move(player));
    return p;
}

} // namespace replay
