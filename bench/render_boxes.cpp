// Frame time of 500 lit boxes, the sky and one particle system at 1280x720 and "Medium"
// quality, against a loop that only clears the screen, both in this run. The "ratio"
// counter of the scene benchmark is scene time / clear time. Run under Xvfb:
//   xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/bench_render_boxes
#include "engine/backend/internal/sdl_backend.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/internal/renderer.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/quality.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

using namespace engine;

namespace {

// Times a bare clear-and-present loop and then a full engine scene in the same kind of window, and
// reports the second as a multiple of the first. ClearOnly leaves its mean frame time in this
// global and Boxes500 reads it, so ClearOnly has to run first; while it is still 0, no ratio is
// reported. Both loops end each frame with glFinish(), so the measured time includes the GPU's
// work and not just the queuing of commands.
double g_clearSeconds = 0.0;

// Returns null after marking the benchmark as skipped, so callers must check it before use. Vsync
// is off because waiting for the display's refresh would hide the real cost of a frame.
std::unique_ptr<SdlBackend> window(benchmark::State& state) {
    WindowOptions o;
    o.vsync = false;
    std::string error;
    auto b = SdlBackend::create(o, error);
    if (!b) state.SkipWithError(("no display: " + error).c_str());
    return b;
}

void ClearOnly(benchmark::State& state) {
    auto b = window(state);
    if (!b) return;
    const glm::ivec2 size = b->drawableSize();
    double total = 0.0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        b->beforeDrawing();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, size.x, size.y);
        glClearColor(0.2f, 0.3f, 0.5f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        b->present();
        glFinish();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    // The library may call this function several times while it looks for an iteration count that
    // fills MinTime; each call overwrites the value, so the last one stands.
    g_clearSeconds = total / static_cast<double>(state.iterations());
    state.counters["ms"] = g_clearSeconds * 1000.0;
}

void Boxes500(benchmark::State& state) {
    auto b = window(state);
    if (!b) return;
    // The level is global and not part of the engine, so it is set before the engine is built and
    // put back at the end.
    QualitySettings::setQualityLevel(2); // Medium
    Engine engine(std::move(b));
    GameObject& cam = createObject("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().setPosition({0, 12, -30});
    cam.transform().lookAt({0, 0, 10});
    cam.addComponent<Camera>();
    GameObject& sun = createObject("Sun");
    sun.transform().setEulerAngles({50, -30, 0});
    sun.addComponent<Light>();
    createPrimitive(PrimitiveType::Plane, "Ground", {0.4f, 0.6f, 0.3f, 1})
        .transform()
        .setLocalScale({10, 1, 10});
    // 25 columns by 20 rows, 2 apart, in three repeating heights: box 0 is at (-24, 0.5, 0) and
    // box 499 at (24, 1.5, 38). i / 25 must stay an integer division to give whole rows.
    for (int i = 0; i < 500; ++i) {
        GameObject& box = createPrimitive(PrimitiveType::Box, "Box", {0.3f + 0.001f * i, 0.4f, 0.8f, 1});
        box.transform().setPosition({static_cast<float>(i % 25) * 2.0f - 24.0f,
                                     0.5f + static_cast<float>(i % 3), static_cast<float>(i / 25) * 2.0f});
    }
    GameObject& fx = createObject("Dirt");
    auto& ps = fx.addComponent<ParticleSystem>();
    ps.rateOverTime = 100;
    ps.gravityModifier = 1;
    engine.run(30); // warm up: shaders, buffers, a full particle stream
    double total = 0.0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        engine.frame();
        glFinish();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    const double scene = total / static_cast<double>(state.iterations());
    state.counters["ms"] = scene * 1000.0;
    state.counters["drawCalls"] = engine.subsystem<Renderer>()->drawCalls();
    if (g_clearSeconds > 0.0) {
        state.counters["ratio"] = scene / g_clearSeconds;
        std::printf("render_boxes: scene %.2f ms, clear %.2f ms, ratio %.2f\n", scene * 1000.0,
                    g_clearSeconds * 1000.0, scene / g_clearSeconds);
    }
    QualitySettings::setQualityLevel(QualitySettings::defaultLevel);
}

} // namespace

// Benchmarks run in the order they are registered, so this one must stay above Boxes500.
BENCHMARK(ClearOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(Boxes500)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK_MAIN();
