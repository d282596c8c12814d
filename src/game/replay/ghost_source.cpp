/*
 * Picks the replay to race in a level, turns it into a pose track and adds a GhostRider that rides
 * it. The startup step stores the --ghost path and hooks spawnGhost to scene loads; spawnGhost
 * asks chosenReplay for a file and has makeTrack load or simulate it, directly when headless and
 * on another thread otherwise. makeTrack can therefore run on several threads at once, so its
 * cache is only touched under g_cacheLock. g_figures stays with spawnGhost and its callback, and
 * the report reads it.
 */
#include "game/replay/ghost_source.h"

#include "engine/backend/backend.h"
#include "engine/core/engine.h"
#include "engine/core/json.h"
#include "engine/core/launch.h"
#include "engine/core/log.h"
#include "engine/core/report.h"
#include "engine/core/user_settings.h"
#include "game/level/game_manager2.h"
#include "game/progress/save_keys.h"
#include "game/replay/best_rides.h"
#include "game/replay/ghost_rider.h"
#include "game/scenes/build_list.h"
#include "platform/own_process.h"
#include "platform/pref_store.h"

#include <cstdlib>
#include <fstream>
#include <future>
#include <map>
#include <mutex>
#include <sstream>

using namespace engine;

namespace ghost {

namespace {

std::string g_explicit; // --ghost FILE

struct Figures {
    bool any = false;
    std::string source, bike, error;
    std::size_t frames = 0;
};
Figures g_figures;

// Tracks already made in this run, by replay file and its size and time, so a restart does
// not re-simulate the same ride again.
std::mutex g_cacheLock;
// Entries are never dropped during the run: a replaced replay gets a new key and its old track
// stays. The tracks are const, so riders and threads can share them.
std::map<std::string, std::shared_ptr<const replay::PoseTrack>> g_cache;

// A file of 2048 bytes gives "path|2048|time". A missing file does not throw here, as the error
// codes are ignored; makeTrack reports it after the lookup.
std::string cacheKey(const std::filesystem::path& p) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(p, ec);
    const auto when = std::filesystem::last_write_time(p, ec).time_since_epoch().count();
    return p.string() + "|" + std::to_string(size) + "|" + std::to_string(when);
}

// Joins the non-blank lines with "; " for a one-line error. The limit is checked before each line,
// so the result can pass it: 390 characters and a line of 50 give 442. A log that cannot be opened
// gives an empty string.
std::string firstLines(const std::filesystem::path& p) {
    std::ifstream f(p);
    std::string line, out;
    while (out.size() < 400 && std::getline(f, line))
        if (!line.empty()) out += (out.empty() ? "" : "; ") + line;
    return out;
}

} // namespace

std::optional<std::filesystem::path> chosenReplay(int mode, int level, const std::string& bike) {
    // An explicit file wins over the ghost setting and over the mode, level and bike.
    if (!g_explicit.empty()) return std::filesystem::path(g_explicit);
    if (!UserSettings::getBool(kEnabledSetting, true) || replay::BestRides::folder().empty())
        return std::nullopt;
    const auto stored = replay::BestRides::pathFor(replay::BestRides::folder(), mode, level, bike);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(stored, ec)) return std::nullopt;
    return stored;
}

std::shared_ptr<const replay::PoseTrack> makeTrack(const std::filesystem::path& replayFile,
                                                   std::string& error) {
    // Taken before the ride is simulated: if the file is replaced meanwhile, the next call gets
    // another key and makes a new track.
    const std::string key = cacheKey(replayFile);
    {
        // Held for the lookup only, so a long simulation does not block other callers. Two calls
        // for the same new file may both simulate it, and the later one's track stays in the
        // cache.
        std::lock_guard<std::mutex> lock(g_cacheLock);
        if (auto it = g_cache.find(key); it != g_cache.end()) return it->second;
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(replayFile, ec)) {
        error = "no replay at " + replayFile.string();
        return nullptr;
    }
    // A pose track made earlier (--pose-track) needs no re-simulation.
    if (replay::PoseTrack::isTrackFile(replayFile)) {
        auto t = replay::PoseTrack::load(replayFile, error);
        if (!t) return nullptr;
        auto track = std::make_shared<const replay::PoseTrack>(std::move(*t));
        std::lock_guard<std::mutex> lock(g_cacheLock);
        g_cache[key] = track;
        return track;
    }
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "flipride-ghost-XXXXXX").string();
    // mkdtemp creates the folder and writes its unique name over the X's in pattern, so
    // simultaneous runs do not share files.
    if (!mkdtemp(pattern.data())) {
        error = "cannot make a folder for the ghost's ride in " +
                std::filesystem::temp_directory_path(ec).string();
        return nullptr;
    }
    const std::filesystem::path dir = pattern;
    // The track, the log and the child's save folder all lie in dir, so one remove_all clears
    // them.
    const std::filesystem::path out = dir / "track.bin", log = dir / "output.txt";
    const int code = platform::runOwnBinary({"--headless", "--save-dir", dir.string(), "--replay",
                                             std::filesystem::absolute(replayFile, ec).string(),
                                             "--pose-track", out.string(), "--log-level", "error"},
                                            log.string(), error);
    std::shared_ptr<const replay::PoseTrack> track;
    if (code != 0) {
        // Only a positive code is treated as the child's own exit, with its log as the reason:
        // exit 3 and an empty log give "its ride did not play (exit 3)". For a negative code,
        // error stays as runOwnBinary left it.
        if (code > 0) {
            const std::string said = firstLines(log);
            error = said.empty() ? "its ride did not play (exit " + std::to_string(code) + ")" : said;
        }
    } else if (auto t = replay::PoseTrack::load(out, error)) {
        if (t->frames() == 0)
            error = "its ride has no frames";
        else
            track = std::make_shared<const replay::PoseTrack>(std::move(*t));
    }
    // This has to come after the log and the track have been read. Failing to remove the folder
    // does not fail the call.
    std::filesystem::remove_all(dir, ec);
    // Failures are not cached, so the next restart tries the replay again.
    if (track) {
        std::lock_guard<std::mutex> lock(g_cacheLock);
        g_cache[key] = track;
    }
    return track;
}

