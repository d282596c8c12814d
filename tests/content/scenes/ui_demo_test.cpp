// Runs the UI fixture scene through the real binary with its scenario script.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct RunResult {
    int code = -1;
    std::string output;
};

RunResult flipride(const std::string& script) {
    const char* bin = std::getenv("FLIPRIDE_BIN");
    RunResult r;
    if (!bin) return r;
    const auto dir =
        std::filesystem::temp_directory_path() / ("flipride_uidemo_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string cmd = std::string(bin) + " --headless --scene UiDemo --script '" + script +
                            "' --save-dir '" + dir.string() + "' 2>&1";
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
        char buf[512];
        while (std::fgets(buf, sizeof buf, p))
            r.output += buf;
        const int status = ::pclose(p);
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::filesystem::remove_all(dir);
    return r;
}

TEST(UiDemoScenario, ButtonClickedByPathChangesTheCoinText) {
    if (!std::getenv("FLIPRIDE_BIN")) GTEST_SKIP() << "FLIPRIDE_BIN is not set";
    const RunResult r = flipride(FLIP_SOURCE_DIR "/tests/scenarios/ui_demo.script");
    EXPECT_EQ(r.code, 0) << r.output;
}

TEST(UiDemoScenario, ClickOnADisabledButtonFailsWithAReason) {
    if (!std::getenv("FLIPRIDE_BIN")) GTEST_SKIP() << "FLIPRIDE_BIN is not set";
    const auto script = std::filesystem::temp_directory_path() / ("flipride_locked-" + std::to_string(::getpid()) + ".script");
    std::ofstream(script) << "until active Canvas/CoinText timeout 5\nclick Canvas/Controls/Locked\n";
    const RunResult r = flipride(script.string());
    std::filesystem::remove(script);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.output.find("expected \"Canvas/Controls/Locked\" to be interactable"), std::string::npos)
        << r.output;
}

} // namespace
