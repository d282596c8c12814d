#pragma once
// Runs the game binary the way a player or a script would, for tests that check a whole run.
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

namespace test {

struct GameRun {
    int code = -1;      // exit code; -1 when the binary could not run or was killed
    std::string output; // stdout and stderr together
    nlohmann::json report;
};

// The binary under test (FLIPRIDE_BIN); empty when it is not set.
std::string gameBinary();

// Runs the binary with exactly these (shell-quoted) arguments. The report stays empty.
GameRun runBinary(const std::string& args);

// Runs a shell command line (stdout and stderr together); the report stays empty.
GameRun runCommand(const std::string& command);

// Runs `--headless --save-dir DIR --report DIR/report.json ARGS` in a fresh save folder that
// is removed afterwards, and reads the report.
GameRun runHeadless(const std::string& args);
// The same, with `prepare` called on the fresh save folder before the run starts (a damaged
// save to start from, say).
GameRun runHeadless(const std::string& args,
                    const std::function<void(const std::filesystem::path&)>& prepare);

// The last `chars` characters of a long output, for failure messages.
std::string tail(const std::string& output, std::size_t chars = 3000);

} // namespace test

#define NEED_GAME_BINARY()                                                                                   \
    if (test::gameBinary().empty()) GTEST_SKIP() << "FLIPRIDE_BIN is not set"
