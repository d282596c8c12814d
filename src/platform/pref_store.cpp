#include "platform/pref_store.h"

#include "engine/core/log.h"
#include "platform/sqlite_file.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <unordered_map>

namespace platform {
namespace {

using engine::Log;

struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct State {
    std::mutex m;
    Database db;
    Statement upsert;
    std::unordered_map<std::string, PrefValue, KeyHash, std::equal_to<>> cache;
    PrefStatus status = PrefStatus::Memory;
    std::string path;
    std::string notice;
    bool warned = false;
    std::map<std::string, PrefType, std::less<>> known;
    std::vector<std::pair<std::string, PrefType>> knownPrefixes;
};

State& state() {
    static State s;
    return s;
}

const char* kSchema = "CREATE TABLE IF NOT EXISTS prefs("
                      "key TEXT PRIMARY KEY NOT NULL, "
                      "type TEXT NOT NULL CHECK(type IN ('int','float','string')), "
                      "value NOT NULL) WITHOUT ROWID";
const char* kUpsert = "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
                      "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";

std::string uriFor(const std::string& path) {
    std::string out = "file:";
    for (unsigned char c : std::filesystem::absolute(path).string()) {
        if (c == '%' || c == '?' || c == '#') {
            static const char* hex = "0123456789ABCDEF";
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += char(c);
        }
    }
    return out + "?immutable=1";
}

bool isCorruption(int rc) {
    return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB;
}

enum class Check { Ok, Fresh, Unusable, Unwritable };

// Is this open file one of our stores, intact? `why` says what is wrong with it.
Check checkStore(Database& db, std::string& why, int& rc) {
    long long appId = 0, version = 0, tables = 0;
    rc = db.queryInt("PRAGMA application_id", appId);
    if (rc == SQLITE_OK) rc = db.queryInt("PRAGMA user_version", version);
    if (rc == SQLITE_OK) rc = db.queryInt("SELECT count(*) FROM sqlite_schema", tables);
    if (rc != SQLITE_OK) {
        if (isCorruption(rc)) {
            why = "it is not a database";
            return Check::Unusable;
        }
        why = sqlite3_errstr(rc);
        return Check::Unwritable;
    }
    if (appId == 0 && tables == 0) return Check::Fresh;
    if (appId != PrefStore::kApplicationId) {
        why = "it is not a FlipRide save";
        return Check::Unusable;
    }
    if (version > PrefStore::kSchemaVersion) {
        why = "it was written by a newer version of the game";
        return Check::Unusable;
    }
    std::string result;
    rc = db.queryText("PRAGMA integrity_check", result);
    if (rc != SQLITE_OK && !isCorruption(rc)) {
        why = sqlite3_errstr(rc);
        return Check::Unwritable;
    }
    if (rc != SQLITE_OK || result != "ok") {
        why = "the integrity check failed" + (result.empty() ? std::string() : ": " + result);
        return Check::Unusable;
    }
    return Check::Ok;
}

// Reads every entry into the cache; entries of an unknown shape are left in the file, unread.
int loadRows(State& s, std::size_t& skipped) {
    Statement q(s.db.get(), "SELECT key, type, value FROM prefs");
    if (!q) return sqlite3_errcode(s.db.get());
    skipped = 0;
    int rc;
    while ((rc = sqlite3_step(q.get())) == SQLITE_ROW) {
        sqlite3_stmt* st = q.get();
        const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        if (!k || !t) {
            ++skipped;
            continue;
        }
        std::string key(k, std::size_t(sqlite3_column_bytes(st, 0)));
        const std::string type = t;
        const int vt = sqlite3_column_type(st, 2);
        if (type == "int" && vt == SQLITE_INTEGER) {
            const long long v = sqlite3_column_int64(st, 2);
            if (v < INT_MIN || v > INT_MAX) {
                ++skipped;
                continue;
            }
            s.cache[key] = int(v);
        } else if (type == "float" && (vt == SQLITE_FLOAT || vt == SQLITE_INTEGER)) {
            s.cache[key] = float(sqlite3_column_double(st, 2));
        } else if (type == "string" && vt == SQLITE_TEXT) {
            const auto* v = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
            s.cache[key] = std::string(v, std::size_t(sqlite3_column_bytes(st, 2)));
        } else {
            ++skipped;
        }
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

void closeLocked(State& s, bool keepWal = false) {
    s.upsert = Statement();
    s.db.close(keepWal);
    s.cache.clear();
    s.status = PrefStatus::Memory;
    s.path.clear();
    s.notice.clear();
    s.warned = false;
}

// From here on the run plays from memory; the file stays exactly as it was.
void degrade(State& s, const std::string& reason, const std::string& detail) {
    if (s.status == PrefStatus::Degraded) return;
    s.status = PrefStatus::Degraded;
    s.upsert = Statement();
    s.db.close(/*keepWal=*/true);
    s.notice =
        "Progress is not being saved: " + reason + ". This session's changes will be lost when you quit.";
    if (!s.warned) {
        s.warned = true;
        Log::warning("PrefStore: cannot write " + s.path + ": " + reason +
                     (detail.empty() ? "" : " (" + detail + ")") +
                     "; playing on from memory, the saved file is left as it was");
    }
}

// The file is there but cannot be written: read what it holds and play on from memory.
void openReadOnly(State& s, const std::string& reason, std::string& message) {
    s.db.close(true);
    std::string why;
    int rc = SQLITE_OK;
    bool loaded = false;
    std::error_code ec;
    if (std::filesystem::exists(s.path, ec)) {
        for (int attempt = 0; attempt < 2 && !loaded; ++attempt) {
            // A WAL store needs its shared-memory file; when that cannot be made, read the
            // main file as immutable (a clean shutdown leaves everything in it).
            rc = attempt == 0 ? s.db.open(s.path, SQLITE_OPEN_READONLY)
                              : s.db.open(uriFor(s.path), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
            if (rc != SQLITE_OK) continue;
            const Check c = checkStore(s.db, why, rc);
            std::size_t skipped = 0;
            if ((c == Check::Ok || c == Check::Fresh) &&
                (c == Check::Fresh || loadRows(s, skipped) == SQLITE_OK))
                loaded = true;
            else
                s.cache.clear();
            s.db.close(true);
        }
    }
    s.status = PrefStatus::Memory; // degrade() below flips it and warns
    degrade(s, reason, loaded ? "" : "nothing could be read from it");
    message = "Progress is not being saved: " + reason + " (" + s.path + ").";
}

bool openFile(State& s, const std::string& path, std::string& message, bool afterMoveAside);

// Renames an unreadable file aside (kept, never deleted) and starts a fresh store in its place.
bool setAsideAndRestart(State& s, const std::string& path, const std::string& why, std::string& message) {
    s.cache.clear();
    s.upsert = Statement();
    s.db.close(true);
    std::string err;
    const std::string aside = moveAside(path, err);
    if (aside.empty()) {
        s.status = PrefStatus::Memory;
        degrade(s, "the save file cannot be read", why);
        message = "The save file " + path + " cannot be read (" + why + ") and could not be moved aside (" +
                  err + "); progress is not being saved.";
        Log::error(message);
        return false;
    }
    message = "The save file " + path + " could not be read (" + why + "); it was kept as " + aside +
              " and a new save was started.";
    Log::warning(message);
    std::string more;
    const bool ok = openFile(s, path, more, true);
    if (!more.empty()) message += " " + more;
    return ok;
}

bool openFile(State& s, const std::string& path, std::string& message, bool afterMoveAside) {
    s.path = path;
    int rc = s.db.open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (rc != SQLITE_OK || sqlite3_db_readonly(s.db.get(), "main") == 1) {
        openReadOnly(s, storageReason(rc == SQLITE_OK ? SQLITE_READONLY : rc), message);
        return false;
    }
    std::string why;
    const Check c = checkStore(s.db, why, rc);
    if (c == Check::Unwritable) {
        openReadOnly(s, storageReason(rc), message);
        return false;
    }
    if (c == Check::Unusable) {
        if (!afterMoveAside) return setAsideAndRestart(s, path, why, message);
        openReadOnly(s, "the save file cannot be read", message);
        return false;
    }

    // Full sync: a write is on the disk before the call returns, so a power cut loses nothing
    // that the game was told was saved.
    std::string mode;
    rc = s.db.queryText("PRAGMA journal_mode=WAL", mode);
    if (rc == SQLITE_OK) rc = s.db.exec("PRAGMA synchronous=FULL");
    if (rc == SQLITE_OK && c == Check::Fresh) {
        rc = s.db.exec("PRAGMA application_id=" + std::to_string(PrefStore::kApplicationId));
        if (rc == SQLITE_OK)
            rc = s.db.exec("PRAGMA user_version=" + std::to_string(PrefStore::kSchemaVersion));
    }
    if (rc == SQLITE_OK) rc = s.db.exec(kSchema);
    std::size_t skipped = 0;
    if (rc == SQLITE_OK) rc = loadRows(s, skipped);
    if (rc == SQLITE_OK) {
        s.upsert = Statement(s.db.get(), kUpsert);
        if (!s.upsert) rc = sqlite3_errcode(s.db.get());
    }
    // Damage that the check did not catch but reading the entries did.
    if (isCorruption(rc) && !afterMoveAside) return setAsideAndRestart(s, path, sqlite3_errstr(rc), message);
    if (rc != SQLITE_OK) {
        s.cache.clear();
        openReadOnly(s, storageReason(rc), message);
        return false;
    }
    if (mode != "wal")
        Log::info("PrefStore: " + path + " is in '" + mode + "' journal mode (no WAL on this disk)");
    if (skipped)
        Log::warning("PrefStore: " + std::to_string(skipped) + " entries in " + path +
                     " have an unknown shape and are ignored");
    s.status = PrefStatus::Saving;
    return true;
}

// Binds and runs one upsert; returns the SQLite result code.
int writeRow(State& s, std::string_view key, const PrefValue& v) {
    sqlite3_stmt* st = s.upsert.get();
    sqlite3_bind_text(st, 1, key.data(), int(key.size()), SQLITE_STATIC);
    sqlite3_bind_text(st, 2, prefTypeName(prefTypeOf(v)), -1, SQLITE_STATIC);
    if (auto* i = std::get_if<int>(&v))
        sqlite3_bind_int(st, 3, *i);
    else if (auto* f = std::get_if<float>(&v))
        sqlite3_bind_double(st, 3, double(*f));
    else {
        const auto& str = std::get<std::string>(v);
        sqlite3_bind_text(st, 3, str.data(), int(str.size()), SQLITE_STATIC);
    }
    return s.upsert.run();
}

void set(std::string_view key, PrefValue v) {
    State& s = state();
    std::lock_guard lock(s.m);
    auto it = s.cache.find(key);
    if (it != s.cache.end() && it->second == v) return; // already on disk
    if (it == s.cache.end())
        it = s.cache.emplace(std::string(key), v).first;
    else
        it->second = v;
    if (!s.upsert) return;
    const int rc = writeRow(s, key, it->second);
    if (rc != SQLITE_DONE) degrade(s, storageReason(rc), s.db.error());
}

template <class T> T get(std::string_view key) {
    State& s = state();
    std::lock_guard lock(s.m);
    auto it = s.cache.find(key);
    if (it == s.cache.end()) return T{};
    if (auto* v = std::get_if<T>(&it->second)) return *v;
    return T{}; // written as another type: reads the default
}

bool allDigits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

const char* prefTypeName(PrefType t) {
    switch (t) {
    case PrefType::Int:
        return "int";
    case PrefType::Float:
        return "float";
    default:
        return "string";
    }
}

std::optional<PrefType> parsePrefType(std::string_view name) {
    if (name == "int") return PrefType::Int;
    if (name == "float") return PrefType::Float;
    if (name == "string") return PrefType::String;
    return std::nullopt;
}

PrefType prefTypeOf(const PrefValue& v) {
    return PrefType(v.index());
}

bool PrefStore::open(const std::string& path, std::string& message) {
    State& s = state();
    std::lock_guard lock(s.m);
    closeLocked(s);
    message.clear();
    return openFile(s, path, message, false);
}

void PrefStore::openInMemory() {
    State& s = state();
    std::lock_guard lock(s.m);
    closeLocked(s);
    if (s.db.open(":memory:", SQLITE_OPEN_READWRITE) == SQLITE_OK && s.db.exec(kSchema) == SQLITE_OK)
        s.upsert = Statement(s.db.get(), kUpsert);
}

void PrefStore::close() {
    State& s = state();
    std::lock_guard lock(s.m);
    closeLocked(s);
}

int PrefStore::getInt(std::string_view key) {
    return get<int>(key);
}
float PrefStore::getFloat(std::string_view key) {
    return get<float>(key);
}
std::string PrefStore::getString(std::string_view key) {
    return get<std::string>(key);
}
void PrefStore::setInt(std::string_view key, int value) {
    set(key, value);
}
void PrefStore::setString(std::string_view key, std::string_view value) {
    set(key, std::string(value));
}

void PrefStore::setFloat(std::string_view key, float value) {
    // SQLite turns NaN into NULL; keep the last real value rather than store nothing.
    if (std::isnan(value)) {
        Log::warning("PrefStore: not a number for '" + std::string(key) + "' was not saved");
        return;
    }
    set(key, value);
}

bool PrefStore::setMany(const std::vector<std::pair<std::string, PrefValue>>& values) {
    State& s = state();
    std::lock_guard lock(s.m);
    for (const auto& [k, v] : values)
        s.cache[k] = v;
    if (!s.upsert) return s.status != PrefStatus::Degraded;
    int rc = s.db.exec("BEGIN IMMEDIATE");
    for (std::size_t i = 0; rc == SQLITE_OK && i < values.size(); ++i)
        if (const int w = writeRow(s, values[i].first, values[i].second); w != SQLITE_DONE) rc = w;
    if (rc == SQLITE_OK) rc = s.db.exec("COMMIT");
    if (rc != SQLITE_OK) {
        const std::string detail = s.db.error();
        s.db.exec("ROLLBACK");
        degrade(s, storageReason(rc), detail);
        return false;
    }
    return true;
}

bool PrefStore::hasKey(std::string_view key) {
    State& s = state();
    std::lock_guard lock(s.m);
    return s.cache.find(key) != s.cache.end();
}

std::optional<PrefValue> PrefStore::value(std::string_view key) {
    State& s = state();
    std::lock_guard lock(s.m);
    auto it = s.cache.find(key);
    if (it == s.cache.end()) return std::nullopt;
    return it->second;
}

std::vector<std::string> PrefStore::keys() {
    State& s = state();
    std::lock_guard lock(s.m);
    std::vector<std::string> out;
    out.reserve(s.cache.size());
    for (const auto& [k, v] : s.cache)
        out.push_back(k);
    std::sort(out.begin(), out.end());
    return out;
}

PrefStatus PrefStore::status() {
    State& s = state();
    std::lock_guard lock(s.m);
    return s.status;
}

std::string PrefStore::notice() {
    State& s = state();
    std::lock_guard lock(s.m);
    return s.notice;
}

std::string PrefStore::path() {
    State& s = state();
    std::lock_guard lock(s.m);
    return s.path;
}

void PrefStore::registerKnownKey(const std::string& name, PrefType type) {
    State& s = state();
    std::lock_guard lock(s.m);
    s.known[name] = type;
}

void PrefStore::registerKnownPrefix(const std::string& prefix, PrefType type) {
    State& s = state();
    std::lock_guard lock(s.m);
    s.knownPrefixes.emplace_back(prefix, type);
}

std::optional<PrefType> PrefStore::knownType(std::string_view key) {
    State& s = state();
    std::lock_guard lock(s.m);
    if (auto it = s.known.find(key); it != s.known.end()) return it->second;
    // The longest prefix wins, so "FirstRun" + n is not taken for something shorter.
    std::optional<PrefType> found;
    std::size_t best = 0;
    for (const auto& [prefix, type] : s.knownPrefixes)
        if (prefix.size() >= best && key.size() > prefix.size() && key.substr(0, prefix.size()) == prefix &&
            allDigits(key.substr(prefix.size()))) {
            best = prefix.size();
            found = type;
        }
    return found;
}

std::vector<std::pair<std::string, PrefType>> PrefStore::knownKeys() {
    State& s = state();
    std::lock_guard lock(s.m);
    return {s.known.begin(), s.known.end()};
}

std::vector<std::pair<std::string, PrefType>> PrefStore::knownPrefixes() {
    State& s = state();
    std::lock_guard lock(s.m);
    auto out = s.knownPrefixes;
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

void PrefStore::clearKnownKeys() {
    State& s = state();
    std::lock_guard lock(s.m);
    s.known.clear();
    s.knownPrefixes.clear();
}

} // namespace platform
