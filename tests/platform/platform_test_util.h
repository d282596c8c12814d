#pragma once
// Helpers for the platform tests: scratch folders, files, running the flipride binary, and a
// private mount namespace for the full-disk and read-only cases.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace testutil {

// A fresh folder under the system temp folder, removed at the end of the test.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

void writeFile(const std::string& path, const std::string& bytes);
std::string readFile(const std::string& path);

struct RunResult {
    int exitCode = -1;
    std::string out, err;
};
// The flipride binary CTest points at (FLIPRIDE_BIN), or "" when the test runs without it.
std::string flipride();
// Runs flipride with the arguments and waits; output is captured.
RunResult run(const std::vector<std::string>& args);
// Starts flipride without waiting; its output goes to /dev/null.
pid_t start(const std::vector<std::string>& args);

// Moves this process into its own mount namespace (once), so tmpfs mounts stay private and
// vanish with it. False with `why` where mounting is not permitted.
bool privateMounts(std::string& why);
bool mountTmpfs(const std::string& dir, const std::string& size, std::string& why);
bool remount(const std::string& dir, bool readOnly, std::string& why);
void unmount(const std::string& dir);

} // namespace testutil
