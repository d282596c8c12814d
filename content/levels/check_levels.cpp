/*
 * Checks the level files of each chosen mode and, if asked, rides the levels to see whether they
 * can be finished. checkLevels collects rows from checkFiles, then rideAll fills in those that
 * loaded without an error. Each such ride runs rideLevel in a forked child, which sends its result
 * back through a pipe as text, so encode and decode must agree on the fields and their order. The
 * levels folder is process-wide state: checkLevels points it at the folder under test before any
 * fork and sets the earlier path again afterwards.
 */
#include "content/levels/check_levels.h"

#include "content/levels/level_file.h"
#include "content/scenes/level_scene.h"
#include "engine/backend/backend.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "game/bike/autopilot.h"
#include "game/level/level_report.h"
#include "game/progress/save_keys.h"
#include "platform/analytics.h"
#include "platform/pref_store.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <sys/poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace engine;

namespace levels {
namespace {

// Simulated seconds per frame. rideLevel also uses it to turn the time limit into a frame count
// and the count back into seconds.
constexpr double kFrame = 1.0 / 60.0;

// Pads to two digits: 7 gives 07.json and 12 gives 12.json. loadMode expects the same form, so the
// two must change together.
std::string fileName(int level) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d.json", level);
    return buf;
}

// The level number of a file named like 07.json, or 0.
int numberOf(const std::string& name) {
    // sscanf reports 2 only if the text matches up to the letter after ".jso". Comparing with
    // fileName(n) then refuses other spellings: 7.json parses as 7 but is not 07.json, so it gives
    // 0.
    int n = 0;
    char tail = 0;
    if (std::sscanf(name.c_str(), "%d.jso%c", &n, &tail) != 2 || n < 1 || name != fileName(n)) return 0;
    return n;
}

// The rows of one mode after the file checks: loaded or with the reason why not.
std::vector<LevelCheck> checkFiles(const std::string& folder, int mode) {
    const int offered = levelsOfMode(mode);
    const std::filesystem::path dir = std::filesystem::path(folder) / std::to_string(mode);
    std::set<std::string> present;
    std::error_code ec;
    // A folder that cannot be opened sets ec and leaves the set empty. The offered levels then
    // count as missing, and the reason goes in front of them at the end.
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            present.insert(entry.path().filename().string());
    std::vector<LevelCheck> rows;
    bool earlierFailed = false;
    int last = offered;
    // Files numbered past the menu stretch the range so that they get a row too: with 12.json in
    // mode 0, which offers 10, last becomes 12.
    for (const std::string& name : present)
        last = std::max(last, numberOf(name));
    for (int n = 1; n <= last; ++n) {
        LevelCheck row;
        row.mode = mode;
        row.level = n;
        const std::string name = fileName(n);
        const std::string path = (dir / name).string();
        if (n > offered) {
            row.error = path + ": the menu offers " + std::to_string(offered) + " levels in this mode";
        } else if (!present.count(name)) {
            row.error = path + ": missing";
        } else {
            std::string error;
            auto level = loadLevelFile(path, error);
            if (!level) {
                row.error = error;
            } else {
                row.loaded = true;
                // The total comes from the file. encode does not send it, so decode leaves this
                // value in the row.
                for (const Piece& p : level->pieces)
                    if (p.kind == Piece::Kind::Coin) ++row.coinsTotal;
                // The level scene stops a mode at a gap in the numbering, so what follows is never built.
                if (earlierFailed) row.error = "not ridden: an earlier level of this mode is missing";
            }
        }
        // Updated after the row is decided, so a missing level affects only those after it. A
        // broken file does not count as a gap, because loadMode keeps its place and goes on.
        earlierFailed = earlierFailed || (n <= offered && !present.count(name));
        rows.push_back(row);
    }
    // These rows keep level 0, so checkLevels drops them when a single level was asked for.
    for (const std::string& name : present) {
        if (numberOf(name) == 0) {
            LevelCheck row;
            row.mode = mode;
            row.error = (dir / name).string() + ": not a level file name (01.json, 02.json, ...)";
            rows.push_back(row);
        }
    }
    if (ec) {
        LevelCheck row;
        row.mode = mode;
        row.error = dir.string() + ": cannot be listed (" + ec.message() + ")";
        rows.insert(rows.begin(), row);
    }
    return rows;
}

// The error goes last because it can hold spaces and decode takes the rest of the line for it.
std::string encode(const LevelCheck& r) {
    std::ostringstream s;
    // Seventeen significant digits carry a double through text unchanged.
    s.precision(17);
    s << r.finished << ' ' << r.time << ' ' << r.simulated << ' ' << r.coins << ' ' << r.flips << ' '
      << r.airTime << ' ' << r.error;
    return s.str();
}

void decode(const std::string& text, LevelCheck& r) {
    std::istringstream s(text);
    // A child that ended before writing leaves an empty text, so the first read fails and the row
    // counts as not finished.
    if (!(s >> r.finished >> r.time >> r.simulated >> r.coins >> r.flips >> r.airTime)) {
        r.finished = false;
        r.error = "the ride sent no result";
        return;
    }
    // A ride without an error leaves nothing to read here, and r.error keeps the empty value that
    // rideAll requires of the rows it picks.
    std::getline(s >> std::ws, r.error);
}

struct Child {
    pid_t pid = -1;
    int fd = -1;
    std::size_t row = 0;
};

// A folder of links to the levels up to `level` of one mode, the other modes empty: the
// level scene builds only those roots, so the ride runs as in the full game but every
// frame walks far fewer objects. Empty when it cannot be made (then the full folder rides).
std::string soloFolder(const std::string& from, int mode, int level) {
    namespace fs = std::filesystem;
    // The process id keeps rides that run at the same time apart. A folder left by an earlier
    // process with the same id is removed first.
    const fs::path dir = fs::temp_directory_path() / ("flipride_ride_" + std::to_string(::getpid()));
    std::error_code ec;
    fs::remove_all(dir, ec);
    for (int m = 0; m < 3; ++m)
        fs::create_directories(dir / std::to_string(m), ec);
    // loadMode stops at the first gap, so the levels below this one must be linked too. The
    // targets are absolute because a relative link would be resolved from the temporary folder.
    for (int n = 1; n <= level && !ec; ++n)
        fs::create_symlink(fs::absolute(fs::path(from) / std::to_string(mode) / fileName(n)),
                           dir / std::to_string(mode) / fileName(n), ec);
    if (ec) {
        fs::remove_all(dir, ec);
        return {};
    }
    return dir.string();
}

// Rides the loaded rows, `jobs` child processes at a time.
void rideAll(std::vector<LevelCheck>& rows, const CheckOptions& o, int jobs) {
    std::vector<std::size_t> todo;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].loaded && rows[i].error.empty() && (o.onlyLevel == 0 || rows[i].level == o.onlyLevel))
            todo.push_back(i);
    std::map<int, Child> running; // by read end
    std::size_t next = 0;
    // Each pass fills the free places, then waits for a ride: with 4 jobs and ten levels, four
    // start at once and the rest follow as places free up.
    while (next < todo.size() || !running.empty()) {
        while (next < todo.size() && int(running.size()) < jobs) {
            int fds[2];
            if (::pipe(fds) != 0) {
                // next moves on here too, or the loop would try the same row again and again.
                rows[todo[next++]].error = "cannot start the ride (no pipe)";
                continue;
            }
            // The child gets a copy of the stdio buffers, so output still waiting in them could be
            // printed twice.
            std::fflush(nullptr);
            const pid_t pid = ::fork();
            if (pid == 0) {
                ::close(fds[0]);
                // The child must not return to the loop: it rides one level, writes the result and
                // leaves through _exit.
                const LevelCheck& in = rows[todo[next]];
                const std::string only = soloFolder(levelsFolder(), in.mode, in.level);
                if (!only.empty()) setLevelsFolder(only);
                LevelCheck r = rideLevel(in.mode, in.level, o.bike, o.maxSeconds, o.stunts);
                if (!only.empty()) {
                    std::error_code ec;
                    std::filesystem::remove_all(only, ec);
                }
                const std::string text = encode(r);
                [[maybe_unused]] ssize_t w = ::write(fds[1], text.data(), text.size());
                ::close(fds[1]);
                // _exit does not flush stdio, so buffered output of the ride would be lost without
                // this.
                std::fflush(nullptr);
                ::_exit(0);
            }
            ::close(fds[1]);
            // The parent's write end is closed before the next fork. A later child that inherited
            // it would hold this pipe open, and the read below would wait for that child as well.
            if (pid < 0) {
                ::close(fds[0]);
                rows[todo[next++]].error = "cannot start the ride (fork failed)";
                continue;
            }
            running[fds[0]] = Child{pid, fds[0], todo[next++]};
        }
        // Reached when none of the remaining rows could be started; poll would have nothing to
        // wait for.
        if (running.empty()) break;
        // Sleep until a ride writes its result or ends (its pipe then reads to the end).
        std::vector<pollfd> watch;
        watch.reserve(running.size());
        for (const auto& [fd, child] : running)
            watch.push_back(pollfd{fd, POLLIN, 0});
        if (::poll(watch.data(), nfds_t(watch.size()), -1) < 0) {
            if (errno == EINTR) continue;
            watch.resize(1); // cannot poll: read the first ride's pipe until it ends
            watch[0].revents = POLLIN;
        }
        for (const pollfd& w : watch) {
            if (w.revents == 0) continue;
            const auto it = running.find(w.fd);
            if (it == running.end()) continue;
            Child c = it->second;
            running.erase(it);
            std::string text;
            char buf[512];
            // Readiness only means that the child has begun to write or has ended. Reading on to
            // the end of the pipe puts together a result that arrives in pieces.
            for (ssize_t n; (n = ::read(c.fd, buf, sizeof buf)) != 0;) {
                if (n < 0) {
                    if (errno == EINTR) continue;
                    break;
                }
                text.append(buf, std::size_t(n));
            }
            ::close(c.fd);
            int status = 0;
            while (::waitpid(c.pid, &status, 0) < 0 && errno == EINTR) {
            }
            LevelCheck& r = rows[c.row];
            if (WIFSIGNALED(status))
                r.error = "the ride crashed (signal " + std::to_string(WTERMSIG(status)) + ")";
            else
                decode(text, r);
        }
    }
}

} // namespace

