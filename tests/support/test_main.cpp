// The main of every test program. Tests never touch the player's own cache folder: the
// synthesised sounds and baked font atlas they make go to a cache inside the build folder,
// shared by the whole suite (and the game binaries it runs) so it stays warm between tests.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

int main(int argc, char** argv) {
    const std::filesystem::path cache = std::filesystem::path(FLIP_TEST_BIN_DIR) / "test-cache";
    std::error_code ec;
    std::filesystem::create_directories(cache, ec);
    ::setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
