// Cost of the UI per frame on the CPU: laying out the demo screen, hit testing a pointer and
// building the vertex batch, against the same work for an empty canvas.
#include "engine/backend/backend.h"
#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_draw.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

void layoutDemo(benchmark::State& state) {
    Engine engine(std::make_unique<HeadlessBackend>());
    engine.loadScene("UiDemo");
    engine.frame();
    for (auto _ : state)
        benchmark::DoNotOptimize(UiLayout::collect({1280, 720}));
    state.counters["nodes"] = double(UiLayout::collect({1280, 720}).size());
}
BENCHMARK(layoutDemo);

void hitTestDemo(benchmark::State& state) {
    Engine engine(std::make_unique<HeadlessBackend>());
    engine.loadScene("UiDemo");
    engine.frame();
    const auto nodes = UiLayout::collect({1280, 720});
    for (auto _ : state)
        benchmark::DoNotOptimize(EventSystem::handlerAt(nodes, {230, 545}));
}
BENCHMARK(hitTestDemo);

void verticesDemo(benchmark::State& state) {
    Engine engine(std::make_unique<HeadlessBackend>());
    engine.loadScene("UiDemo");
    engine.frame();
    const auto nodes = UiLayout::collect({1280, 720});
    std::vector<UiVertex> v;
    buildUiVertices(nodes, v); // bakes the font atlases once
    for (auto _ : state) {
        v.clear();
        buildUiVertices(nodes, v);
        benchmark::DoNotOptimize(v.data());
    }
    state.counters["vertices"] = double(v.size());
}
BENCHMARK(verticesDemo);

void emptyCanvasFrame(benchmark::State& state) {
    Engine engine(std::make_unique<HeadlessBackend>());
    createObject("Canvas").addComponent<Canvas>();
    std::vector<UiVertex> v;
    for (auto _ : state) {
        v.clear();
        buildUiVertices(UiLayout::collect({1280, 720}), v);
        benchmark::DoNotOptimize(v.data());
    }
}
BENCHMARK(emptyCanvasFrame);

} // namespace

BENCHMARK_MAIN();