// Modes 0, 1 and 2 give 10, 20 and 15, and any other number gives 15 too. checkFiles reports each
// level up to this count that has no file.
int levelsOfMode(int mode) {
    return mode == 0 ? 10 : mode == 1 ? 20 : 15;
}

// Changes process-wide state: it opens the preferences and analytics, writes the mode, level and
// bike, clears input, log and report, and closes both stores at the end. rideAll keeps this away
// from the parent by calling it in a child.
LevelCheck rideLevel(int mode, int level, const std::string& bike, double maxSeconds, bool stunts) {
    LevelCheck r;
    r.mode = mode;
    r.level = level;
    r.loaded = true;
    platform::PrefStore::openInMemory();
    platform::Analytics::openInMemory();
    platform::PrefStore::setInt(SaveKeys::Tutorial, 1);
    platform::PrefStore::setInt(SaveKeys::Mode, mode);
    platform::PrefStore::setInt(SaveKeys::Level, level);
    platform::PrefStore::setString(SaveKeys::PlayerCar, bike);
    Input::reset();
    Log::clear();
    LevelReport::reset();
    {
        // The inner block destroys the engine before the two stores are closed below.
        Engine engine(std::make_unique<HeadlessBackend>(kFrame));
        engine.addSubsystem(std::make_unique<Autopilot>(stunts));
        engine.loadScene(scenes::kLevel);
        // A limit of 120 s gives 7200 frames. The loop ends earlier once a panel is reported:
        // after 600 frames, simulated is 10 s.
        const long frames = long(maxSeconds / kFrame);
        long f = 0;
        for (; f < frames && LevelReport::current().panel.empty(); ++f)
            engine.frame();
        r.simulated = double(f) * kFrame;
        const LevelReport& rep = LevelReport::current();
        // A complete panel for another level is not a finish; the last branch below names the
        // level that was played.
        r.finished = rep.panel == "complete" && rep.mode == mode && rep.level == level;
        r.time = rep.finishTime;
        r.coins = rep.coins;
        r.flips = rep.flips;
        r.airTime = rep.airTime;
        if (rep.panel == "fail")
            r.error = "the autopilot failed the level";
        else if (rep.panel.empty())
            r.error = "no result after " + std::to_string(int(maxSeconds)) + " s";
        else if (!r.finished)
            r.error = "the scene played another level (" + std::to_string(rep.mode) + ":" +
                      std::to_string(rep.level) + ")";
        // Looked at only when nothing else went wrong. finished stays true, but the error keeps
        // the row from passing.
        if (r.error.empty() && Log::errorCount() > 0)
            r.error = std::to_string(Log::errorCount()) + " error(s) in the log";
    }
    platform::Analytics::close();
    platform::PrefStore::close();
    return r;
}

