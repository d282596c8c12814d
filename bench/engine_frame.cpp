// Cost of one headless frame with many objects, how many routine resumes a second the
// scheduler manages, and what unloading a scene costs per object (flat when it grows
// linearly with the scene).
#include "engine/backend/backend.h"
#include "engine/core/engine.h"

#include <benchmark/benchmark.h>

#include <chrono>

using namespace engine;

namespace {

// Each benchmark fills its own headless engine with objects carrying one of two small components,
// then times frames or a scene change. Spinner does a little arithmetic per update, while Ticker
// holds a routine that waits for the next frame and counts its own resumes. The engine is built
// before the objects because createObject is not told which engine to use.
class Spinner : public Cloneable<Spinner> {
public:
    float angle = 0;
    void onUpdate() override { angle += 90.0f * Time::deltaTime(); }
};

class Ticker : public Cloneable<Ticker> {
public:
    std::uint64_t ticks = 0;
    // The loop has no exit, so the routine lasts until something outside ends it. The count
    // follows the wait, so starting the routine adds nothing and each resume adds one.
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
    // An item is one object in one frame: 500 iterations over 1000 objects count as 500,000.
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
    // The total comes from the routines' own counts rather than frames times objects, so a resume
    // that did not happen would lower the rate.
    state.counters["resumes_per_s"] = benchmark::Counter(double(total), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RoutineResumes)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Unloads a scene of range(0) objects, each with a component, every tenth running a routine
// and holding a delayed call: under one root (range(1) == 0) or as a tree four wide.
void BM_UnloadScene(benchmark::State& state) {
    const int count = int(state.range(0));
    const bool wide = state.range(1) == 0;
    Engine e(std::make_unique<HeadlessBackend>());
    SceneDefinition full{-1, "full", {}, [count, wide](Scene& s, const ScenePrepared&) {
                             std::vector<Transform*> made{&s.createObject("root").transform()};
                             for (int i = 1; i < count; ++i) {
                                 // Entry i of made is object i, with the root at 0. In the tree,
                                 // objects 1 to 4 hang under 0 and 5 to 8 under 1; the parent's
                                 // index is below i, so it already exists.
                                 Transform* parent = made[wide ? 0 : std::size_t(i - 1) / 4];
                                 auto& go = s.createObject("o" + std::to_string(i), parent);
                                 auto& t = go.addComponent<Ticker>();
                                 if (i % 10 == 0) {
                                     t.startRoutine(t.tick());
                                     // No frame runs between the two loads, so this call is still
                                     // waiting when the scene is unloaded.
                                     t.invokeFunction(
                                         "later", [] {}, 100.0);
                                 }
                                 made.push_back(&go.transform());
                             }
                         }};
    SceneDefinition empty{-1, "empty", {}, [](Scene&, const ScenePrepared&) {}};
    double seconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        e.loadSceneNow(full);
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        // Loading the empty scene is what drops the full one, so the measured time also includes
        // setting up an empty scene.
        e.loadSceneNow(empty);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    // For example, 0.008 s over 2 iterations of 4000 objects gives 1 microsecond per object.
    state.counters["us_per_object"] = seconds * 1e6 / double(state.iterations()) / double(count);
}
BENCHMARK(BM_UnloadScene)
    ->ArgsProduct({{1000, 4000, 16000}, {0, 1}})
    ->ArgNames({"objects", "tree"})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
