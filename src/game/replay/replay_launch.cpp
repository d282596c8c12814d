// --record FILE and --replay FILE, and the recorder every game run carries: each level and
// free ride records, its best finish per level and bike goes to the save folder's replays/.
#include "engine/backend/backend.h"
#include "engine/core/json.h"
#include "engine/core/launch.h"
#include "engine/core/log.h"
#include "engine/core/report.h"
#include "game/replay/best_rides.h"
#include "game/replay/ride_player.h"
#include "game/replay/ride_recorder.h"

#include <cstdio>

using namespace engine;

namespace replay {
namespace {

// Empty text stands for a good value here, and the two option checks below pass that on: a file
// name gives "", an empty value gives "--record wants a file name".
std::string notEmpty(const std::string& v) {
    return v.empty() ? "wants a file name" : "";
}

const OptionRegistration g_record{
    {"--record", "FILE", "write each ride of this run to FILE when it ends (headless: the run ends with it)",
     [](const std::string& v) { return notEmpty(v).empty() ? "" : "--record " + notEmpty(v); }}};
const OptionRegistration g_replay{
    {"--replay", "FILE", "play a recorded ride back in its level, with its bike and tuning",
     [](const std::string& v) { return notEmpty(v).empty() ? "" : "--replay " + notEmpty(v); }}};

// Gives the reason on stderr and returns false, so a failed check in startReplay can report and
// leave in one statement.
bool refuse(const std::string& why) {
    std::fprintf(stderr, "flipride: %s\n", why.c_str());
    return false;
}

bool startReplay(Engine& engine, const LaunchOptions& o) {
    // These checks come before startPlayback, which resets the run, swaps in an in-memory save and
    // builds a scene. A refused command line therefore leaves all of that untouched.
    for (const char* other : {"--record", "--level", "--bike", "--autopilot"})
        if (o.has(other))
            return refuse(std::string("--replay plays a recorded ride as it was; it takes no ") + other);
    if (!o.scene.empty()) return refuse("--replay plays the ride's own scene; it takes no --scene");
    const std::string file = o.get("--replay");
    LoadResult loaded = load(file);
    if (!loaded.replay) return refuse("--replay " + loaded.error);
    std::string error;
    // The engine owns the player once it has been added as a subsystem; the pointer kept here is
    // borrowed.
    RidePlayer* player = startPlayback(engine, *loaded.replay, error);
    if (!player) return refuse("--replay " + file + ": " + error);
    const bool headless = engine.backend().headless();
    // Runs from the player's last frameEnd. A headless run exits with 1 if a state hash differed
    // and 0 if not, so a script can read the result from the exit code.
    player->onDone = [&engine, headless](RidePlayer& p) {
        if (p.firstDifference())
            Log::warning("The ride went differently from its recording from physics step " +
                         std::to_string(*p.firstDifference()) + " on");
        // A window stays on the ride's last moment (its result panel); a headless run is over.
        if (headless) engine.requestQuit(p.firstDifference() ? 1 : 0);
    };
    // The provider holds the bare player pointer and reads it when the report is built, so that
    // must happen while the engine still holds its subsystems.
    Report::addProvider([player, file](engine::Json& r) {
        engine::Json j;
        j["file"] = file;
        j["frames"] = player->replay().frames.size();
        j["framesPlayed"] = player->framesPlayed();
        j["hashesChecked"] = player->hashesChecked();
        // JSON null means no difference was found, which keeps it apart from a step number.
        j["firstDifference"] =
            player->firstDifference() ? engine::Json(*player->firstDifference()) : engine::Json(nullptr);
        r["replay"] = j;
    });
    Log::info("Playing back " + file);
    return true;
}

// Before the level choice (60), which would build the scene the recorder must see built.
const StartupRegistration g_step{{"rides", 55, [](Engine& engine, const LaunchOptions& o) {
                                      // Returning here skips the recorder below, so a played-back
                                      // ride is neither written to a file nor offered as a best
                                      // ride.
                                      if (o.has("--replay")) return startReplay(engine, o);
                                      BestRides::setFolder(std::filesystem::path(o.saveDir) / "replays");
                                      RideRecorder::Options r;
                                      r.recordPath = o.get("--record");
                                      r.bestFolder = BestRides::folder().string();
                                      r.seed = o.seed.value_or(0);
                                      // Both conditions are needed: a windowed run goes on to
                                      // further rides after saving one, and a headless run without
                                      // --record is not ended by the recorder.
                                      r.quitWhenDone = o.headless && o.has("--record");
                                      engine.addSubsystem(std::make_unique<RideRecorder>(engine, r));
                                      return true;
                                  }}};

} // namespace
} // namespace replay
