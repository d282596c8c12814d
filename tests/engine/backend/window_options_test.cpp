// The window size option (windowed and headless) and the window factory registration.
#include "engine/backend/window_factory.h"
#include "engine/backend/window_size.h"
#include "engine/core/launch.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(WindowOptions, SizeTextIsParsedStrictly) {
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
    EXPECT_TRUE(static_cast<bool>(WindowFactory::create));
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
        EXPECT_EQ(windowSize(o), c.size) << (c.args.empty() ? "" : c.args.back());
    }
}

} // namespace
