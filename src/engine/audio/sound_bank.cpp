#include "engine/audio/sound_bank.h"
#include "engine/audio/synth_json.h"
#include "engine/core/disk_cache.h"
#include "engine/core/log.h"

#include <cstring>

#include <algorithm>
#include <chrono>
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

// Synthesis is a pure function of the recipe (and of this build's code), so a clip made
// once is kept on disk under the recipe's hash and read back on later runs: the very same
// samples.
AudioClipPtr makeClip(const SynthRecipe& recipe) {
    const std::string text = recipeToJson(recipe).dump();
    const std::string key = "sound-" + DiskCache::hash(text) + ".pcm";
    const std::string stamp = DiskCache::buildStamp() + "sound\n" + text + "\n";
    // Read straight into the samples' own buffer: a long loop is never held twice.
    std::vector<std::int16_t> pcm;
    const auto room = [&pcm](std::size_t bytes) {
        pcm.resize((bytes + sizeof(std::int16_t) - 1) / sizeof(std::int16_t));
        return reinterpret_cast<char*>(pcm.data());
    };
    std::size_t size = 0;
    constexpr std::size_t head = 2 * sizeof(std::int32_t);
    if (DiskCache::read(key, stamp, room, size) && size >= head &&
        (size - head) % sizeof(std::int16_t) == 0) {
        std::int32_t channels = 0, rate = 0;
        std::memcpy(&channels, pcm.data(), sizeof channels);
        std::memcpy(&rate, reinterpret_cast<const char*>(pcm.data()) + sizeof channels, sizeof rate);
        pcm.erase(pcm.begin(), pcm.begin() + head / sizeof(std::int16_t));
        pcm.shrink_to_fit();
        return std::make_shared<AudioClip>(recipe.name, channels, rate, std::move(pcm));
    }
    AudioClipPtr clip = synthesize(recipe);
    if (!clip) return clip;
    const std::int32_t channels = clip->channels(), rate = clip->frequency();
    const auto& samples = clip->pcm();
    std::vector<char> body;
    body.resize(head + samples.size() * sizeof(std::int16_t));
    std::memcpy(body.data(), &channels, sizeof channels);
    std::memcpy(body.data() + sizeof channels, &rate, sizeof rate);
    if (!samples.empty())
        std::memcpy(body.data() + head, samples.data(), samples.size() * sizeof(std::int16_t));
    DiskCache::write(key, stamp, body);
    return clip;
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
    if (build) promise.set_value(makeClip(*SoundRecipes::find(name)));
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

void AudioClips::trim() {
    auto& b = bank();
    std::lock_guard lock(b.mutex);
    for (auto it = b.clips.begin(); it != b.clips.end();) {
        const auto& f = it->second;
        const bool unused = f.wait_for(std::chrono::seconds(0)) == std::future_status::ready &&
                            (!f.get() || f.get().use_count() == 1);
        it = unused ? b.clips.erase(it) : std::next(it);
    }
}

void AudioClips::clear() {
    auto& b = bank();
    std::lock_guard lock(b.mutex);
    b.clips.clear();
}

} // namespace engine