std::vector<LevelCheck> checkLevels(const CheckOptions& o) {
    const std::string folder = o.folder.empty() ? levelsFolder() : o.folder;
    std::vector<LevelCheck> rows;
    for (int mode : o.modes) {
        // The filter comes after the file checks, so a gap before the chosen level is still
        // noticed.
        for (const LevelCheck& r : checkFiles(folder, mode))
            if (o.onlyLevel == 0 || r.level == o.onlyLevel) rows.push_back(r);
    }
    // hardware_concurrency may return 0 when the count is unknown, and max lifts that to 1. Two
    // cores give 2 rides, sixteen give 4.
    int jobs = o.jobs > 0 ? o.jobs : int(std::max(1u, std::min(4u, std::thread::hardware_concurrency())));
    const std::string before = levelsFolder();
    setLevelsFolder(folder);
    if (o.ride) rideAll(rows, o, jobs);
    setLevelsFolder(before);
    return rows;
}

// all_of is true for an empty list, so a check that produced no rows has to be failed separately.
bool allPassed(const std::vector<LevelCheck>& rows) {
    return !rows.empty() && std::all_of(rows.begin(), rows.end(), [](const LevelCheck& r) {
        return r.loaded && r.finished && r.error.empty();
    });
}

bool allLoaded(const std::vector<LevelCheck>& rows) {
    return !rows.empty() && std::all_of(rows.begin(), rows.end(),
                                        [](const LevelCheck& r) { return r.loaded && r.error.empty(); });
}

