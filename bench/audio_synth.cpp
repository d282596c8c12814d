// Cost of synthesising each of the game's sounds (ms per clip), and of the whole set that a
// scene's background preparation would build.
#include "engine/audio/sound_bank.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

void synthOne(benchmark::State& state, const std::string& name) {
    const SynthRecipe& recipe = *SoundRecipes::find(name);
    double seconds = 0;
    for (auto _ : state) {
        AudioClipPtr clip = synthesize(recipe);
        seconds = clip->length();
        benchmark::DoNotOptimize(clip);
    }
    state.counters["clip_s"] = seconds;
}

void synthAll(benchmark::State& state) {
    const auto names = SoundRecipes::names();
    for (auto _ : state)
        for (const auto& n : names)
            benchmark::DoNotOptimize(synthesize(*SoundRecipes::find(n)));
    state.counters["sounds"] = double(names.size());
}

// What a scene's background preparation pays: every sound, built side by side.
void prepareAll(benchmark::State& state) {
    const auto names = SoundRecipes::names();
    for (auto _ : state) {
        AudioClips::clear();
        AudioClips::prepare(names);
    }
}

} // namespace

int main(int argc, char** argv) {
    for (const auto& name : SoundRecipes::names())
        benchmark::RegisterBenchmark(("synth/" + name).c_str(), synthOne, name)
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("synth/all", synthAll)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("synth/prepare_all_parallel", prepareAll)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
