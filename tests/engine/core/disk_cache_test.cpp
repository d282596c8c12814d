// The disk cache hands back only what was stored under the same stamp, and a clip read back
// from it is the very clip synthesis makes.
#include "engine/audio/sound_bank.h"
#include "engine/core/disk_cache.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include <unistd.h>

using namespace engine;

namespace {

// Sets (or, given null, clears) an environment variable for one scope.
struct EnvVar {
    std::string name, saved;
    bool had = false;
    EnvVar(const char* n, const char* value) : name(n) {
        if (const char* x = std::getenv(n)) had = true, saved = x;
        if (value)
            setenv(n, value, 1);
        else
            unsetenv(n);
    }
    ~EnvVar() {
        if (had)
            setenv(name.c_str(), saved.c_str(), 1);
        else
            unsetenv(name.c_str());
    }
};

struct TempCache {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("flipride_cache_" + std::to_string(::getpid()));
    EnvVar own{"FLIPRIDE_CACHE_DIR", (dir / "flipride").c_str()};
    TempCache() { std::filesystem::remove_all(dir); }
    ~TempCache() { std::filesystem::remove_all(dir); }
    std::filesystem::path file(const std::string& key) const { return DiskCache::path(key); }
};

TEST(DiskCache, FolderIsTheGamesOwnVariableThenTheUsersCacheThenHome) {
    struct Case {
        const char *own, *xdg, *home, *want;
    } cases[] = {
        {"/tmp/own", "/x", "/h", "/tmp/own"}, {"", "/x", "/h", "/x/flipride"},
        {nullptr, "/x", "/h", "/x/flipride"}, {nullptr, "", "/h", "/h/.cache/flipride"},
        {nullptr, nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        EnvVar own{"FLIPRIDE_CACHE_DIR", c.own}, xdg{"XDG_CACHE_HOME", c.xdg}, home{"HOME", c.home};
        EXPECT_EQ(DiskCache::folder(), c.want) << (c.own ? c.own : "-") << " " << (c.xdg ? c.xdg : "-");
    }
}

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
    for (const auto& e : std::filesystem::directory_iterator(cache.file("k").parent_path()))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

// Another build's files stay while that build is in use, so starting two builds in turn never
// makes either bake again; a build unused for a week, and the old flat layout, are cleared.
TEST(DiskCache, KeepsOtherBuildsFilesUntilTheyAreAWeekOld) {
    namespace fs = std::filesystem;
    TempCache cache;
    const fs::path root = cache.dir / "flipride";
    fs::create_directories(root / "build-recent");
    fs::create_directories(root / "build-stale");
    fs::create_directories(root / "keep-me");
    std::ofstream(root / "build-recent" / "k") << "x";
    std::ofstream(root / "build-stale" / "k") << "x";
    std::ofstream(root / "font-0123.atlas") << "old layout";
    std::ofstream(root / "notes.txt") << "not ours";
    fs::last_write_time(root / "build-stale", fs::file_time_type::clock::now() - std::chrono::hours(24 * 8));
    fs::last_write_time(root / "keep-me", fs::file_time_type::clock::now() - std::chrono::hours(24 * 8));

    EXPECT_EQ(cache.file("k").parent_path().parent_path(), root);
    DiskCache::write("k", "stamp\n", {'b'});
    std::vector<char> got;
    ASSERT_TRUE(DiskCache::read("k", "stamp\n", got));
    EXPECT_TRUE(fs::exists(root / "build-recent" / "k"));
    EXPECT_FALSE(fs::exists(root / "build-stale"));
    EXPECT_FALSE(fs::exists(root / "font-0123.atlas"));
    EXPECT_TRUE(fs::exists(root / "notes.txt"));
    EXPECT_TRUE(fs::exists(root / "keep-me"));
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
