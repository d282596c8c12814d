// The whole first run through the real binary: consent, the welcome reward, a "Coin" video,
// a level ridden by the autopilot and its doubled claim, every coin checked by the script.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct RunResult {
    int code = -1;
    std::string output;
};

RunResult flipride(const std::string& args) {
    RunResult r;
    const auto dir =
        std::filesystem::temp_directory_path() / ("flipride_adsflow_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir); // a fresh save
    std::filesystem::create_directories(dir);
    const std::string cmd = std::string(std::getenv("FLIPRIDE_BIN")) + " --headless " + args +
                            " --save-dir '" + dir.string() + "' 2>&1";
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

TEST(AdsFlowScenario, ConsentWelcomeCoinVideoAndADoubledLevelClaim) {
    if (!std::getenv("FLIPRIDE_BIN")) GTEST_SKIP() << "FLIPRIDE_BIN is not set";
    const RunResult r =
        flipride("--autopilot --seed 1 --script '" FLIP_SOURCE_DIR "/tests/scenarios/ads_flow.script'");
    EXPECT_EQ(r.code, 0) << r.output.substr(r.output.size() > 4000 ? r.output.size() - 4000 : 0);
}

TEST(AdsFlowScenario, ConsentWithdrawnFromTheMenuIsAskedForAgain) {
    if (!std::getenv("FLIPRIDE_BIN")) GTEST_SKIP() << "FLIPRIDE_BIN is not set";
    const RunResult r = flipride("--script '" FLIP_SOURCE_DIR "/tests/scenarios/consent_withdraw.script'");
    EXPECT_EQ(r.code, 0) << r.output.substr(r.output.size() > 4000 ? r.output.size() - 4000 : 0);
}

} // namespace
