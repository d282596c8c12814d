/*
 * Keeps the settings as one JSON tree in a static state and rewrites the settings file when a
 * value changes. Dotted keys are split into parts that lead through nested objects. Typed getters
 * share typed(), which checks the stored type and falls back; set() and erase() edit the tree and
 * write it under the same lock. An empty path means memory only, and open() or openInMemory()
 * resets the whole state.
 */
#include "engine/core/user_settings.h"

#include "engine/core/log.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

struct SettingsState {
    std::mutex mutex;
    std::string path;
    nlohmann::json root = nlohmann::json::object();
    std::set<std::string> warnedKeys;
    bool writeWarned = false;
};

SettingsState& st() {
    static SettingsState s;
    return s;
}

// Empty parts are dropped, so "window..width" equals "window.width"; an empty key or "." yields no
// parts, which the callers treat as no key.
std::vector<std::string> splitKey(const std::string& key) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(key);
    while (std::getline(in, part, '.'))
        if (!part.empty()) parts.push_back(part);
    return parts;
}

// The result points into the tree, so it may be used only while the lock is held and the tree is
// unchanged.
const nlohmann::json* find(const nlohmann::json& root, const std::string& key) {
    const nlohmann::json* at = &root;
    for (const auto& part : splitKey(key)) {
        // A plain value in the middle of the path counts as absent: with "window": 5,
        // "window.width" is not found.
        if (!at->is_object()) return nullptr;
        auto it = at->find(part);
        if (it == at->end()) return nullptr;
        at = &*it;
    }
    return at == &root ? nullptr : at;
}

// Called with the lock held.
void writeFile(SettingsState& s) {
    if (s.path.empty()) return;
    std::error_code ec;
    const fs::path target(s.path);
    // An error here is not checked, because opening the temporary file then fails and is handled
    // below.
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    // The temporary file sits beside the target, so the rename stays within one folder.
    const fs::path temp = target.string() + ".tmp";
    bool ok = false;
    {
        // The surrounding scope closes the stream before the file is renamed.
        std::ofstream out(temp, std::ios::trunc);
        if (out) {
            out << s.root.dump(2) << "\n";
            // Flushing first makes a failed write, such as on a full disk, show in the stream
            // state read next.
            out.flush();
            ok = bool(out);
        }
    }
    if (ok) {
        fs::rename(temp, target, ec);
        ok = !ec;
    }
    if (!ok) {
        fs::remove(temp, ec);
        // Warns once until the next open(); the tree in memory keeps the change either way.
        if (!s.writeWarned)
            Log::warning("Settings: cannot write " + s.path + "; changes last until the game quits");
        s.writeWarned = true;
    }
}

// The type test is passed as a member function of json. It is strict for getInt(), where a stored
// 2.0 gives the fallback, while getNumber() accepts both 2 and 2.5.
template <class T>
T typed(const std::string& key, const T& fallback, bool (nlohmann::json::*is)() const, const char* what) {
    auto& s = st();
    std::lock_guard lock(s.mutex);
    const nlohmann::json* v = find(s.root, key);
    if (!v) return fallback;
    if (((*v).*is)()) return v->get<T>();
    // insert() reports true only for a key not yet in the set, which limits the warning to one per
    // key.
    if (s.warnedKeys.insert(key).second)
        Log::warning("Settings: \"" + key + "\" in " + s.path + " should be " + what + "; using the default");
    return fallback;
}

} // namespace

std::string UserSettings::defaultPath(const std::string& saveDir) {
    if (!saveDir.empty()) return saveDir + "/settings.json";
    // A variable that is set but empty is treated as unset. The last resort is a path relative to
    // the working directory.
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x)
        return std::string(x) + "/flipride/settings.json";
    if (const char* h = std::getenv("HOME"); h && *h)
        return std::string(h) + "/.config/flipride/settings.json";
    return ".flipride/settings.json";
}

