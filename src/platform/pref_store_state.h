#pragma once
// Inside the save store: the state shared by its reads and writes (pref_store.cpp) and by
// opening, checking and recovering the file (pref_store_open.cpp). Not for other code.
#include "platform/pref_store.h"
#include "platform/sqlite_file.h"

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform::prefs_internal {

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
    std::string notice;       // what is wrong while degraded, else ""
    std::string screenNotice; // the latest line for the player, kept until the next one
    unsigned noticeSerial = 0;
    bool warned = false;
    // Degraded but worth trying again (full disk, lock, read-only folder); false for a save of
    // a newer version or a path that is not a file, which are never written.
    bool retryable = false;
    // The file's entries are in the cache; false when it could not be read at all, so a
    // recovery reads the entries that this run has not written.
    bool loaded = false;
    // Keys written while the file could not take them, oldest first; each once.
    std::vector<std::string> pending;
    double now = 0.0, lastAttempt = -1e9;
    std::map<std::string, PrefType, std::less<>> known;
    std::vector<std::pair<std::string, PrefType>> knownPrefixes;
};

State& state();

extern const char* const kSchema;
extern const char* const kUpsert;
// How long a write waits for a lock held by another program before it is kept for later.
constexpr int kBusyMillis = 200;
// Real seconds between tries to write what is kept in memory.
constexpr double kRetrySeconds = 1.0;

// Opens `path` as the store (see PrefStore::open).
bool openStore(State& s, const std::string& path, std::string& message);
// Reads every entry into the cache; entries of an unknown shape are left in the file, unread.
// With `onlyAbsent` entries already in the cache are kept as they are.
int loadRows(State& s, std::size_t& skipped, bool onlyAbsent = false);
// From here on writes stay in memory; the file stays exactly as it was.
void degrade(State& s, const std::string& reason, const std::string& detail, bool retryable = true);
// A new line for the player (PrefStore::screenNotice).
void raiseNotice(State& s, const std::string& text);
// The degraded store's notice, said in other words.
void replaceNotice(State& s, const std::string& text);
// Binds and runs one upsert; returns the SQLite result code.
int writeRow(State& s, std::string_view key, const PrefValue& v);
// Reads the save at `path` through a copy, so nothing beside it changes; fills the cache.
bool readStoreCopy(State& s, const std::string& path, std::string& message);
// Opens the file again and writes what is kept in memory; true when saving works again.
bool recover(State& s);
void closeLocked(State& s, bool keepWal = false);

} // namespace platform::prefs_internal
