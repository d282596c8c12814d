// Ride benchmark: a headless autopilot run of "scene2" at a fixed 60 fps frame time
// (simulated seconds per wall-clock second, peak memory), and the riding-feel figures of
// the three tunings (fresh save, half and fully upgraded) measured on the ride lab tracks.
#include "engine/backend/backend.h"
#include "engine/core/engine.h"
#include "game/bike/autopilot.h"
#include "game/bike/ride_stats.h"
#include "support/ride_lab.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <sys/resource.h>

using namespace engine;

namespace {

// Two benchmarks publish their results through state.counters. The ride benchmark builds a new
// engine for each iteration, steps it one frame at a time and takes the outcome from the shared
// RideStats record; the feel benchmark passes a tuning to the ride lab and copies the returned
// figures out. Peak memory is the whole process's high-water mark, so it also includes whatever
// ran earlier in the same process.
double peakMemoryMiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

void BM_AutopilotScene2(benchmark::State& state) {
    double simulated = 0.0, wall = 0.0;
    bool finished = false, crashed = false;
    double finishTime = -1.0;
    for (auto _ : state) {
        Engine engine(std::make_unique<HeadlessBackend>(1.0 / 60.0));
        engine.addSubsystem(std::make_unique<Autopilot>());
        engine.loadScene("scene2");
        const double t0 = engine.time().time;
        // The wall clock starts after the engine is built and loadScene has returned, so neither
        // counts towards the simulated-per-wall ratio, though both are in the time the benchmark
        // library reports.
        const auto w0 = std::chrono::steady_clock::now();
        // Ride until the finish (plus a moment) or 120 s.
        while (engine.time().time - t0 < 120.0) {
            engine.frame();
            // Only a finish ends the ride early: with a finish at 42.0 s the loop stops on the
            // first frame past 43.0 s. A crash is not tested here, so a ride that never finishes
            // runs on to the 120 s limit, about 7200 frames.
            if (RideStats::current().finishSeen && engine.time().time - RideStats::current().finishTime > 1.0)
                break;
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
        simulated += engine.time().time - t0;
        // The outcome is overwritten by each iteration, so these counters describe the last ride,
        // while wall and simulated add up over all of them.
        finished = RideStats::current().finishSeen;
        crashed = RideStats::current().crashed;
        finishTime = RideStats::current().finishTime;
    }
    state.counters["sim_s_per_wall_s"] = wall > 0 ? simulated / wall : 0.0;
    state.counters["simulated_s"] = simulated / static_cast<double>(state.iterations());
    state.counters["wall_s"] = wall / static_cast<double>(state.iterations());
    state.counters["finish"] = finished ? 1 : 0;
    state.counters["crashed"] = crashed ? 1 : 0;
    state.counters["finish_time_s"] = finishTime;
    state.counters["peak_MiB"] = peakMemoryMiB();
}
BENCHMARK(BM_AutopilotScene2)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RidingFeel(benchmark::State& state) {
    // Benchmark arguments are integers, so the second one is given in tenths: {46, 15} becomes 46
    // and 1.5.
    const ridelab::Tuning t{static_cast<float>(state.range(0)), static_cast<float>(state.range(1)) / 10.0f};
    ridelab::FeelFigures f;
    for (auto _ : state)
        f = ridelab::measureAll(t);
    state.counters["to90_s"] = f.timeTo90;
    state.counters["max_pitch_deg"] = f.maxPitchThrottle;
    state.counters["wheelie_lift_s"] = f.wheelieLift;
    state.counters["wheelie_down_s"] = f.wheelieDown;
    state.counters["takeoff_mps"] = f.takeOffSpeed;
    state.counters["air_s"] = f.airTime;
    state.counters["no_input_rides_on"] = f.noInputRidesOn;
    state.counters["flip_at_s"] = f.flipCountedAt;
    state.counters["flip_land_s"] = f.flipLandedAt;
    state.counters["flips_held"] = f.flipsHoldingBack;
    state.counters["flip_rides_on"] = f.flipRidesOn;
    state.counters["brake_stop_s"] = f.brakeStopTime;
    state.counters["brake_m"] = f.brakeDistance;
    state.counters["brake_locks"] = f.brakeLocksWheel;
    state.counters["drop4m_crash"] = f.hardLandingCrash;
    state.counters["head_first_crash"] = f.headFirstCrash;
}
BENCHMARK(BM_RidingFeel)
    ->Args({30, 10})
    ->Args({46, 15})
    ->Args({70, 20})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

BENCHMARK_MAIN();
