// Every shipped level, one by one: the time from the level scene's load call to its first
// playable frame (the bike spawned and started), and a headless autopilot ride from spawn to
// the result panel in simulated seconds per wall-clock second. Peak memory is the process's
// high-water mark after each case.
#include "content/levels/level_file.h"
#include "content/scenes/level_scene.h"
#include "engine/backend/backend.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/bike/autopilot.h"
#include "game/bike/motorcycle_controller.h"
#include "game/level/game_manager2.h"
#include "game/level/level_report.h"
#include "game/progress/save_keys.h"
#include "platform/analytics.h"
#include "platform/pref_store.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

using namespace engine;

namespace {

double peakMegabytes() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

void chooseLevel(int mode, int level) {
    platform::PrefStore::openInMemory();
    platform::Analytics::openInMemory();
    platform::PrefStore::setInt(SaveKeys::Tutorial, 1);
    platform::PrefStore::setInt(SaveKeys::Mode, mode);
    platform::PrefStore::setInt(SaveKeys::Level, level);
    platform::PrefStore::setString(SaveKeys::PlayerCar, "Moto1");
}

bool spawned() {
    GameManager2* gm = GameManager2::Instance.get();
    return gm && gm->activeBike && Motorcycle_Controller::Instance;
}

void BM_LevelLoad(benchmark::State& state) {
    const int mode = int(state.range(0)), level = int(state.range(1));
    chooseLevel(mode, level);
    Engine engine(std::make_unique<HeadlessBackend>(1.0 / 60.0));
    int frames = 0;
    for (auto _ : state) {
        engine.loadScene(scenes::kLevel);
        frames = 0;
        engine.frame(); // the load happens at the end of this frame
        do {
            engine.frame();
            ++frames;
        } while (!spawned() && frames < 30);
        engine.frame(); // the spawned bike starts: the first frame it can be ridden
        ++frames;
    }
    state.counters["frames_to_play"] = frames;
    state.counters["peak_MB"] = peakMegabytes();
}

void BM_LevelAutopilot(benchmark::State& state) {
    const int mode = int(state.range(0)), level = int(state.range(1));
    double simulated = 0.0, finish = -1.0;
    std::string panel;
    for (auto _ : state) {
        chooseLevel(mode, level);
        LevelReport::reset();
        Engine engine(std::make_unique<HeadlessBackend>(1.0 / 60.0));
        engine.addSubsystem(std::make_unique<Autopilot>());
        engine.loadScene(scenes::kLevel);
        while (LevelReport::current().panel.empty() && engine.time().time < 120.0)
            engine.frame();
        simulated += engine.time().time;
        finish = LevelReport::current().finishTime;
        panel = LevelReport::current().panel;
    }
    state.counters["simulated_s_per_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    state.counters["finish_s"] = finish;
    state.counters["completed"] = panel == "complete" ? 1 : 0;
    state.counters["peak_MB"] = peakMegabytes();
}

void everyShippedLevel(benchmark::internal::Benchmark* b) {
    for (int m = 0; m < kModeFolders; ++m) {
        std::vector<std::string> errors;
        const auto list = levels::loadMode(levels::levelsFolder() + "/" + std::to_string(m), errors);
        for (std::size_t l = 1; l <= list.size(); ++l)
            b->Args({m, int(l)});
    }
}

BENCHMARK(BM_LevelLoad)->Apply(everyShippedLevel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelAutopilot)->Apply(everyShippedLevel)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    Log::setEchoToStderr(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
