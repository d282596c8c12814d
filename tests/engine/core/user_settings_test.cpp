// The settings file: values survive a reopen, broken files are kept aside with one warning,
// wrong types fall back to the default, and a file that cannot be written loses nothing in
// memory.
#include "engine/core/log.h"
#include "engine/core/user_settings.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// UserSettings and Log are static and outlive a test, so each test starts with an empty folder and
// an empty log.
class UserSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        dir_ = fs::temp_directory_path() / ("flipride_settings_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        file_ = (dir_ / "settings.json").string();
        Log::clear();
    }
    void TearDown() override {
        // Settings are moved off the file before its folder is deleted.
        UserSettings::openInMemory();
        fs::remove_all(dir_);
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next open.
    void writeFile(const std::string& text) { std::ofstream(file_) << text; }
    // A file that cannot be opened reads as an empty string, so a test that cares must check that
    // the file exists first.
    static std::string read(const std::string& path) {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path dir_;
    std::string file_;
};

TEST_F(UserSettingsTest, ValuesSurviveAReopenUnderNestedKeys) {
    UserSettings::open(file_);
    EXPECT_FALSE(fs::exists(file_)); // a missing file is not an error and is not created by reading
    EXPECT_EQ(UserSettings::getInt("graphics.quality", 3), 3);
    UserSettings::set("graphics.quality", 1);
    UserSettings::set("window.width", 900);
    UserSettings::set("window.fullscreen", true);
    UserSettings::set("ghosts", "off");
    // No save call comes before this reopen: each set must already have reached the file.
    UserSettings::open(file_);
    EXPECT_EQ(UserSettings::getInt("graphics.quality", 3), 1);
    EXPECT_EQ(UserSettings::getInt("window.width", 0), 900);
    EXPECT_TRUE(UserSettings::getBool("window.fullscreen", false));
    EXPECT_EQ(UserSettings::getString("ghosts", ""), "off");
    // Each dot in a key is one level of nesting, so "window.width" is stored as width inside a
    // window object.
    EXPECT_EQ(UserSettings::all()["window"]["width"], 900);
    UserSettings::erase("window.width");
    // The erase must have been written too, and its neighbour in the same object must survive it.
    UserSettings::open(file_);
    EXPECT_FALSE(UserSettings::get("window.width"));
    EXPECT_TRUE(UserSettings::get("window.fullscreen"));
    EXPECT_FALSE(fs::exists(file_ + ".tmp"));
    EXPECT_EQ(Log::warningCount(), 0u);
}

TEST_F(UserSettingsTest, ABrokenFileIsKeptAsideAndEverySettingIsAtItsDefault) {
    // A cut-off object, bytes that are no JSON, an empty file, and valid JSON whose top level is
    // not an object all count as broken.
    const char* broken[] = {"{\"graphics\": {\"quality\": 1", "[1, 2]", "", "\"text\"", "\x01\x02 binary"};
    for (const char* text : broken) {
        SCOPED_TRACE(text);
        // Without this, the copy kept in the previous round could satisfy the checks of this one.
        fs::remove(file_ + ".broken");
        writeFile(text);
        Log::clear();
        UserSettings::open(file_);
        EXPECT_EQ(UserSettings::getInt("graphics.quality", 3), 3);
        EXPECT_EQ(Log::warningCount(), 1u);
        EXPECT_TRUE(Log::contains("is not a JSON object; using the defaults")) << Log::lines().back();
        // Must come before the read: for the empty text, a missing copy would compare as equal.
        ASSERT_TRUE(fs::exists(file_ + ".broken"));
        EXPECT_EQ(read(file_ + ".broken"), text);
        // The next choice starts a fresh file; the broken one stays as it was.
        UserSettings::set("graphics.quality", 2);
        UserSettings::open(file_);
        EXPECT_EQ(UserSettings::getInt("graphics.quality", 3), 2);
        EXPECT_EQ(read(file_ + ".broken"), text);
    }
}

TEST_F(UserSettingsTest, AValueOfTheWrongTypeReadsAsTheDefaultWithOneWarning) {
    writeFile(
        R"({"graphics": {"quality": "high"}, "window": {"width": 900.5, "fullscreen": 1}, "ghosts": 3})");
    UserSettings::open(file_);
    // The second pass reads the same wrong values again and must add no warning.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(UserSettings::getInt("graphics.quality", 3), 3);
        // 900.5 is refused as a whole number rather than cut to 900, yet the same key is a valid
        // answer for getNumber below.
        EXPECT_EQ(UserSettings::getInt("window.width", 1280), 1280);
        // The number 1 is not taken as true; the default comes back instead.
        EXPECT_FALSE(UserSettings::getBool("window.fullscreen", false));
        EXPECT_EQ(UserSettings::getString("ghosts", "on"), "on");
        EXPECT_DOUBLE_EQ(UserSettings::getNumber("window.width", 0.0), 900.5);
    }
    // Four reads have the wrong type, each warned about once: 4 and not 8 after two passes.
    // getNumber adds none.
    EXPECT_EQ(Log::warningCount(), 4u);
    EXPECT_TRUE(Log::contains("\"graphics.quality\" in " + file_ + " should be a whole number"));
    // A key under a value that is not an object is simply absent; setting it replaces the value.
    EXPECT_FALSE(UserSettings::get("ghosts.colour"));
    // "ghosts" held the number 3; it becomes an object so that it can hold the new key.
    UserSettings::set("ghosts.colour", "red");
    EXPECT_EQ(UserSettings::getString("ghosts.colour", ""), "red");
}

TEST_F(UserSettingsTest, AFileThatCannotBeWrittenKeepsTheValuesForThisRun) {
    writeFile("{}");
    // A path through a regular file fails for every user, while a read-only folder would not stop
    // root.
    const std::string blocked = file_ + "/settings.json"; // its "folder" is a file
    UserSettings::open(blocked);
    UserSettings::set("graphics.quality", 0);
    UserSettings::set("window.width", 800);
    EXPECT_EQ(UserSettings::getInt("graphics.quality", 3), 0);
    // Both sets fail to write, but only the first one warns.
    EXPECT_EQ(Log::warningCount(), 1u);
    EXPECT_TRUE(Log::contains("cannot write " + blocked));
    EXPECT_EQ(read(file_), "{}");
}

TEST_F(UserSettingsTest, TheFileFollowsTheSaveFolderElseTheConfigFolder) {
    EXPECT_EQ(UserSettings::defaultPath("/tmp/run"), "/tmp/run/settings.json");
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // Copied into a string because the pointer from getenv may become invalid once the variable is
    // changed below.
    const std::string keep = old ? old : "";
    ::setenv("XDG_CONFIG_HOME", "/home/rider/.cfg", 1);
    EXPECT_EQ(UserSettings::defaultPath(""), "/home/rider/.cfg/flipride/settings.json");
    ::unsetenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    // With no home folder in the environment there is no path to compare with, so the check is
    // left out.
    if (home && *home) {
        EXPECT_EQ(UserSettings::defaultPath(""), std::string(home) + "/.config/flipride/settings.json");
    }
    // If the variable was not set before, the unsetenv above has already restored that state.
    if (old) ::setenv("XDG_CONFIG_HOME", keep.c_str(), 1);
}

} // namespace
