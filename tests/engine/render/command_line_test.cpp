// The flipride binary: --screenshot writes a PNG at exit and windowed reports carry frame
// times; a headless run says that nothing was drawn.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// Returns an empty string when the variable is unset, since building a std::string from a null
// pointer is undefined. The tests take empty as the signal to skip.
std::string bin() {
    const char* b = std::getenv("FLIPRIDE_BIN");
    return b ? b : "";
}

// Clears what an earlier run left behind, because an old shot.png or report.json would falsify the
// checks on which files exist. Give each test its own name, or one would delete the other's
// output.
std::string dir(const std::string& name) {
    const std::string d = std::string(FLIP_TEST_BIN_DIR) + "/render_cli_" + name;
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d;
}

TEST(FlipRideRender, HeadlessScreenshotSaysNothingWasDrawn) {
    if (bin().empty()) GTEST_SKIP() << "FLIPRIDE_BIN is not set";
    const std::string d = dir("headless");
    // Both output streams go to out.txt, so the message is found whichever one it is printed to.
    const std::string cmd = bin() + " --headless --scene RenderDemo --frames 3 --save-dir " + d +
                            " --screenshot " + d + "/shot.png --report " + d + "/report.json > " + d +
                            "/out.txt 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_FALSE(std::filesystem::exists(d + "/shot.png"));
    std::ifstream log(d + "/out.txt");
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("nothing was drawn in a headless run"), std::string::npos) << text;
    auto report = nlohmann::json::parse(std::ifstream(d + "/report.json"));
    EXPECT_FALSE(report.contains("frameMsMedian")); // only windowed runs measure frames
}

TEST(FlipRideRender, WindowedRunWritesScreenshotAndFrameTimes) {
    if (bin().empty()) GTEST_SKIP() << "FLIPRIDE_BIN is not set";
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display for windowed tests";
    const std::string d = dir("window");
    // The leak checker's exit scan races Mesa's software rasteriser threads in a child
    // process; leaks of our own drawing code are checked in-process by the window tests.
    const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 " + bin() +
                            " --scene RenderDemo --frames 10 --window 400x300 --quality 1 --save-dir " + d +
                            " --screenshot " + d + "/shot.png --report " + d + "/report.json > " + d +
                            "/out.txt 2>&1";
    // A fatal assertion, because the checks after it read files that a failed run may not have
    // written.
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    ASSERT_TRUE(std::filesystem::exists(d + "/shot.png"));
    std::ifstream png(d + "/shot.png", std::ios::binary);
    char magic[8] = {};
    png.read(magic, 8);
    // A PNG file starts with a non-ASCII byte followed by the letters PNG, so the comparison
    // starts at the second byte.
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    auto report = nlohmann::json::parse(std::ifstream(d + "/report.json"));
    // Must hold before the figures are read, as get<double>() throws on a missing value.
    ASSERT_TRUE(report.contains("frameMsMedian")) << report.dump();
    EXPECT_GT(report["frameMsMedian"].get<double>(), 0.0);
    // The 99th percentile of a set of times cannot lie below its median, whatever the speed of the
    // machine.
    EXPECT_GE(report["frameMsP99"].get<double>(), report["frameMsMedian"].get<double>());
}

TEST(FlipRideRender, BadQualityIsRefusedWithAMessage) {
    if (bin().empty()) GTEST_SKIP() << "FLIPRIDE_BIN is not set";
    const std::string d = dir("bad");
    const std::string cmd =
        bin() + " --headless --quality 9 --frames 1 --save-dir " + d + " > " + d + "/out.txt 2>&1";
    // Level 9 must end in a failing exit status as well as a message; quietly clamping it to 5
    // would fail here.
    EXPECT_NE(std::system(cmd.c_str()), 0);
    std::ifstream log(d + "/out.txt");
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("--quality wants a level from 0 to 5"), std::string::npos) << text;
}

} // namespace
