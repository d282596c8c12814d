#pragma once
// A file name in this test program's own temporary folder.
#include <filesystem>
#include <string>
#include <unistd.h>

namespace replaytest {

inline std::string scratchFile(const std::string& name) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("flipride-replay-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

} // namespace replaytest
