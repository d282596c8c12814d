/*
 * Runs shell commands through popen and gathers exit code, output and report in a GameRun.
 * runHeadless wraps the arguments around a temporary save folder, runBinary puts the quoted binary
 * path in front, and runCommand does the running. With no binary set, runBinary returns the
 * defaults, code -1 and empty output, without starting a shell.
 */
#include "support/run_game.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace test {

std::string gameBinary() {
    const char* bin = std::getenv("FLIPRIDE_BIN");
    return bin ? bin : "";
}

GameRun runBinary(const std::string& args) {
    const std::string bin = gameBinary();
    if (bin.empty()) return {};
    return runCommand("'" + bin + "' " + args);
}

GameRun runCommand(const std::string& command) {
    GameRun r;
    const std::string cmd = command + " 2>&1";
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    std::size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        r.output.append(buf, n);
    const int status = ::pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

GameRun runHeadless(const std::string& args) {
    return runHeadless(args, {});
}

GameRun runHeadless(const std::string& args,
                    const std::function<void(const std::filesystem::path&)>& prepare) {
    // The process id separates test programs running at once, and the counter separates runs
    // within one.
    static std::atomic<int> runs{0};
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() /
                         ("flipride_run_" + std::to_string(::getpid()) + "_" + std::to_string(runs++));
    fs::remove_all(dir);
    fs::create_directories(dir);
    if (prepare) prepare(dir);
    const fs::path report = dir / "report.json";
    GameRun r =
        runBinary("--headless --save-dir '" + dir.string() + "' --report '" + report.string() + "' " + args);
    // Parsing doesn't throw: a malformed report becomes a discarded value, while a missing file
    // leaves the report null.
    if (std::ifstream in(report); in) r.report = nlohmann::json::parse(in, nullptr, false);
    std::error_code ec;
    fs::remove_all(dir, ec);
    return r;
}

std::string tail(const std::string& output, std::size_t chars) {
    return output.size() > chars ? output.substr(output.size() - chars) : output;
}

} // namespace test
