// Level scene benchmark: checking every shipped level file (the background step), loading
// the whole level scene, and headless autopilot rides of a level of each theme from spawn to
// the complete panel (simulated seconds per wall-clock second).
#include "content/scenes/level_scene.h"
#include "content/levels/level_file.h"
#include "engine/backend/backend.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/bike/autopilot.h"
#include "game/level/level_report.h"
#include "game/progress/save_keys.h"
#include "platform/analytics.h"
#include "platform/pref_store.h"

#include <benchmark/benchmark.h>

#include <chrono>

using namespace engine;

namespace {

void chooseLevel(int mode, int level) {
    platform::PrefStore::openInMemory();
    platform::Analytics::openInMemory();
    platform::PrefStore::setInt(SaveKeys::Tutorial, 1);
    platform::PrefStore::setInt(SaveKeys::Mode, mode);
    platform::PrefStore::setInt(SaveKeys::Level, level);
    platform::PrefStore::setString(SaveKeys::PlayerCar, "Moto1");
    LevelReport::reset();
}

void BM_CheckLevelFiles(benchmark::State& state) {
    std::size_t count = 0;
    for (auto _ : state) {
        std::vector<std::string> errors;
        count = 0;
        for (int m = 0; m < kModeFolders; ++m)
            count += levels::loadMode(levels::levelsFolder() + "/" + std::to_string(m), errors).size();
        benchmark::DoNotOptimize(errors);
    }
    state.counters["levels"] = double(count);
}
BENCHMARK(BM_CheckLevelFiles)->Unit(benchmark::kMillisecond);

void BM_LoadLevelScene(benchmark::State& state) {
    chooseLevel(0, 1);
    Engine engine(std::make_unique<HeadlessBackend>(1.0 / 60.0));
    for (auto _ : state) {
        engine.loadScene(scenes::kLevel);
        engine.frame(); // loads at the end of the frame
        engine.frame(); // the level start spawns the bike
    }
}
BENCHMARK(BM_LoadLevelScene)->Unit(benchmark::kMillisecond);

// A headless autopilot ride from the spawn to the result panel: simulated seconds per
// wall-clock second of the ride itself (the load is timed above), for a level of each theme.
void BM_AutopilotLevel(benchmark::State& state) {
    const int mode = int(state.range(0)), level = int(state.range(1));
    double simulated = 0.0, wall = 0.0, finish = -1.0;
    for (auto _ : state) {
        chooseLevel(mode, level);
        Engine engine(std::make_unique<HeadlessBackend>(1.0 / 60.0));
        engine.addSubsystem(std::make_unique<Autopilot>());
        engine.loadScene(scenes::kLevel);
        engine.frame(); // the load
        const double t0 = engine.time().time;
        const auto w0 = std::chrono::steady_clock::now();
        while (LevelReport::current().panel.empty() && engine.time().time - t0 < 120.0)
            engine.frame();
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
        simulated += engine.time().time - t0;
        finish = LevelReport::current().finishTime;
    }
    state.counters["sim_s_per_wall_s"] = wall > 0.0 ? simulated / wall : 0.0;
    state.counters["finish_s"] = finish;
}
BENCHMARK(BM_AutopilotLevel)
    ->Args({0, 1})
    ->Args({0, 4})
    ->Args({1, 4})
    ->Args({2, 4})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    Log::setEchoToStderr(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
