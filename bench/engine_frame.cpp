// Cost of one headless frame with many objects, and how many routine resumes a second the
// scheduler manages.
#include "engine/backend/backend.h"
#include "engine/core/engine.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

class Spinner : public Cloneable<Spinner> {
public:
    float angle = 0;
    void onUpdate() override { angle += 90.0f * Time::deltaTime(); }
};

class Ticker : public Cloneable<Ticker> {
public:
    std::uint64_t ticks = 0;
    Routine tick() {
        for (;;) {
            co_await wait::frame();
            ++ticks;
        }
    }
};

void BM_HeadlessFrame(benchmark::State& state) {
    Engine e(std::make_unique<HeadlessBackend>());
    for (int i = 0; i < state.range(0); ++i)
        createObject("o" + std::to_string(i)).addComponent<Spinner>();
    for (auto _ : state)
        e.frame();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_HeadlessFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_RoutineResumes(benchmark::State& state) {
    Engine e(std::make_unique<HeadlessBackend>());
    std::vector<Ticker*> tickers;
    for (int i = 0; i < state.range(0); ++i) {
        auto& t = createObject("t" + std::to_string(i)).addComponent<Ticker>();
        t.startRoutine(t.tick());
        tickers.push_back(&t);
    }
    for (auto _ : state)
        e.frame();
    std::uint64_t total = 0;
    for (auto* t : tickers)
        total += t->ticks;
    state.counters["resumes_per_s"] = benchmark::Counter(double(total), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RoutineResumes)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
