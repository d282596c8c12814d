// `flipride replay verify FILE`: re-simulate a recorded ride headless and compare every
// state hash (exit 0 and one line with the level, bike and finish time; 1 when the ride went
// differently or the file is damaged, truncated, foreign or newer; 2 for wrong usage).
// `flipride replay info FILE`: the file's header and outcome as JSON.
#include "engine/core/data_folder.h"
#include "engine/core/json.h"
#include "engine/core/launch.h"
#include "game/replay/ride_check.h"

#include <cstdio>
#include <filesystem>

using namespace engine;

namespace replay {
namespace {

// Shared by the registration and usage(), so both show the same text.
constexpr const char* kUsage = "replay verify FILE | replay info FILE";

// Returns the exit code as well, so that run() can report wrong usage and leave in one statement;
// failed() does the same with 1.
int usage(const std::string& why) {
    std::fprintf(stderr, "flipride replay: %s; usage: flipride %s\n", why.c_str(), kUsage);
    return 2;
}

int failed(const std::string& file, const std::string& why) {
    std::fprintf(stderr, "flipride replay: %s: %s\n", file.c_str(), why.c_str());
    return 1;
}

// Gives only the number of state hashes, not their values. The size comes from the caller, because
// the decoded replay does not hold it.
Json headerJson(const Replay& r, std::uintmax_t size) {
    const Header& h = r.header;
    char hash[24];
    // The hash goes out as text of 16 hex digits: many JSON readers keep numbers as doubles, which
    // cannot hold every 64-bit value exactly.
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(h.levelHash));
    Json j;
    j["formatVersion"] = h.formatVersion;
    j["gameVersion"] = h.gameVersion;
    j["physics"] = {{"fixedDeltaTime", h.fixedDeltaTime},
                    {"internalStep", h.internalStep},
                    {"solverIterations", h.solverIterations},
                    {"ticksPerSecond", h.ticksPerSecond}};
    j["scene"] = h.scene;
    j["mode"] = h.mode;
    j["level"] = h.level;
    j["levelHash"] = hash;
    j["bike"] = h.bike;
    j["bikeSlot"] = h.bikeSlot;
    j["tuning"] = {
        {"speed", h.speed}, {"acceleration", h.acceleration}, {"airSpin", h.airSpin}, {"wheelie", h.wheelie}};
    j["seed"] = h.seed;
    j["start"] = {{"time", h.startTime}, {"realTime", h.startRealTime}, {"fixedTime", h.startFixedTime}};
    j["outcome"] = {{"kind", kindName(r.outcome.kind)},
                    {"seconds", r.outcome.seconds},
                    {"frames", r.outcome.frames},
                    {"checkpointSeconds", r.outcome.checkpointSeconds}};
    j["stateHashes"] = r.hashes.size();
    j["bytes"] = size;
    return j;
}

// Arguments are checked before the file is touched, so wrong usage gives 2 even when the file is
// missing too. Results go to stdout and complaints to stderr, which keeps the JSON of info clean
// for a pipe.
int run(const std::vector<std::string>& args, const LaunchOptions&) {
    if (args.empty()) return usage("needs verify or info");
    const std::string& cmd = args[0];
    if (cmd != "verify" && cmd != "info") return usage("unknown command '" + cmd + "'");
    if (args.size() != 2) return usage(cmd + " needs one FILE");
    const std::string& file = args[1];
    LoadResult loaded = load(file);
    // load() has already put the path in front of its message, so failed() would name the file
    // twice.
    if (!loaded.replay) {
        std::fprintf(stderr, "flipride replay: %s\n", loaded.error.c_str());
        return 1;
    }
    if (cmd == "info") {
        std::error_code ec;
        const std::uintmax_t size = std::filesystem::file_size(file, ec);
        // A size that cannot be read shows as 0 bytes; the rest of the header is still printed.
        std::printf("%s\n", headerJson(*loaded.replay, ec ? 0 : size).dump(2).c_str());
        return 0;
    }
    std::string error;
    // Only verify gets here: info needs nothing but the replay file and also works where the data
    // folder cannot be found.
    if (!DataFolder::find(error)) return failed(file, error);
    const Verdict v = verifyRide(*loaded.replay);
    if (!v.same) return failed(file, v.line);
    std::printf("%s\n", v.line.c_str());
    return 0;
}

SubcommandRegistration g_replay{{"replay", kUsage, run}};

} // namespace
} // namespace replay
