// The whole menu flow from a fresh save, through the real binary and its scenario script.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct MenuRun {
    int code = -1;
    std::string output;
};

MenuRun runMenu(const std::string& script) {
    MenuRun r;
    const char* bin = std::getenv("FLIPRIDE_BIN");
    if (!bin) return r;
    const auto dir = std::filesystem::temp_directory_path() / ("flipride_menu_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string cmd = std::string(bin) + " --headless --scene 1 --script '" + script + "' --save-dir '" +
                            dir.string() + "' 2>&1";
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

TEST(MenuScenario, FreshSaveClaimsUpgradesChoosesPlaysAndComesBackToTheGarage) {
    if (!std::getenv("FLIPRIDE_BIN")) GTEST_SKIP() << "FLIPRIDE_BIN is not set";
    const MenuRun r = runMenu(FLIP_SOURCE_DIR "/tests/scenarios/menu_fresh_save.script");
    EXPECT_EQ(r.code, 0) << r.output.substr(r.output.size() > 3000 ? r.output.size() - 3000 : 0);
}

} // namespace
