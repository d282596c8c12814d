#pragma once
// Seeds that a target makes itself, for inputs the game ships only as code (sound recipes,
// a save): with FLIP_FUZZ_WRITE_SEEDS=DIR a target writes them into DIR and exits.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace fuzz {

using Seeds = std::vector<std::pair<std::string, std::string>>; // file name, bytes

// Call from LLVMFuzzerInitialize. Exits the process when seeds were asked for.
void writeSeedsIfAsked(const std::function<Seeds()>& make);
// Quietens the debug log: hostile input logs a warning per run, which would drown the fuzzer.
void quietLog();

} // namespace fuzz
