// The level check over every shipped level: total wall time, simulated seconds ridden per
// wall-clock second across all levels, and peak memory (the largest ride process and the
// checking process itself). Rides run two at a time, as on a two-core machine.
#include "content/levels/check_levels.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <sys/resource.h>

namespace {

void BM_CheckLevels(benchmark::State& state) {
    levels::CheckOptions o;
    o.jobs = int(state.range(0));
    double simulated = 0.0, wall = 0.0;
    std::size_t rows = 0, passed = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const auto result = levels::checkLevels(o);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        rows = result.size();
        passed = 0;
        for (const auto& r : result) {
            simulated += r.simulated;
            passed += r.finished && r.error.empty();
        }
    }
    rusage self{}, children{};
    getrusage(RUSAGE_SELF, &self);
    getrusage(RUSAGE_CHILDREN, &children);
    state.counters["levels"] = double(rows);
    state.counters["finished"] = double(passed);
    state.counters["wall_s"] = wall / double(state.iterations());
    state.counters["sim_s_per_wall_s"] = wall > 0.0 ? simulated / wall : 0.0;
    state.counters["peak_ride_MB"] = double(children.ru_maxrss) / 1024.0;
    state.counters["peak_self_MB"] = double(self.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_CheckLevels)->Arg(2)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
