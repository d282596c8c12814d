// Level scene benchmark: checking every shipped level file (the background step), loading
// the whole level scene, and a headless autopilot ride of level 0:1 from spawn to the
// complete panel (simulated seconds per wall-clock second).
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

using namespace engine;

namespace {

void chooseLevel(int mode, int level) {
    platform::PrefStore::openInMemory();
    platform::Analytics::openInMemory();
    platform::PrefStore::setInt(SaveKeys::Tutorial, 1);
    platform::PrefStore::setInt(SaveKeys::Mode, mode);
    platform::PrefStore::setInt(SaveKeys::Level, level);
    platform::PrefStore::setString(SaveKeys::PlayerCar, "Moto1");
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

void BM_AutopilotLevel01(benchmark::State& state) {
    double simulated = 0.0, finish = -1.0;
    for (auto _ : state) {
        chooseLevel(0, 1);
        Engine engine(std::make_unique<HeadlessBackend>(1.0 / 60.0));
        engine.addSubsystem(std::make_unique<Autopilot>());
        engine.loadScene(scenes::kLevel);
        while (LevelReport::current().panel.empty() && engine.time().time < 120.0)
            engine.frame();
        simulated += engine.time().time;
        finish = LevelReport::current().finishTime;
    }
    state.counters["simulated_s_per_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    state.counters["finish_s"] = finish;
}
BENCHMARK(BM_AutopilotLevel01)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    Log::setEchoToStderr(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