namespace {

void spawnGhost(Scene& scene) {
    if (scene.buildIndex() != scenes::kLevel) return;
    using platform::PrefStore;
    const auto file = chosenReplay(PrefStore::getInt(SaveKeys::Mode), PrefStore::getInt(SaveKeys::Level),
                                   PrefStore::getString(SaveKeys::PlayerCar));
    if (!file) return;
    g_figures = Figures{};
    g_figures.any = true;
    g_figures.source = g_explicit.empty() ? "best ride" : "file";

    GameObject& root = createObject("Ghost");
    auto& rider = root.addComponent<GhostRider>();
    if (GameObject* label = findByPath("Canvas/GhostGap")) rider.gapLabel = label->getComponent<Text>();
    // Captures nothing and gets the rider as an argument, so it can be kept in onReady after this
    // function returns. On failure the rider stays in the scene without a track and draws nothing.
    const auto fill = [](GhostRider& r, const GhostRider::Made& made) {
        if (!made.track) {
            g_figures.error = made.error;
            Log::warning("Ghost: no ghost rides (" + made.error + ")");
            return;
        }
        g_figures.bike = made.track->bike;
        g_figures.frames = made.track->frames();
        r.track = made.track;
    };
    if (Engine::current().backend().headless()) {
        GhostRider::Made made;
        made.track = makeTrack(*file, made.error);
        fill(rider, made);
        return;
    }
    // A window keeps drawing while the ghost's ride is worked out; the ghost joins when ready.
    rider.pending = std::async(std::launch::async, [f = *file] {
                        // Works on its own copy of the path, as spawnGhost returns before this
                        // ends. Letting go of the last future of a std::async task waits for the
                        // task, so dropping the rider early waits for the simulation.
                        GhostRider::Made made;
                        made.track = makeTrack(f, made.error);
                        return made;
                    }).share();
    // The rider calls this from its late update, which keeps g_figures and the rider's track off
    // the worker thread.
    rider.onReady = fill;
}

const OptionRegistration g_option{
    {"--ghost", "FILE", "race the ride in this replay as a ghost (instead of the stored best ride)",
     [](const std::string& v) {
         std::error_code ec;
         // An empty string accepts the option; other text is the message for a bad path.
         return std::filesystem::is_regular_file(v, ec) ? std::string()
                                                        : "--ghost: there is no replay file at '" + v + "'";
     }}};

const StartupRegistration g_step{{"ghosts", 58, [](Engine& engine, const LaunchOptions& o) {
                                      // Stored before the hook is added, so spawnGhost sees the
                                      // path from its first call.
                                      g_explicit = o.get("--ghost");
                                      engine.onSceneLoaded(spawnGhost);
                                      return true;
                                  }}};

const int g_report = Report::addProvider([](Json& out) {
    if (!g_figures.any) return;
    // Read from the static, so the gaps are still there once the rider is gone. A ride without a
    // finish gap reports null.
    const GhostRider::Gaps& gaps = GhostRider::lastRide;
    Json j{{"source", g_figures.source},
           {"bike", g_figures.bike},
           {"frames", g_figures.frames},
           {"checkpointGaps", gaps.checkpoints}};
    j["finishGap"] = gaps.finish ? Json(*gaps.finish) : Json(nullptr);
    if (!g_figures.error.empty()) j["error"] = g_figures.error;
    out["ghost"] = j;
});

} // namespace

} // namespace ghost
