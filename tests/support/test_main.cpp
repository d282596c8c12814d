// The main of every test program. Tests never touch the player's own cache folder: the
// synthesised sounds and baked font atlas they make go to a cache inside the build folder,
// shared by the whole suite (and the game binaries it runs) so it stays warm between tests.
// Only the game's own variable is set: the GL driver and other libraries read
// XDG_CACHE_HOME too, and pointing theirs elsewhere changes how they start.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

int main(int argc, char** argv) {
    // scripts/run-tests sets the variable for the whole suite; a test program run by hand
    // sets it itself. A process that talks to the GL driver after changing its environment
    // can crash the leak checker's tracer at exit, so the suite's runs leave it alone.
    if (!std::getenv("FLIPRIDE_CACHE_DIR")) {
        const std::filesystem::path cache = std::filesystem::path(FLIP_TEST_BIN_DIR) / "test-cache";
        std::error_code ec;
        std::filesystem::create_directories(cache, ec);
        ::setenv("FLIPRIDE_CACHE_DIR", cache.c_str(), 1);
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