void printTable(const std::vector<LevelCheck>& rows, std::FILE* out) {
    std::fprintf(out, "%-4s  %-5s  %-8s  %7s  %-7s  %5s  %6s  %s\n", "mode", "level", "finished", "time",
                 "coins", "flips", "air", "problem");
    int passed = 0;
    double simulated = 0.0;
    for (const LevelCheck& r : rows) {
        const bool ok = r.loaded && r.finished && r.error.empty();
        // Marks a sound row that was not ridden, as in a files-only check, with a dash. A crashed
        // ride has no simulated time either, but its error makes it NO.
        const bool unridden = r.loaded && r.error.empty() && !r.finished && r.simulated == 0.0;
        passed += ok;
        simulated += r.simulated;
        char time[32] = "-", coins[32] = "-", air[32] = "-";
        if (r.finished) std::snprintf(time, sizeof time, "%.2f", r.time);
        if (r.loaded) std::snprintf(coins, sizeof coins, "%d/%d", r.coins, r.coinsTotal);
        if (r.loaded && r.simulated > 0.0) std::snprintf(air, sizeof air, "%.1f", r.airTime);
        std::fprintf(out, "%-4d  %-5d  %-8s  %7s  %-7s  %5d  %6s  %s\n", r.mode, r.level,
                     ok         ? "yes"
                     : unridden ? "-"
                                : "NO",
                     time, coins, r.flips, air, r.error.c_str());
    }
    std::fprintf(out, "%d of %zu levels finished; %.1f simulated seconds\n", passed, rows.size(), simulated);
}

} // namespace levels
