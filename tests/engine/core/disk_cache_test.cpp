// The disk cache hands back only what was stored under the same stamp, and a clip read back
// from it is the very clip synthesis makes.
#include "engine/audio/sound_bank.h"
#include "engine/core/disk_cache.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include <unistd.h>

using namespace engine;

namespace {

struct TempCache {
    std::filesystem::path dir;
    std::string saved;
    bool had = false;
    TempCache() {
        dir = std::filesystem::temp_directory_path() / ("flipride_cache_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        if (const char* x = std::getenv("XDG_CACHE_HOME")) had = true, saved = x;
        setenv("XDG_CACHE_HOME", dir.c_str(), 1);
    }
    ~TempCache() {
        if (had)
            setenv("XDG_CACHE_HOME", saved.c_str(), 1);
        else
            unsetenv("XDG_CACHE_HOME");
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path file(const std::string& key) const { return dir / "flipride" / key; }
};

TEST(DiskCache, ReadsBackOnlyWhatTheSameStampWrote) {
    TempCache cache;
    const std::vector<char> body{'a', '\0', 'b'};
    std::vector<char> got;
    EXPECT_FALSE(DiskCache::read("k", "stamp 1\n", got)); // nothing there yet
    DiskCache::write("k", "stamp 1\n", body);
    ASSERT_TRUE(DiskCache::read("k", "stamp 1\n", got));
    EXPECT_EQ(got, body);
    EXPECT_FALSE(DiskCache::read("k", "stamp 2\n", got));     // made by other inputs
    std::ofstream(cache.file("k"), std::ios::trunc) << "sta"; // cut short
    EXPECT_FALSE(DiskCache::read("k", "stamp 1\n", got));
    for (const auto& e : std::filesystem::directory_iterator(cache.dir / "flipride"))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

TEST(DiskCache, ASoundFromTheCacheIsTheSynthesisedOne) {
    TempCache cache;
    SynthRecipe r;
    r.name = "cache_test_tone";
    r.length = 0.1;
    SynthLayer l;
    l.frequency = 660;
    r.layers = {l};
    SoundRecipes::add(r);
    AudioClips::clear();
    const AudioClipPtr made = AudioClips::get("cache_test_tone"); // synthesised, then stored
    AudioClips::clear();
    const AudioClipPtr read = AudioClips::get("cache_test_tone"); // read back
    ASSERT_TRUE(made && read);
    EXPECT_NE(made.get(), read.get());
    EXPECT_EQ(read->samples(), made->samples());
    EXPECT_EQ(read->channels(), made->channels());
    EXPECT_EQ(read->frequency(), made->frequency());
    EXPECT_EQ(read->samples(), synthesize(r)->samples());
}

} // namespace
