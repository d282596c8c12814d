/*
 * Keeps the last ended ride in memory and plays it back in a second process of the game's own
 * binary. The startup step hooks into the recorder, whose callback fills g_last; watchLastRide
 * writes that ride to a file and gives play the arguments for the second run. Windowed runs do
 * this on a thread of their own, headless ones in the calling thread.
 */
#include "game/replay/watch_replay.h"

#include "engine/backend/backend.h"
#include "engine/core/engine.h"
#include "engine/core/launch.h"
#include "engine/core/log.h"
#include "game/replay/replay_file.h"
#include "game/replay/ride_recorder.h"
#include "platform/own_process.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>

using namespace engine;

namespace watchreplay {

namespace {

std::optional<replay::Replay> g_last;
std::string g_saveDir;
glm::ivec2 g_size{1280, 720};

void play(std::vector<std::string> args) {
    std::error_code ec;
    std::string folder = (std::filesystem::temp_directory_path(ec) / "flipride-watch-XXXXXX").string();
    // mkdtemp replaces the X's in place, so from here on folder holds the name of the directory it
    // made.
    if (!mkdtemp(folder.data())) {
        Log::error("Watch replay: cannot make a folder for the replay's run");
        return;
    }
    args.insert(args.end(), {"--save-dir", folder});
    std::string error;
    const int code = platform::runOwnBinary(args, folder + "/output.txt", error);
    if (code != 0)
        Log::warning("Watch replay: the replay did not play to its end (" +
                     (error.empty() ? "exit " + std::to_string(code) : error) + ")");
    // Comes after the run has ended, because the run's save folder and its output.txt are both in
    // here.
    std::filesystem::remove_all(folder, ec);
}

} // namespace

bool available() {
    return g_last.has_value();
}

void watchLastRide() {
    if (!g_last) {
        Log::warning("Watch replay: no ride of this run has ended yet");
        return;
    }
    const std::filesystem::path file = std::filesystem::path(g_saveDir) / "replays" / "last-ride.rpl";
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::string error;
    if (!replay::save(file, *g_last, error)) {
        Log::error("Watch replay: " + error);
        return;
    }
    Log::info("Watch replay: playing " + file.string());
    if (Engine::current().backend().headless()) {
        play({"--headless", "--replay", file.string()});
        return;
    }
    const std::string size = std::to_string(g_size.x) + "x" + std::to_string(g_size.y);
    // The thread outlives this call, so it holds its own copies of the path and the size.
    std::thread([file, size] { play({"--replay", file.string(), "--window", size}); }).detach();
}

namespace {

// After the rides step (55), which adds the recorder.
const StartupRegistration g_step{{"watch replay", 57, [](Engine& engine, const LaunchOptions& o) {
                                      g_saveDir = o.saveDir;
                                      // Read once at startup: the replay window opens at this size
                                      // even if this window has been resized since.
                                      g_size = engine.backend().drawableSize();
                                      // Without a recorder g_last stays empty and available()
                                      // keeps returning false.
                                      if (auto* recorder = engine.subsystem<replay::RideRecorder>()) {
                                          // A handler that was already set is kept and called
                                          // after g_last is filled, so it can already watch the
                                          // ride it is told about.
                                          auto earlier = std::move(recorder->onRideEnded);
                                          recorder->onRideEnded = [earlier](const replay::Replay& r) {
                                              g_last = r;
                                              if (earlier) earlier(r);
                                          };
                                      }
                                      return true;
                                  }}};

} // namespace

} // namespace watchreplay
