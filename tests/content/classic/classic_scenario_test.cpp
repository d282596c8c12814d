// The classic screens through the real binary: each scenario script starts from a fresh save
// in its own folder.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct RunResult {
    int code = -1;
    std::string output;
};

RunResult flipride(const std::string& scene, const std::string& script) {
    RunResult r;
    const char* bin = std::getenv("FLIPRIDE_BIN");
    if (!bin) return r;
    const auto dir = std::filesystem::temp_directory_path() /
                     ("flipride_classic_" + std::to_string(::getpid()) + "_" + scene);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string cmd = std::string(bin) + " --headless --scene " + scene + " --script '" + script +
                            "' --save-dir '" + dir.string() + "' --seconds 120 2>&1";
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

struct Scenario {
    const char* script;
    const char* scene;
};

void PrintTo(const Scenario& s, std::ostream* os) {
    *os << s.script;
}

class ClassicScenario : public ::testing::TestWithParam<Scenario> {};

TEST_P(ClassicScenario, RunsToTheEnd) {
    if (!std::getenv("FLIPRIDE_BIN")) GTEST_SKIP() << "FLIPRIDE_BIN is not set";
    const RunResult r =
        flipride(GetParam().scene, std::string(FLIP_SOURCE_DIR "/tests/scenarios/") + GetParam().script);
    EXPECT_EQ(r.code, 0) << r.output;
}

INSTANTIATE_TEST_SUITE_P(Scripts, ClassicScenario,
                         ::testing::Values(Scenario{"classic_fresh.script", "ClassicMenu"},
                                           Scenario{"classic_purchases.script", "ClassicMenu"},
                                           Scenario{"classic_dealer.script", "ClassicMenu"},
                                           Scenario{"classic_entry.script", "MainMenu"}),
                         [](const ::testing::TestParamInfo<Scenario>& p) {
                             const std::string n = p.param.script;
                             return n.substr(0, n.find('.'));
                         });

} // namespace
