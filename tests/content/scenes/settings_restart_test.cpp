// Settings that stick: the quality picked in the menu is in force after a restart and the
// dropdown shows it; a broken settings file gets one clear warning and the defaults.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct RunResult {
    int code = -1;
    std::string output;
};

RunResult flipride(const std::string& args) {
    RunResult r;
    const std::string cmd = std::string(std::getenv("FLIPRIDE_BIN")) + " " + args + " 2>&1";
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
        char buf[512];
        while (std::fgets(buf, sizeof buf, p))
            r.output += buf;
        const int status = ::pclose(p);
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return r;
}

class SettingsRestart : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("FLIPRIDE_BIN")) GTEST_SKIP() << "FLIPRIDE_BIN is not set";
        dir_ = fs::temp_directory_path() / ("flipride_settings_run_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    RunResult menu(const std::string& script) {
        return flipride("--headless --scene 1 --seconds 60 --save-dir '" + dir_.string() + "' --script '" +
                        FLIP_SOURCE_DIR "/tests/scenarios/" + script + "'");
    }
    fs::path dir_;
};

TEST_F(SettingsRestart, QualityChosenInTheMenuIsInForceAtTheNextStart) {
    const RunResult first = menu("settings_choose_quality.script");
    ASSERT_EQ(first.code, 0) << first.output;
    const RunResult second = menu("settings_quality_restored.script");
    EXPECT_EQ(second.code, 0) << second.output;
    // --quality is for one run only: it wins over the file and does not replace it.
    const RunResult once = flipride("--headless --frames 2 --quality 4 --save-dir '" + dir_.string() + "'");
    EXPECT_EQ(once.code, 0) << once.output;
    std::ifstream in(dir_ / "settings.json");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find("\"quality\": 1"), std::string::npos) << text;
}

TEST_F(SettingsRestart, ABrokenOrWrongSettingsFileStartsWithTheDefaults) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"{\"graphics\": ", "is not a JSON object; using the defaults (the file was kept as"},
        {"{\"graphics\": {\"quality\": 42}}", "\"graphics.quality\" is 42, not a quality level from 0 to 5"},
        {"{\"graphics\": {\"quality\": \"Low\"}}", "should be a whole number; using the default"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::ofstream(dir_ / "settings.json") << c.text;
        const RunResult r = flipride("--headless --frames 2 --save-dir '" + dir_.string() + "'");
        EXPECT_EQ(r.code, 0) << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
        fs::remove(dir_ / "settings.json.broken");
    }
}

} // namespace
