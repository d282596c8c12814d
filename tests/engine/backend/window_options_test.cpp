// The window size option (windowed and headless) and the window factory registration.
#include "engine/backend/internal/sdl_backend.h"
#include "engine/backend/window_factory.h"
#include "engine/backend/window_size.h"
#include "engine/core/launch.h"
#include "engine/core/user_settings.h"

#include <SDL.h>

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Follows a window size from text to an open window: parseWindowSize reads it, CommandLine refuses
// bad values, windowSize falls back to a default, and WindowFactory opens the result. Only the
// last test opens windows. It also uses UserSettings, which is static, so it works on a store in
// memory and starts a fresh one when done.
TEST(WindowOptions, SizeTextIsParsedStrictly) {
    // Well-formed text can still be refused: 10x10 has the right shape but is too small.
    const struct {
        const char* text;
        bool ok;
        int w, h;
    } cases[] = {{"1280x720", true, 1280, 720}, {"640x480", true, 640, 480}, {"1280X720", false, 0, 0},
                 {"1280x", false, 0, 0},        {"x720", false, 0, 0},       {"1280x720x3", false, 0, 0},
                 {"10x10", false, 0, 0},        {"-5x100", false, 0, 0},     {"", false, 0, 0}};
    for (const auto& c : cases) {
        int w = 0, h = 0;
        EXPECT_EQ(parseWindowSize(c.text, w, h), c.ok) << c.text;
        // The sizes are checked only on success, so callers should not rely on them after a
        // refusal.
        if (c.ok) {
            EXPECT_EQ(w, c.w);
            EXPECT_EQ(h, c.h);
        }
    }
}

TEST(WindowOptions, CommandLineKnowsWindowAndGles) {
    LaunchOptions o;
    std::string error;
    ASSERT_TRUE(CommandLine::parse({"--window", "800x600", "--gles"}, o, error)) << error;
    EXPECT_EQ(o.get("--window"), "800x600");
    EXPECT_TRUE(o.has("--gles"));
    LaunchOptions bad;
    EXPECT_FALSE(CommandLine::parse({"--window", "big"}, bad, error));
    EXPECT_NE(error.find("WIDTHxHEIGHT"), std::string::npos) << error;
    // Nothing in this test registers a factory, so that must already have happened.
    EXPECT_TRUE(WindowFactory::available());
}

TEST(WindowOptions, WindowSizeComesFromTheOptionOrTheDefault) {
    const struct {
        std::vector<std::string> args;
        glm::ivec2 size;
    } cases[] = {{{}, {1280, 720}},
                 {{"--headless"}, {1280, 720}},
                 {{"--headless", "--window", "800x600"}, {800, 600}},
                 {{"--window", "2520x1080"}, {2520, 1080}}};
    for (const auto& c : cases) {
        LaunchOptions o;
        std::string error;
        ASSERT_TRUE(CommandLine::parse(c.args, o, error)) << error;
        // The label guards against an empty list, where back() would be undefined.
        EXPECT_EQ(windowSize(o), c.size) << (c.args.empty() ? "" : c.args.back());
    }
}

// The game's window opens at the size and fullscreen state kept in the settings file, --window
// wins over it, and a size the player changed is written back when the window closes.
TEST(WindowOptions, TheGameWindowKeepsItsSizeAndFullscreenInTheSettings) {
    UserSettings::openInMemory();
    // The size must be stored before the window is created, since it is read at that point.
    UserSettings::set("window.width", 900);
    UserSettings::set("window.height", 600);
    std::string error;
    LaunchOptions plain;
    auto backend = WindowFactory::create(plain, error);
    if (!backend) GTEST_SKIP() << "no display for windowed tests: " << error;
    auto* sdl = static_cast<SdlBackend*>(backend.get());
    int w = 0, h = 0;
    SDL_GetWindowSize(sdl->window(), &w, &h);
    EXPECT_EQ(w, 900);
    EXPECT_EQ(h, 600);
    EXPECT_FALSE(sdl->fullscreen());
    SDL_SetWindowSize(sdl->window(), 1000, 700);
    // The size is written as the window closes, so the backend must go before the settings are
    // read. The sdl pointer is dead from here on.
    backend.reset();
    EXPECT_EQ(UserSettings::getInt("window.width", 0), 1000);
    EXPECT_EQ(UserSettings::getInt("window.height", 0), 700);

    // The settings now hold 1000x700, so a 640x480 window can only come from the option.
    LaunchOptions sized;
    ASSERT_TRUE(CommandLine::parse({"--window", "640x480"}, sized, error)) << error;
    backend = WindowFactory::create(sized, error);
    // A window has already opened in this test, so failing here is an error and no reason to skip.
    ASSERT_TRUE(backend) << error;
    SDL_GetWindowSize(static_cast<SdlBackend*>(backend.get())->window(), &w, &h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    static_cast<SdlBackend*>(backend.get())->setFullscreen(true);
    // Closing in fullscreen stores the flag but leaves the width at 1000, neither 640 nor the
    // screen's.
    backend.reset();
    EXPECT_TRUE(UserSettings::getBool("window.fullscreen", false));
    EXPECT_EQ(UserSettings::getInt("window.width", 0), 1000); // a fullscreen window says nothing of its size
    // Drops the stored fullscreen flag and sizes so that later tests do not start from them.
    UserSettings::openInMemory();
}

} // namespace
