// Sound recipe files: any text gives a recipe or one reason; an accepted recipe renders (cut
// to a short clip here, so each run stays quick) into finite samples.
#include "engine/audio/sound_bank.h"
#include "engine/audio/synth.h"
#include "engine/audio/synth_json.h"
#include "fuzz/fuzz_seeds.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace engine;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    // The game's own recipes are code; their JSON form is the corpus.
    fuzz::writeSeedsIfAsked([] {
        fuzz::Seeds seeds;
        for (const auto& name : SoundRecipes::names())
            if (const SynthRecipe* r = SoundRecipes::find(name))
                seeds.emplace_back(name + ".json", recipeToJson(*r).dump(1));
        return seeds;
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto doc = nlohmann::json::parse(data, data + size, nullptr, false);
    if (doc.is_discarded()) return 0;
    SynthRecipe recipe;
    std::string error;
    if (!recipeFromJson(doc, recipe, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    recipe.length = std::min(recipe.length, 0.05);
    recipe.sampleRate = std::min(recipe.sampleRate, 8000);
    const AudioClipPtr clip = synthesize(recipe);
    if (!clip) std::abort();
    return 0;
}