void UserSettings::open(const std::string& path) {
    auto& s = st();
    std::lock_guard lock(s.mutex);
    s.path = path;
    // Resetting before the read means that each early return below leaves an empty tree, so
    // getters give their fallbacks.
    s.root = nlohmann::json::object();
    s.warnedKeys.clear();
    s.writeWarned = false;
    std::ifstream in(path);
    if (!in) return;
    std::stringstream text;
    text << in.rdbuf();
    // The false turns exceptions off: bad text gives a discarded value, which the next line tests.
    nlohmann::json parsed = nlohmann::json::parse(text.str(), nullptr, false);
    if (!parsed.is_discarded() && parsed.is_object()) {
        s.root = std::move(parsed);
        return;
    }
    // Closed before the rename, since some platforms refuse to move an open file.
    in.close();
    // Keep the broken file for the player to look at; the next write starts a fresh one.
    const std::string aside = path + ".broken";
    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) {
        Log::warning("Settings: " + path + " is not a JSON object; using the defaults (it cannot be moved " +
                     "aside, so nothing will be written to it)");
        // An empty path makes writeFile() return at once, so the file that could not be moved is
        // not overwritten.
        s.path.clear();
        return;
    }
    Log::warning("Settings: " + path + " is not a JSON object; using the defaults (the file was kept as " +
                 aside + ")");
}

void UserSettings::openInMemory() {
    auto& s = st();
    std::lock_guard lock(s.mutex);
    s.path.clear();
    s.root = nlohmann::json::object();
    s.warnedKeys.clear();
    s.writeWarned = false;
}

const std::string& UserSettings::path() {
    return st().path;
}

std::optional<nlohmann::json> UserSettings::get(const std::string& key) {
    auto& s = st();
    std::lock_guard lock(s.mutex);
    if (const nlohmann::json* v = find(s.root, key)) return *v;
    return std::nullopt;
}

int UserSettings::getInt(const std::string& key, int fallback) {
    return typed<int>(key, fallback, &nlohmann::json::is_number_integer, "a whole number");
}

bool UserSettings::getBool(const std::string& key, bool fallback) {
    return typed<bool>(key, fallback, &nlohmann::json::is_boolean, "true or false");
}

double UserSettings::getNumber(const std::string& key, double fallback) {
    return typed<double>(key, fallback, &nlohmann::json::is_number, "a number");
}

std::string UserSettings::getString(const std::string& key, const std::string& fallback) {
    return typed<std::string>(key, fallback, &nlohmann::json::is_string, "a text in quotes");
}

void UserSettings::set(const std::string& key, const nlohmann::json& value) {
    const auto parts = splitKey(key);
    if (parts.empty()) return;
    auto& s = st();
    std::lock_guard lock(s.mutex);
    nlohmann::json* at = &s.root;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        // operator[] creates a missing part as null, and the next line makes it an object. A plain
        // value in the way is replaced: with "window": 5, setting "window.width" to 800 gives
        // {"window": {"width": 800}}.
        nlohmann::json& next = (*at)[parts[i]];
        if (!next.is_object()) next = nlohmann::json::object();
        at = &next;
    }
    // An equal value skips the disk write.
    if (at->contains(parts.back()) && (*at)[parts.back()] == value) return;
    (*at)[parts.back()] = value;
    // Lets the key warn again if it later holds a wrong type.
    s.warnedKeys.erase(key);
    writeFile(s);
}

void UserSettings::erase(const std::string& key) {
    const auto parts = splitKey(key);
    if (parts.empty()) return;
    auto& s = st();
    std::lock_guard lock(s.mutex);
    nlohmann::json* at = &s.root;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        // Checked before indexing, because operator[] would create the missing part.
        if (!at->is_object() || !at->contains(parts[i])) return;
        at = &(*at)[parts[i]];
    }
    // Erasing nothing writes nothing. Parents stay even when emptied: removing "window.width" can
    // leave "window": {}.
    if (!at->is_object() || at->erase(parts.back()) == 0) return;
    writeFile(s);
}

nlohmann::json UserSettings::all() {
    auto& s = st();
    std::lock_guard lock(s.mutex);
    // Returns a copy made under the lock, so the caller can use it freely while settings change.
    return s.root;
}

} // namespace engine
