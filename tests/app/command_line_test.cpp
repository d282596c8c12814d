// The flipride binary as a user meets it: wrong flags, scripts, reports.
#include "support/run_game.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Gives every test a scratch folder of its own for scripts, reports and the save. The tests start
// the real binary and judge it by exit code, output and the files it leaves.
class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        NEED_GAME_BINARY();
        // The process id and the test name keep tests that run at the same time in separate
        // processes out of each other's folders.
        dir = fs::temp_directory_path() / ("flipride-app-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids come round again, so a folder left by an aborted run may already bear this
        // name.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string file(const std::string& name, const std::string& text) {
        const fs::path p = dir / name;
        // The temporary stream closes at the end of the statement, so the text is in the file
        // before the binary starts.
        std::ofstream(p) << text;
        return p.string();
    }
    // The save folder is only named here, not created; the game makes it at startup. Naming it
    // also keeps test runs away from the user's own save.
    std::string common() const { return "--headless --save-dir " + (dir / "save").string(); }
    fs::path dir;
};

} // namespace

// Each case runs the binary once and wants exit code 2 together with a message that names the
// mistake. Code 1 is kept for scripts whose expectations fail, as the tests below show.
TEST_F(AppTest, WrongFlagsSayWhatIsWrongAndExit2) {
    struct Case {
        const char* args;
        const char* says;
    };
    const Case cases[] = {
        {"--bogus", "unknown option '--bogus'"},
        {"--frames", "--frames needs a value"},
        {"--frames ten", "--frames needs a whole number"},
        {"--frames -3", "--frames needs a whole number"},
        {"--dt 0", "--dt needs a number of seconds"},
        {"--seconds abc", "--seconds needs a number"},
        {"--seed x", "--seed needs a whole number"},
        {"--log-level loud", "--log-level needs debug, info, warning or error, not 'loud'"},
        {"--headless --scene NoSuchScene --frames 1", "not in the build list"},
        // A build index too big for a number names no scene; it never ends the program.
        {"--headless --scene 99999999999999999999 --frames 1", "not in the build list"},
        {"--headless --script /nonexistent/file.script", "cannot read the script"},
        {"nosuchcommand", "unknown command 'nosuchcommand'"},
    };
    for (const auto& c : cases) {
        // Adds the arguments to any failure message, since all cases fail on the same lines.
        SCOPED_TRACE(c.args);
        const std::string save = "--save-dir " + (dir / "save").string();
        // Options go after a command's name and before a dangling option.
        const test::GameRun r =
            test::runBinary(c.args[0] == '-' ? save + " " + c.args : std::string(c.args) + " " + save);
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    }
}

TEST_F(AppTest, HeadlessRunWritesTheReport) {
    const std::string report = (dir / "r.json").string();
    const test::GameRun r = test::runBinary(common() + " --frames 10 --report " + report);
    // Stops the test here, because after a failed run there may be no report to parse.
    ASSERT_EQ(r.code, 0) << r.output;
    std::ifstream in(report);
    const auto j = nlohmann::json::parse(in);
    EXPECT_EQ(j["frames"], 10);
    // A headless frame lasts 1/60 s by default, whatever the machine's speed, so ten frames give
    // 0.1667 s almost exactly.
    EXPECT_NEAR(j["realTime"].get<double>(), 10.0 / 60.0, 1e-9);
    EXPECT_TRUE(j.contains("scaledTime"));
    EXPECT_TRUE(j.contains("scene"));
    EXPECT_TRUE(j.contains("warnings"));
    EXPECT_TRUE(j.contains("errors"));
}

TEST_F(AppTest, ScriptExpectationFailureNamesItsLineAndExits1) {
    const std::string script =
        file("fail.script", "# a comment\nframes 2\n\nexpect log \"this never was logged\"\nquit\n");
    const test::GameRun r = test::runBinary(common() + " --seconds 5 --script " + script);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(
        r.output.find(script + ":4: expected a log line containing \"this never was logged\", found none"),
        std::string::npos)
        << r.output;
}

// A scene name that cannot be loaded is a failed step with exit code 1, unlike the same mistake in
// --scene, which is refused with code 2.
TEST_F(AppTest, ScriptLoadSceneWithABadNameFailsTheScriptNotTheProgram) {
    struct Case {
        const char* line;
        const char* says;
    };
    // The first number does not fit in 32 bits and must still be reported as a scene that is not
    // there. The empty name gets a message of its own.
    for (const Case c :
         {Case{"load scene 99999999999", ":1: expected scene \"99999999999\" in the build list"},
          Case{"load scene \"\"", ":1: expected a scene name or build index"}}) {
        SCOPED_TRACE(c.line);
        const std::string script = file("scene.script", std::string(c.line) + "\nquit\n");
        const test::GameRun r = test::runBinary(common() + " --seconds 5 --script " + script);
        EXPECT_EQ(r.code, 1) << r.output;
        EXPECT_NE(r.output.find(script + c.says), std::string::npos) << r.output;
    }
}

