// The level files from 04 on are written by scripts/make-levels: the shipped ones are what
// the script writes today, and a hand edit to one of them (or a lost file) is caught.
#include "support/run_game.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const std::string kScript = FLIP_SOURCE_DIR "/scripts/make-levels";

test::GameRun check(const std::string& args) {
    return test::runCommand("python3 '" + kScript + "' --check " + args);
}

TEST(GeneratedLevels, TheShippedFilesAreWhatTheScriptWrites) {
    const test::GameRun r = check("");
    EXPECT_EQ(r.code, 0) << r.output;
}

TEST(GeneratedLevels, AHandEditOrALostFileIsNamed) {
    const fs::path dir = fs::temp_directory_path() / ("flipride_levels_" + std::to_string(::getpid()));
    const struct {
        const char* file;
        const char* change; // "" removes the file
        bool caught;
    } cases[] = {
        {"0/04.json", "edit", true},
        {"2/15.json", "", true},
        {"1/01.json", "edit", false}, // laid by hand: the script leaves it alone
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        fs::remove_all(dir);
        fs::copy(FLIP_SOURCE_DIR "/content/levels", dir, fs::copy_options::recursive);
        if (*c.change)
            std::ofstream(dir / c.file, std::ios::app) << "\n";
        else
            fs::remove(dir / c.file);
        const test::GameRun r = check("--folder '" + dir.string() + "'");
        EXPECT_EQ(r.code, c.caught ? 1 : 0) << r.output;
        EXPECT_EQ(r.output.find(c.file) != std::string::npos, c.caught) << r.output;
    }
    fs::remove_all(dir);
}

} // namespace
