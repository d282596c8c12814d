/*
 * Writes a target's own seed files to the directory named in an environment variable and then ends
 * the process, and switches off the log's echo to stderr.
 */
#include "fuzz/fuzz_seeds.h"

#include "engine/core/log.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fuzz {

void writeSeedsIfAsked(const std::function<Seeds()>& make) {
    const char* dir = std::getenv("FLIP_FUZZ_WRITE_SEEDS");
    // Unset and empty both return before make() is called, so fuzzing goes on.
    if (!dir || !*dir) return;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    int written = 0;
    for (const auto& [name, bytes] : make()) {
        std::ofstream f(std::filesystem::path(dir) / name, std::ios::binary | std::ios::trunc);
        f.write(bytes.data(), std::streamsize(bytes.size()));
        written += f ? 1 : 0;
    }
    std::printf("wrote %d seeds to %s\n", written, dir);
    // The status is 1 when no seed was counted as written.
    std::exit(written > 0 ? 0 : 1);
}

void quietLog() {
    engine::Log::setEchoToStderr(false);
}

} // namespace fuzz
