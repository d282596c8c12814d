/*
 * Serves reads from a cache and passes changed values on to SQLite through one prepared upsert.
 * Everything lives in a single State guarded by its mutex: the public methods lock it, and the
 * helpers in prefs_internal expect it to be held already. A filled upsert statement is the sign
 * that a database takes writes. When a write fails, its key joins the pending list and degrade()
 * lets go of the file; set(), setMany(), tick() and close() later call recover() to bring the file
 * up to date.
 */
#include "platform/pref_store.h"

#include "engine/core/log.h"
#include "platform/pref_store_state.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace platform {
namespace prefs_internal {

using engine::Log;

// Built on first use, so KnownPrefKey objects in other source files can register keys during
// static initialization, whatever order those files start in.
State& state() {
    static State s;
    return s;
}

// Copies rows into the cache and returns SQLITE_OK once the last one is read. Rows of an
// unexpected shape are counted and left out, not treated as an error. With onlyAbsent, values
// already in the cache win over the file's, which is how recover() protects unsaved changes. An
// error midway leaves the rows read so far in the cache.
int loadRows(State& s, std::size_t& skipped, bool onlyAbsent) {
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
        if (onlyAbsent && s.cache.count(key)) continue;
        const std::string type = t;
        const int vt = sqlite3_column_type(st, 2);
        if (type == "int" && vt == SQLITE_INTEGER) {
            const long long v = sqlite3_column_int64(st, 2);
            // SQLite integers have 64 bits: a stored 3000000000 is skipped here rather than
            // narrowed to a different int.
            if (v < INT_MIN || v > INT_MAX) {
                ++skipped;
                continue;
            }
            s.cache[key] = int(v);
        } else if (type == "float" && (vt == SQLITE_FLOAT || vt == SQLITE_INTEGER)) {
            const double v = sqlite3_column_double(st, 2);
            // The limit lies just under the largest float, so the narrowing below stays in range.
            if (!std::isfinite(v) || std::fabs(v) > 3.4e38) {
                ++skipped;
                continue;
            }
            s.cache[key] = float(v);
        } else if (type == "string" && vt == SQLITE_TEXT) {
            const auto* v = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
            // The byte count, not a terminator, sets the length, so text with embedded zero bytes
            // survives.
            s.cache[key] = std::string(v, std::size_t(sqlite3_column_bytes(st, 2)));
        } else {
            ++skipped;
        }
    }
    // SQLITE_DONE is the normal end of stepping; callers test for SQLITE_OK alone.
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Resets the store to empty and in-memory. The statement goes before the connection it belongs to.
// Registered keys and the latest screen notice with its serial are left alone.
void closeLocked(State& s, bool keepWal) {
    s.upsert = Statement();
    s.db.close(keepWal);
    s.cache.clear();
    s.pending.clear();
    s.status = PrefStatus::Memory;
    s.path.clear();
    s.notice.clear();
    s.warned = false;
    s.retryable = false;
    s.loaded = false;
    s.lastAttempt = -1e9;
}

// The serial rises even for a repeated text, so a reader can tell a new notice from one already
// shown.
void raiseNotice(State& s, const std::string& text) {
    s.screenNotice = text;
    ++s.noticeSerial;
}

void replaceNotice(State& s, const std::string& text) {
    s.notice = text;
    raiseNotice(s, text);
}

// The first cause stands: further calls while degraded change nothing. Emptying upsert is what
// stops direct writes, and setting lastAttempt to now puts the first retry a full interval away.
void degrade(State& s, const std::string& reason, const std::string& detail, bool retryable) {
    if (s.status == PrefStatus::Degraded) return;
    s.status = PrefStatus::Degraded;
    s.retryable = retryable;
    s.lastAttempt = s.now;
    s.upsert = Statement();
    s.db.close(/*keepWal=*/true);
    s.notice = "Progress is not being saved: " + reason +
               (retryable ? ". Your changes are kept and saved as soon as that is possible again."
                          : ". This session's changes will be lost when you quit.");
    // The screen has room for a short line; the log says the rest and what to do.
    raiseNotice(s, retryable ? "Saving paused: " + reason + ". Your progress is kept for now."
                             : "Progress is not being saved: " + reason + ".");
    if (!s.warned) {
        s.warned = true;
        Log::warning("PrefStore: cannot write " + s.path + ": " + reason +
                     (detail.empty() ? "" : " (" + detail + ")") +
                     "; playing on from memory, the saved file is left as it was" +
                     (retryable ? "; saving resumes by itself once the file can be written" : ""));
    }
}

// Success is SQLITE_DONE, not SQLITE_OK. The texts are bound without a copy, so key and v must
// stay alive until run() returns.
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

} // namespace prefs_internal

