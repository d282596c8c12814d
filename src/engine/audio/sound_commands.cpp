// `flipride sounds ...`: list the registered sounds, write them as WAV files to listen to,
// or render a recipe file that is being authored.
#include "engine/audio/sound_bank.h"
#include "engine/audio/synth_json.h"
#include "engine/audio/wav.h"
#include "engine/core/launch.h"

#include <cstdio>
#include <filesystem>

namespace engine {

namespace {

// Also given to the subcommand registration, so the usage text in errors and the registered one
// stay the same.
constexpr const char* kUsage =
    "sounds list | sounds export DIR [NAME...] | sounds render RECIPE.json OUT.wav";

// Returns the result for every failure, so callers can print and leave in one statement.
int fail(const std::string& message) {
    std::fprintf(stderr, "flipride sounds: %s\n", message.c_str());
    return 2;
}

void describe(const std::string& file, const AudioClip& clip) {
    std::printf("%s  %.2f s  %d ch  %d Hz  peak %.3f\n", file.c_str(), clip.length(), clip.channels(),
                clip.frequency(), double(clip.peak()));
}

// args[0] is the action itself, so the directory is args[1] and names start at index 2: "export
// out coin" writes only coin.wav into out. Without names, every registered sound is written.
int exportSounds(const std::vector<std::string>& args) {
    if (args.size() < 2) return fail(std::string("usage: ") + kUsage);
    const std::filesystem::path dir = args[1];
    std::error_code ec;
    // A directory that already exists is not an error, and passing ec reports failures without an
    // exception.
    std::filesystem::create_directories(dir, ec);
    if (ec) return fail(dir.string() + ": cannot be created (" + ec.message() + ")");
    std::vector<std::string> names(args.begin() + 2, args.end());
    if (names.empty()) names = SoundRecipes::names();
    for (const auto& name : names) {
        const SynthRecipe* recipe = SoundRecipes::find(name);
        // The first unknown name ends the run; files written before it remain.
        if (!recipe) return fail("unknown sound '" + name + "' (see 'flipride sounds list')");
        // Made directly from the recipe, without going through AudioClips or its disk cache.
        AudioClipPtr clip = synthesize(*recipe);
        const std::string file = (dir / (name + ".wav")).string();
        std::string error;
        if (!writeWav(file, *clip, error)) return fail(error);
        describe(file, *clip);
    }
    return 0;
}

int renderFile(const std::vector<std::string>& args) {
    // Exactly the action, the recipe file and the output file.
    if (args.size() != 3) return fail(std::string("usage: ") + kUsage);
    SynthRecipe recipe;
    std::string error;
    if (!loadRecipeFile(args[1], recipe, error)) return fail(error);
    AudioClipPtr clip = synthesize(recipe);
    if (!writeWav(args[2], *clip, error)) return fail(error);
    describe(args[2], *clip);
    return 0;
}

SubcommandRegistration g_sounds{
    {"sounds", kUsage, [](const std::vector<std::string>& args, const LaunchOptions&) {
         // Must come first, since the tests below read args[0].
         if (args.empty()) return fail(std::string("usage: ") + kUsage);
         if (args[0] == "list") {
             for (const auto& n : SoundRecipes::names())
                 std::printf("%s\n", n.c_str());
             return 0;
         }
         if (args[0] == "export") return exportSounds(args);
         if (args[0] == "render") return renderFile(args);
         return fail("unknown action '" + args[0] + "'; usage: " + kUsage);
     }}};

} // namespace

} // namespace engine
