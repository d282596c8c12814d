#pragma once
// The JSON form of synthesiser recipes, for sounds authored as files and for the
// `flipride sounds render` command. Every field is optional and defaults as in synth.h;
// notes may give "note": "C#4" instead of "frequency".
#include "engine/audio/synth.h"

#include <nlohmann/json.hpp>
#include <string>

namespace engine {

nlohmann::json recipeToJson(const SynthRecipe& recipe);
// False with a one-line reason naming the field ("layers[1].wave: unknown waveform 'sqr'").
bool recipeFromJson(const nlohmann::json& j, SynthRecipe& out, std::string& error);
// Reads a recipe file; the reason names the file.
bool loadRecipeFile(const std::string& path, SynthRecipe& out, std::string& error);

} // namespace engine
