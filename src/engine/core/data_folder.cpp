/*
 * Finds the data folder once and keeps the answer, or the error, in one shared record behind a
 * mutex. Lookups go through find(), which runs the search the first time; use() fills the record
 * itself, so no search follows. A startup step calls find() early and reports failure when there
 * is no data.
 */
#include "engine/core/data_folder.h"

#include "engine/core/launch.h"
#include "engine/core/log.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <vector>

#ifndef FLIP_DATA_FROM_BIN
#define FLIP_DATA_FROM_BIN "../share/flipride"
#endif

namespace engine {
namespace {

namespace fs = std::filesystem;

// At most one of path and error is filled: look() sets one of them and use() clears the error.
// find() takes an empty path as failure.
struct Found {
    std::mutex mutex;
    bool looked = false;
    std::string path, error;
};

Found& found() {
    static Found f;
    return f;
}

// The error_code overloads make a missing or unreadable folder count as no data instead of
// throwing.
bool holdsData(const fs::path& folder) {
    std::error_code ec;
    return fs::is_directory(folder / "levels", ec) &&
           fs::is_regular_file(folder / "input" / "bindings.json", ec);
}

// Resolves links and "..", so /opt/bin/../share/flipride becomes /opt/share/flipride; if that
// fails, the path stays as given.
std::string tidy(const fs::path& p) {
    std::error_code ec;
    const fs::path c = fs::weakly_canonical(p, ec);
    return (ec ? p : c).string();
}

// Runs with the mutex held by find(). A variable that is set but empty counts as unset.
void look(Found& f) {
    f.looked = true;
    if (const char* env = std::getenv("FLIPRIDE_DATA_DIR"); env && *env) {
        // An explicit choice is never second-guessed by falling back elsewhere.
        if (holdsData(env))
            f.path = tidy(env);
        else
            f.error = "FLIPRIDE_DATA_DIR is " + std::string(env) +
                      ", which does not hold the game's data (levels/ and input/bindings.json)";
        return;
    }
    std::vector<std::string> tried;
    std::error_code ec;
    // The link names the running binary, so the installed data is found from whatever working
    // directory. If it cannot be read, this place is skipped and the error does not list it.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const fs::path installed = exe.parent_path() / FLIP_DATA_FROM_BIN;
        if (holdsData(installed)) {
            f.path = tidy(installed);
            return;
        }
        tried.push_back(tidy(installed));
    }
    const fs::path source = fs::path(FLIP_SOURCE_DIR) / "content";
    if (holdsData(source)) {
        f.path = tidy(source);
        return;
    }
    tried.push_back(source.string());
    f.error = "cannot find the game's data (levels/ and input/bindings.json); looked in";
    for (std::size_t i = 0; i < tried.size(); ++i)
        f.error += (i ? ", " : " ") + tried[i];
    f.error += "; set FLIPRIDE_DATA_DIR to the folder that holds them";
}

} // namespace

bool DataFolder::find(std::string& error) {
    auto& f = found();
    std::lock_guard lock(f.mutex);
    // A failed search is remembered too, so setting the variable later in the same run changes
    // nothing.
    if (!f.looked) look(f);
    error = f.error;
    return !f.path.empty();
}

std::string DataFolder::path() {
    std::string error;
    // find() locks the same mutex, which is not recursive, so it has to return before the lock
    // below is taken.
    find(error);
    std::lock_guard lock(found().mutex);
    return found().path;
}

std::string DataFolder::file(const std::string& relative) {
    return path() + "/" + relative;
}

void DataFolder::use(const std::string& folder) {
    auto& f = found();
    std::lock_guard lock(f.mutex);
    f.looked = true;
    f.path = folder;
    f.error.clear();
}

namespace {

// Before anything reads data: a run without it stops here with the one line above.
StartupRegistration g_dataStep{{"data folder", -100, [](Engine&, const LaunchOptions&) {
                                    std::string error;
                                    if (DataFolder::find(error)) {
                                        Log::info("Game data from " + DataFolder::path());
                                        return true;
                                    }
                                    std::fprintf(stderr, "flipride: %s\n", error.c_str());
                                    return false;
                                }}};

} // namespace

} // namespace engine
