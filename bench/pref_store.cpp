// PrefStore cost per call: a write committed to a real file (WAL, full sync) and to an
// in-memory store, and a cached read. Run with --benchmark_repetitions to get the medians;
// the defaults below already repeat each case and report the median.
#include "platform/pref_store.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

using platform::PrefStore;

namespace {

std::string scratchFile() {
    std::random_device rd;
    const auto dir = std::filesystem::temp_directory_path() / ("flipride-bench-" + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    return (dir / "save.db").string();
}

void removeScratch(const std::string& file) {
    std::error_code ec;
    std::filesystem::remove_all(std::filesystem::path(file).parent_path(), ec);
}

// A save the size of a played-through game: a few hundred keys.
void fill() {
    for (int i = 0; i < 300; ++i)
        PrefStore::setInt("FailCounter" + std::to_string(i) + "1", i);
}

void BM_WriteIntToFile(benchmark::State& state) {
    const std::string file = scratchFile();
    std::string message;
    PrefStore::open(file, message);
    fill();
    int v = 0;
    for (auto _ : state)
        PrefStore::setInt("Currency", ++v);
    if (PrefStore::isDegraded()) state.SkipWithError("the store degraded to memory");
    PrefStore::close();
    removeScratch(file);
}

void BM_WriteStringToFile(benchmark::State& state) {
    const std::string file = scratchFile();
    std::string message;
    PrefStore::open(file, message);
    fill();
    int v = 0;
    for (auto _ : state)
        PrefStore::setString("Reward", (++v & 1) ? "DoubleComplete" : "DoubleFail");
    PrefStore::close();
    removeScratch(file);
}

void BM_WriteIntInMemory(benchmark::State& state) {
    PrefStore::openInMemory();
    fill();
    int v = 0;
    for (auto _ : state)
        PrefStore::setInt("Currency", ++v);
    PrefStore::close();
}

void BM_ReadInt(benchmark::State& state) {
    const std::string file = scratchFile();
    std::string message;
    PrefStore::open(file, message);
    fill();
    PrefStore::setInt("Currency", 1500);
    for (auto _ : state)
        benchmark::DoNotOptimize(PrefStore::getInt("Currency"));
    PrefStore::close();
    removeScratch(file);
}

void BM_ReadAbsentString(benchmark::State& state) {
    PrefStore::openInMemory();
    fill();
    for (auto _ : state)
        benchmark::DoNotOptimize(PrefStore::getString("PlayerCar"));
    PrefStore::close();
}

void settings(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
}

} // namespace

BENCHMARK(BM_WriteIntToFile)->Apply(settings)->MinTime(0.2);
BENCHMARK(BM_WriteStringToFile)->Apply(settings)->MinTime(0.2);
BENCHMARK(BM_WriteIntInMemory)->Apply(settings);
BENCHMARK(BM_ReadInt)->Apply(settings);
BENCHMARK(BM_ReadAbsentString)->Apply(settings);

BENCHMARK_MAIN();
