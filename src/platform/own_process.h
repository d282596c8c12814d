#pragma once
// Runs a second copy of this game's own binary and waits for it: work that must not share
// the running game's state (a ghost's re-simulated ride) happens there, with its own save
// folder. Arguments go as a vector (no shell).
#include <string>
#include <vector>

namespace platform {

// The exit code of `flipride ARGS`, its output written to `outputFile`; -1 with `error` when
// it could not start or did not exit normally.
int runOwnBinary(const std::vector<std::string>& args, const std::string& outputFile, std::string& error);

} // namespace platform