// Runs two scripts that differ only in their last line. The first shows that "expect inactive"
// needs the object to exist: a missing one fails. The second drops that line and must end with
// exit code 0, without a quit command.
TEST_F(AppTest, ScriptThatPassesEndsTheRunWithExit0) {
    const std::string script =
        file("ok.script", "wait 0.5\nkey tap R\nframes 3\nexpect inactive NoSuchThing\n");
    test::GameRun r = test::runBinary(common() + " --seconds 5 --script " + script);
    EXPECT_EQ(r.code, 1) << "a missing object is a failed expectation";
    EXPECT_NE(r.output.find(":4: expected an object at \"NoSuchThing\", found none"), std::string::npos)
        << r.output;
    const std::string good = file("good.script", "wait 0.5\nkey tap R\nframes 3\n");
    r = test::runBinary(common() + " --seconds 5 --script " + good);
    EXPECT_EQ(r.code, 0) << r.output;
}

TEST_F(AppTest, ScriptWithAnUnknownCommandIsRefusedBeforeTheRun) {
    const std::string script = file("bad.script", "wait 1\njump around\n");
    const test::GameRun r = test::runBinary(common() + " --script " + script);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.output.find(":2: unknown command 'jump'"), std::string::npos) << r.output;
}

// The terminal shows warnings and up unless told otherwise, the log file info and up, and a
// script's `expect log` sees every level whatever either shows.
TEST_F(AppTest, LogLevelsDecideWhatTheTerminalAndTheFileShow) {
    // The autopilot ride has to collect a coin within the eight seconds. The message is logged at
    // debug level, so the exit code 0 wanted in every case proves that the script sees it even
    // under --log-level error.
    const std::string script = file("coins.script", "wait 8\nexpect log \"CoinCollected\"\nquit\n");
    // Each row gives the flags and which levels must appear where. Two separate -v count the same
    // as -vv. Only debug output changes the file; --log-level error silences the terminal but
    // leaves info in the log.
    const struct {
        const char* flags;
        bool terminalWarning, terminalInfo, terminalDebug, fileDebug;
    } cases[] = {
        {"", true, false, false, false},
        {"-v", true, true, false, false},
        {"-vv", true, true, true, true},
        {"-v -v", true, true, true, true},
        {"--log-level debug", true, true, true, true},
        {"--log-level=info", true, true, false, false},
        {"--log-level error", false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        // Starts each case with an empty save folder, so the log read below holds nothing from the
        // case before.
        fs::remove_all(dir / "save");
        const test::GameRun r =
            test::runBinary(common() + " --level 0:1 --bike Moto1 --autopilot --seconds 20 --script " +
                            script + " " + c.flags);
        EXPECT_EQ(r.code, 0) << r.output;
        // Comparing with the expected flag checks both directions: a line that should be hidden
        // fails the test just as a missing one does.
        EXPECT_EQ(r.output.find("[warning] ") != std::string::npos, c.terminalWarning) << r.output;
        EXPECT_EQ(r.output.find("[info] Scene loaded: Level") != std::string::npos, c.terminalInfo)
            << r.output;
        EXPECT_EQ(r.output.find("[debug] CoinCollected") != std::string::npos, c.terminalDebug) << r.output;
        std::ifstream in(dir / "save" / "flipride.log");
        const std::string log((std::istreambuf_iterator<char>(in)), {});
        // Not taken from the table, because the file must have the info line under every set of
        // flags.
        EXPECT_NE(log.find("[info] Scene loaded: Level"), std::string::npos) << log;
        EXPECT_EQ(log.find("[debug] CoinCollected") != std::string::npos, c.fileDebug) << log;
    }
}

// A windowed start on a machine without a sound card: the sound libraries' complaints go to
// the log at debug level, so the terminal shows nothing but the game's own warnings.
TEST_F(AppTest, WindowedStartPrintsNothingButOurOwnWarnings) {
    const char* display = std::getenv("DISPLAY");
    // An empty DISPLAY counts as none, just like an unset one.
    if (!display || !*display) GTEST_SKIP() << "no display for windowed tests";
    const test::GameRun r =
        test::runBinary("--save-dir " + (dir / "save").string() + " --window 800x600 --seconds 3");
    ASSERT_EQ(r.code, 0) << r.output;
    std::istringstream lines(r.output);
    // rfind with position 0 only matches at the start, so every line must open with one of the two
    // prefixes. A single raw line from a library fails the test.
    for (std::string line; std::getline(lines, line);)
        EXPECT_TRUE(line.rfind("[warning] ", 0) == 0 || line.rfind("[error] ", 0) == 0) << line;
    // Runs again with debug output on the terminal, where redirected complaints could show up.
    // "ALSA lib " may appear nowhere, while "AL lib: " is ruled out only right after a line break,
    // so a log line that carries it behind a prefix is accepted.
    const test::GameRun verbose =
        test::runBinary("--save-dir " + (dir / "save").string() + " --window 800x600 --seconds 3 -vv");
    EXPECT_EQ(verbose.output.find("ALSA lib "), std::string::npos) << verbose.output;
    EXPECT_EQ(verbose.output.find("\nAL lib: "), std::string::npos) << verbose.output;
}
