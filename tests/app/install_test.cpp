// `cmake --install` into a temporary prefix gives a game that runs from any folder with the
// source tree out of reach, finds its data beside its binary, and carries its desktop entry
// and icon in their XDG places.
#include "support/run_game.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string quoted(const fs::path& p) {
    return "'" + p.string() + "'";
}

std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class Installed : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        root_ = fs::temp_directory_path() / ("flipride-install-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "elsewhere");
        install_ = test::runCommand(std::string(FLIP_CMAKE) + " --install " + quoted(FLIP_TEST_BIN_DIR) +
                                    " --prefix " + quoted(root_ / "prefix"));
        // Hiding the source tree needs a private mount namespace; where one cannot be made the
        // runs still show which data folder they used.
        hidden_ = test::runCommand("unshare --user --map-root-user --mount true").code == 0;
    }
    static void TearDownTestSuite() { fs::remove_all(root_); }

    // Runs the installed game from another folder, with the source tree covered when possible.
    static test::GameRun game(const std::string& args, const std::string& env = "") {
        const std::string run = "cd " + quoted(root_ / "elsewhere") + " && " + env + " " +
                                quoted(root_ / "prefix" / "bin" / "flipride") + " " + args;
        if (!hidden_) return test::runCommand(run);
        const std::string inner = "mount -t tmpfs none " + quoted(FLIP_SOURCE_DIR) + " && " + run;
        return test::runCommand("unshare --user --map-root-user --mount sh -c \"" + inner + "\"");
    }

    static inline fs::path root_;
    static inline test::GameRun install_;
    static inline bool hidden_ = false;
};

TEST_F(Installed, TheGameRunsFromAnotherFolderWithItsDataBesideItsBinary) {
    ASSERT_EQ(install_.code, 0) << install_.output;
    const fs::path data = root_ / "prefix" / "share" / "flipride";
    EXPECT_TRUE(fs::is_regular_file(data / "input" / "bindings.json"));
    EXPECT_TRUE(fs::is_regular_file(data / "levels" / "0" / "01.json"));
    std::ofstream(root_ / "elsewhere" / "ride.script")
        << "wait 3\nexpect scene Level\nexpect log \"Level_Started Mode=0 Level=1\"\nquit\n";
    const test::GameRun ride =
        game("--headless --level 0:1 --bike Moto1 --autopilot --seconds 30 --log-level info --save-dir " +
             quoted(root_ / "save") + " --script ride.script");
    EXPECT_EQ(ride.code, 0) << ride.output;
    EXPECT_NE(ride.output.find("Game data from " + data.string()), std::string::npos) << ride.output;
    EXPECT_EQ(ride.output.find("[error]"), std::string::npos) << ride.output;
    const test::GameRun check = game("check-levels --files-only");
    EXPECT_EQ(check.code, 0) << check.output;
    if (!hidden_) std::printf("note: no mount namespace here, so the source tree was not hidden\n");
}

TEST_F(Installed, AMissingDataFolderIsOneErrorNamingWhereItLooked) {
    ASSERT_EQ(install_.code, 0) << install_.output;
    const test::GameRun wrongEnv = game("--headless --frames 1", "FLIPRIDE_DATA_DIR=/nonexistent/flipride");
    EXPECT_EQ(wrongEnv.code, 2);
    EXPECT_EQ(wrongEnv.output,
              "flipride: FLIPRIDE_DATA_DIR is /nonexistent/flipride, which does not hold the "
              "game's data (levels/ and input/bindings.json)\n");
    // The data of the install taken away: with the source tree hidden nothing is left.
    if (!hidden_) GTEST_SKIP() << "no mount namespace to hide the source tree";
    const fs::path data = root_ / "prefix" / "share" / "flipride";
    fs::rename(data, root_ / "prefix" / "share" / "moved");
    const test::GameRun none = game("--headless --frames 1");
    fs::rename(root_ / "prefix" / "share" / "moved", data);
    EXPECT_EQ(none.code, 2);
    EXPECT_EQ(none.output,
              "flipride: cannot find the game's data (levels/ and input/bindings.json); looked in " +
                  data.string() + ", " + FLIP_SOURCE_DIR +
                  "/content; set FLIPRIDE_DATA_DIR to the folder that holds them\n");
}

TEST_F(Installed, TheDesktopEntryAndTheIconAreInTheirXdgPlaces) {
    ASSERT_EQ(install_.code, 0) << install_.output;
    const fs::path share = root_ / "prefix" / "share";
    const std::string desktop = read(share / "applications" / "flipride.desktop");
    EXPECT_EQ(desktop.rfind("[Desktop Entry]\n", 0), 0u) << desktop;
    for (const char* line :
         {"\nType=Application\n", "\nName=FlipRide\n", "\nExec=flipride\n", "\nIcon=flipride\n"})
        EXPECT_NE(desktop.find(line), std::string::npos) << line;
    const std::string png = read(share / "icons" / "hicolor" / "256x256" / "apps" / "flipride.png");
    ASSERT_GE(png.size(), 24u);
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    // IHDR: width and height, big-endian, right after the signature and chunk header.
    auto be32 = [&](std::size_t at) {
        return (unsigned(png[at] & 0xff) << 24) | (unsigned(png[at + 1] & 0xff) << 16) |
               (unsigned(png[at + 2] & 0xff) << 8) | unsigned(png[at + 3] & 0xff);
    };
    EXPECT_EQ(be32(16), 256u);
    EXPECT_EQ(be32(20), 256u);
    const std::string svg = read(share / "icons" / "hicolor" / "scalable" / "apps" / "flipride.svg");
    EXPECT_EQ(svg.rfind("<svg ", 0), 0u);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
}

} // namespace
