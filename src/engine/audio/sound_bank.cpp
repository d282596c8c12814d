#include "engine/audio/sound_bank.h"
#include "engine/core/log.h"

#include <algorithm>
#include <future>
#include <map>
#include <mutex>
#include <set>

namespace engine {

namespace {

struct Registry {
    std::mutex mutex;
    std::map<std::string, SynthRecipe> recipes;
};
Registry& registry() {
    static Registry r;
    return r;
}

struct Bank {
    std::mutex mutex;
    std::map<std::string, std::shared_future<AudioClipPtr>> clips;
    std::set<std::string> reportedUnknown;
};
Bank& bank() {
    static Bank b;
    return b;
}

} // namespace

void SoundRecipes::add(SynthRecipe recipe) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    std::string name = recipe.name;
    r.recipes[name] = std::move(recipe);
}

const SynthRecipe* SoundRecipes::find(const std::string& name) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.recipes.find(name);
    // Map nodes never move, and recipes are registered before anything reads them.
    return it == r.recipes.end() ? nullptr : &it->second;
}

std::vector<std::string> SoundRecipes::names() {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    std::vector<std::string> out;
    for (auto& [name, recipe] : r.recipes)
        out.push_back(name);
    return out;
}

AudioClipPtr AudioClips::get(const std::string& name) {
    auto& b = bank();
    std::promise<AudioClipPtr> promise;
    std::shared_future<AudioClipPtr> future;
    bool build = false;
    {
        std::lock_guard lock(b.mutex);
        auto it = b.clips.find(name);
        if (it != b.clips.end()) {
            future = it->second;
        } else {
            if (!SoundRecipes::find(name)) {
                if (b.reportedUnknown.insert(name).second) Log::error("Unknown sound '" + name + "'");
                return nullptr;
            }
            future = promise.get_future().share();
            b.clips.emplace(name, future);
            build = true;
        }
    }
    // Built outside the lock so two different sounds can be made at once; anyone else
    // asking for this one waits on the future.
    if (build) promise.set_value(synthesize(*SoundRecipes::find(name)));
    return future.get();
}

void AudioClips::prepare(const std::vector<std::string>& names) {
    // One thread per sound: the long music loops then cost no more than the longest one.
    std::vector<std::future<AudioClipPtr>> jobs;
    for (const auto& n : names)
        jobs.push_back(std::async(std::launch::async, [n] { return get(n); }));
    for (auto& j : jobs)
        j.get();
}

bool AudioClips::cached(const std::string& name) {
    auto& b = bank();
    std::lock_guard lock(b.mutex);
    return b.clips.count(name) > 0;
}

void AudioClips::clear() {
    auto& b = bank();
    std::lock_guard lock(b.mutex);
    b.clips.clear();
}

} // namespace engine
