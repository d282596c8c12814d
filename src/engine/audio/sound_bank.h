#pragma once
// Named sounds: content registers recipes by name, and AudioClips::get("coin") synthesises
// each one once and shares the clip. Safe to call from a scene's background preparation.
#include "engine/audio/synth.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class SoundRecipes {
public:
    // A later recipe of the same name replaces the earlier one.
    static void add(SynthRecipe recipe);
    static const SynthRecipe* find(const std::string& name);
    static std::vector<std::string> names(); // sorted
};

struct SoundRecipeRegistration {
    explicit SoundRecipeRegistration(std::function<SynthRecipe()> make) { SoundRecipes::add(make()); }
};

class AudioClips {
public:
    // The clip of a registered recipe, built on first use; null (with an error logged once)
    // for an unknown name.
    static AudioClipPtr get(const std::string& name);
    // Builds several now, side by side (background preparation), so later get() calls are instant.
    static void prepare(const std::vector<std::string>& names);
    static bool cached(const std::string& name);
    // Forgets the clips nothing else holds any more and nobody asked for since the last
    // trim (the sounds of a scene left behind, another theme's music); a later get() reads
    // them back from the disk cache. What the scene just loaded asked for stays, held or
    // not, so loading the same scene again (a restart, a replay seek) finds its sounds made.
    static void trim();
    // Forgets every built clip (sources keep theirs).
    static void clear();
};

} // namespace engine
