// Seeking a watched ride: a seek back rebuilds the ride's scene and re-simulates the
// recorded frames up to the target in one display frame. Measured on an autopilot ride of
// level 0:3 (about 31 s): the time of one seek from the end to the start and back to the
// end (rebuild plus re-simulating the whole ride), and the re-simulated ride seconds per
// wall-clock second, from which a seek back by a minute of a longer ride follows.
#include "engine/backend/backend.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/bike/autopilot.h"
#include "game/level/level_report.h"
#include "game/progress/save_keys.h"
#include "game/replay/playback.h"
#include "game/replay/ride_player.h"
#include "game/replay/ride_recorder.h"
#include "game/scenes/build_list.h"
#include "platform/analytics.h"
#include "platform/pref_store.h"

#include <benchmark/benchmark.h>

#include <chrono>

using namespace engine;

namespace {

replay::Replay recordRide() {
    platform::PrefStore::openInMemory();
    platform::Analytics::openInMemory();
    platform::PrefStore::setInt(SaveKeys::Tutorial, 1);
    platform::PrefStore::setInt(SaveKeys::Mode, 0);
    platform::PrefStore::setInt(SaveKeys::Level, 3);
    platform::PrefStore::setString(SaveKeys::PlayerCar, "Moto2");
    Engine engine(std::make_unique<HeadlessBackend>(1.0 / 60.0));
    engine.addSubsystem(std::make_unique<Autopilot>());
    replay::Replay ride;
    auto recorder = std::make_unique<replay::RideRecorder>(engine, replay::RideRecorder::Options{});
    recorder->onRideEnded = [&ride](const replay::Replay& r) { ride = r; };
    engine.addSubsystem(std::move(recorder));
    engine.loadScene(scenes::kLevel);
    while (ride.frames.empty() && engine.time().time < 120.0)
        engine.frame();
    return ride;
}

void BM_SeekBackThroughARide(benchmark::State& state) {
    const replay::Replay ride = recordRide();
    Engine engine(std::make_unique<HeadlessBackend>(1.0 / 60.0));
    std::vector<double> times;
    for (const auto& f : ride.frames)
        times.push_back(ticksToSeconds(f.dtTicks));
    replay::RidePlayer* player = nullptr;
    replay::Playback playback(times, [&player] {
        std::string why;
        if (player) player->rewind(why);
    });
    replay::Playback::setCurrent(&playback); // the level screen shows its playback bar
    std::string error;
    player = replay::startPlayback(engine, ride, error);
    if (!player) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine.setPacer(&playback);
    playback.seek(playback.length()); // to the end, as a viewer would be before seeking back
    engine.frame();
    state.counters["hash_difference_first_play"] =
        player->firstDifference() ? double(*player->firstDifference()) : 0.0;
    double resimulated = 0.0, wall = 0.0, rebuild = 0.0;
    for (auto _ : state) {
        const auto r0 = std::chrono::steady_clock::now();
        playback.seek(0.0);
        engine.frame(); // the rebuild
        rebuild += std::chrono::duration<double>(std::chrono::steady_clock::now() - r0).count();
        const auto t0 = std::chrono::steady_clock::now();
        playback.seek(playback.length());
        engine.frame(); // every recorded frame, one display frame
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        resimulated += playback.length();
    }
    engine.setPacer(nullptr);
    replay::Playback::setCurrent(nullptr);
    state.counters["ride_s"] = playback.length();
    state.counters["frames"] = double(times.size());
    state.counters["resim_s_per_s"] = resimulated / std::max(1e-9, wall);
    state.counters["ms_per_minute_resimulated"] = 60000.0 * wall / std::max(1e-9, resimulated);
    // A seek back pays the rebuild once on top of the re-simulation.
    state.counters["rebuild_ms"] = 1000.0 * rebuild / std::max<double>(1.0, double(state.iterations()));
    // The physics step at which the re-simulated ride first differed from its recording (0:
    // never).
    state.counters["hash_difference"] = player->firstDifference() ? double(*player->firstDifference()) : 0.0;
}
BENCHMARK(BM_SeekBackThroughARide)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    Log::setEchoToStderr(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