namespace {

using namespace prefs_internal;
using engine::Log;

// Remembers a write the file did not take, keeping the order of first writes.
void keep(State& s, std::string_view key) {
    // A key is listed once however often it changes, because recover() takes its value from the
    // cache: 5 and then 9 under one key leave one entry, and 9 is saved.
    if (std::find(s.pending.begin(), s.pending.end(), key) == s.pending.end()) s.pending.emplace_back(key);
}

// The cache changes before the file is tried, so reads see the new value even when the write
// fails.
void set(std::string_view key, PrefValue v) {
    State& s = state();
    std::lock_guard lock(s.m);
    auto it = s.cache.find(key);
    // Equality covers the type as well: int 1 over float 1.0 counts as a change and is written.
    if (it != s.cache.end() && it->second == v) return; // already on disk
    if (it == s.cache.end())
        it = s.cache.emplace(std::string(key), v).first;
    else
        it->second = v;
    if (s.upsert) {
        const int rc = writeRow(s, key, it->second);
        if (rc == SQLITE_DONE) return;
        keep(s, key);
        // The error text is fetched while building the arguments, before degrade() closes the
        // database.
        degrade(s, storageReason(rc), s.db.error() + "; " + storageAdvice(rc));
        return;
    }
    if (s.status == PrefStatus::Degraded && s.retryable) {
        keep(s, key);
        // Spacing the attempts keeps a burst of writes from reopening the file each time.
        if (s.now - s.lastAttempt >= kRetrySeconds) recover(s);
    }
}

// Nothing is converted: an int 3 read as a float gives 0, just as a missing key does.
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

// These words are stored in the type column. They must match the table's CHECK and the comparisons
// in loadRows(), or rows are refused or skipped.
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
    // Depends on PrefType listing its values in the order of the variant's alternatives: index 0
    // is int, 1 float, 2 string. Reorder both or neither.
    return PrefType(v.index());
}

bool PrefStore::open(const std::string& path, std::string& message) {
    State& s = state();
    std::lock_guard lock(s.m);
    // This drops pending changes of a store still open; close() is the call that tries to save
    // them first.
    closeLocked(s);
    message.clear();
    return openStore(s, path, message);
}

bool PrefStore::openForReading(const std::string& path, std::string& message) {
    State& s = state();
    std::lock_guard lock(s.m);
    closeLocked(s);
    message.clear();
    const bool ok = readStoreCopy(s, path, message);
    // Without a path, and with no upsert prepared, later sets change the cache alone.
    s.path.clear();
    s.status = PrefStatus::Memory;
    return ok;
}

// Writes still run the real table and upsert against a private database. If that cannot be set up,
// the cache works alone.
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
    // A last try for what the file has not taken yet.
    if (s.status == PrefStatus::Degraded && s.retryable && !s.pending.empty() && !recover(s))
        Log::warning("PrefStore: " + std::to_string(s.pending.size()) + " changes could not be saved to " +
                     s.path + " before closing");
    // Comes last, since the retry and its warning need the path and the pending list.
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
    // Without a statement, memory mode counts as success, as there is no file to fall behind. A
    // degraded store that may retry does so at once, without waiting for the interval.
    if (!s.upsert) {
        if (s.status != PrefStatus::Degraded) return true;
        if (!s.retryable) return false;
        for (const auto& kv : values)
            keep(s, kv.first);
        return recover(s);
    }
    // Takes the write lock up front, so another program's lock shows before any row is written.
    int rc = s.db.exec("BEGIN IMMEDIATE");
    for (std::size_t i = 0; rc == SQLITE_OK && i < values.size(); ++i)
        if (const int w = writeRow(s, values[i].first, values[i].second); w != SQLITE_DONE) rc = w;
    if (rc == SQLITE_OK) rc = s.db.exec("COMMIT");
    if (rc != SQLITE_OK) {
        // Read before ROLLBACK, which would replace the message.
        const std::string detail = s.db.error();
        s.db.exec("ROLLBACK");
        // The rollback undoes the whole batch: if the second of three rows fails, the first is
        // gone from the file too, so all three are kept.
        for (const auto& kv : values)
            keep(s, kv.first);
        degrade(s, storageReason(rc), detail + "; " + storageAdvice(rc));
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

PrefStore::ScreenNotice PrefStore::screenNotice() {
    State& s = state();
    std::lock_guard lock(s.m);
    // Both are taken under one lock, so the serial belongs to the text.
    return {s.noticeSerial, s.screenNotice};
}

std::size_t PrefStore::pendingWrites() {
    State& s = state();
    std::lock_guard lock(s.m);
    return s.pending.size();
}

void PrefStore::tick(double realSeconds) {
    State& s = state();
    std::lock_guard lock(s.m);
    // This is the retry clock for set() and degrade() too; it moves only when tick() is called.
    // recover() stamps lastAttempt, so a failure at 10.0 with a one-second interval is tried again
    // from 11.0.
    s.now = realSeconds;
    if (s.status == PrefStatus::Degraded && s.retryable && !s.pending.empty() &&
        s.now - s.lastAttempt >= kRetrySeconds)
        recover(s);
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

// An exact name beats any prefix. With "Level" and "Level1" registered as prefixes, "Level12" fits
// both and takes the type of "Level1"; a prefix with no digits after it, or with other characters,
// does not match.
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
    // unique() removes only neighbours, hence the sort. One prefix registered under two types
    // stays listed twice.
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
