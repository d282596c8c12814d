// Opening the save file: checking that it is ours and intact, setting aside what cannot be
// read (never an intact main file for the sake of its side files), refusing what must not be
// touched, and coming back to the file once it can be written again.
#include "engine/core/log.h"
#include "platform/pref_store_state.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace platform::prefs_internal {

namespace fs = std::filesystem;
using engine::Log;

const char* const kSchema = "CREATE TABLE IF NOT EXISTS prefs("
                            "key TEXT PRIMARY KEY NOT NULL, "
                            "type TEXT NOT NULL CHECK(type IN ('int','float','string')), "
                            "value NOT NULL) WITHOUT ROWID";
const char* const kUpsert = "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
                            "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";

namespace {

bool isCorruption(int rc) {
    const int base = rc & 0xff;
    return base == SQLITE_CORRUPT || base == SQLITE_NOTADB || base == SQLITE_PROTOCOL;
}

enum class Check { Ok, Fresh, Unusable, Newer, Unwritable };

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
        why = "it belongs to a newer FlipRide";
        return Check::Newer;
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

// WAL with full sync (a write is on the disk before the call returns, so a power cut loses
// nothing the game was told was saved), our marks on a fresh file, and the table.
int prepareFile(Database& db, bool fresh, std::string& mode) {
    int rc = db.queryText("PRAGMA journal_mode=WAL", mode);
    if (rc == SQLITE_OK) rc = db.exec("PRAGMA synchronous=FULL");
    if (rc == SQLITE_OK && fresh) {
        rc = db.exec("PRAGMA application_id=" + std::to_string(PrefStore::kApplicationId));
        if (rc == SQLITE_OK) rc = db.exec("PRAGMA user_version=" + std::to_string(PrefStore::kSchemaVersion));
    }
    return rc == SQLITE_OK ? db.exec(kSchema) : rc;
}

bool exists(const std::string& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

bool hasSideFiles(const std::string& path) {
    return exists(path + "-wal") || exists(path + "-shm");
}

// Other files of this save: its side files or copies set aside earlier.
bool hasOtherSaveFiles(const std::string& path) {
    if (hasSideFiles(path)) return true;
    std::error_code ec;
    const fs::path p(path);
    const std::string name = p.filename().string();
    const fs::path dir = p.has_parent_path() ? p.parent_path() : fs::path(".");
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        const std::string n = e.path().filename().string();
        if (n != name && n.rfind(name + ".", 0) == 0) return true;
    }
    return false;
}

// "" for a regular file (or nothing there); otherwise what is in its place. Opening a pipe
// would block the game and a device is nobody's save, so neither is ever opened.
std::string specialKind(const std::string& path) {
    for (const std::string& p : {path, path + "-wal", path + "-shm"}) {
        std::error_code ec;
        const auto st = fs::status(p, ec);
        if (ec || !fs::exists(st) || fs::is_regular_file(st)) continue;
        const std::string what = fs::is_directory(st)                                 ? "a folder"
                                 : fs::is_fifo(st)                                    ? "a named pipe"
                                 : fs::is_block_file(st) || fs::is_character_file(st) ? "a device"
                                 : fs::is_socket(st)                                  ? "a socket"
                                                                                      : "not a file";
        return p + " is " + what;
    }
    return "";
}

// The header's application id and schema version, read as bytes: asking SQLite would make
// side files beside a save that must not be touched.
bool headerSaysNewer(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    unsigned char h[100] = {};
    if (!f.read(reinterpret_cast<char*>(h), sizeof h) || std::memcmp(h, "SQLite format 3", 16) != 0)
        return false;
    auto be32 = [&](int at) {
        return (std::uint32_t(h[at]) << 24) | (std::uint32_t(h[at + 1]) << 16) |
               (std::uint32_t(h[at + 2]) << 8) | std::uint32_t(h[at + 3]);
    };
    return be32(68) == std::uint32_t(PrefStore::kApplicationId) &&
           std::int32_t(be32(60)) > PrefStore::kSchemaVersion;
}

std::uintmax_t sizeOf(const std::string& p) {
    std::error_code ec;
    const auto n = fs::file_size(p, ec);
    return ec ? 0 : n;
}

// The file is there but cannot be written: read what it holds and play on from memory.
void openReadOnly(State& s, const std::string& reason, std::string& message, bool retryable = true,
                  const std::string& advice = "", bool immutableOnly = false) {
    s.db.close(true);
    std::string why;
    int rc = SQLITE_OK;
    bool loaded = false;
    if (exists(s.path)) {
        for (int attempt = immutableOnly ? 1 : 0; attempt < 2 && !loaded; ++attempt) {
            // A WAL store needs its shared-memory file; when that cannot be made, read the
            // main file as immutable (a clean shutdown leaves everything in it).
            rc = attempt == 0 ? s.db.open(s.path, SQLITE_OPEN_READONLY, kBusyMillis)
                              : s.db.open(immutableUri(s.path), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
            if (rc != SQLITE_OK) continue;
            const Check c = checkStore(s.db, why, rc);
            std::size_t skipped = 0;
            if (c == Check::Fresh ||
                ((c == Check::Ok || c == Check::Newer) && loadRows(s, skipped) == SQLITE_OK))
                loaded = true;
            else
                s.cache.clear();
            s.db.close(true);
        }
    }
    s.loaded = loaded;
    s.status = PrefStatus::Memory; // degrade() below flips it and warns
    std::string detail = loaded ? "" : "nothing could be read from it";
    if (!advice.empty()) detail += (detail.empty() ? "" : "; ") + advice;
    degrade(s, reason, detail, retryable);
    message = s.notice + " (" + s.path + ")";
}

bool openFile(State& s, const std::string& path, std::string& message, int stage);

// Renames an unreadable file aside (kept, never deleted) and starts a fresh store in its place.
bool setAsideAndRestart(State& s, const std::string& path, const std::string& why, std::string& message) {
    s.cache.clear();
    s.upsert = Statement();
    s.db.close(true);
    std::string err;
    const std::string aside = moveAside(path, err);
    if (aside.empty()) {
        s.status = PrefStatus::Memory;
        degrade(s, "the save file cannot be read", why, false);
        message = "The save file " + path + " cannot be read (" + why + ") and could not be moved aside (" +
                  err + "); progress is not being saved.";
        Log::error(message);
        return false;
    }
    message = "The save file " + path + " could not be read (" + why + "); it was kept as " + aside +
              " and a new save was started.";
    Log::warning(message);
    raiseNotice(s, "Your save could not be read. It was kept as " + fs::path(aside).filename().string() +
                       " and a new save was started.");
    std::string more;
    const bool ok = openFile(s, path, more, 2);
    if (!more.empty()) message += " " + more;
    return ok;
}

// Stages: 0 first try, 1 after the side files were set aside, 2 after the main file was.
bool openFile(State& s, const std::string& path, std::string& message, int stage) {
    s.path = path;
    if (const std::string kind = specialKind(path); !kind.empty()) {
        s.cache.clear();
        s.loaded = true;
        degrade(s, kind + ", not a save file", "move it away to save again", false);
        s.notice = "Progress is not being saved: " + kind + ", not a save file. Nothing there was touched.";
        // The screen names the file only; the log has the whole path.
        const std::string folder = fs::path(path).parent_path().string() + "/";
        raiseNotice(s, "Progress is not being saved: " +
                           (kind.rfind(folder, 0) == 0 ? kind.substr(folder.size()) : kind) +
                           ", not a save file.");
        message = s.notice;
        return false;
    }
    // A file of no more than a byte holds no save. It is a fresh start when it is all there is;
    // next to other save files it may be a save that was cut short, so nothing is touched.
    if (exists(path) && sizeOf(path) <= 1 && stage == 0) {
        if (!hasOtherSaveFiles(path)) {
            std::error_code ec;
            if (sizeOf(path) == 1) fs::remove(path, ec);
        } else if (sizeOf(path + "-wal") == 0) {
            s.cache.clear();
            s.loaded = true;
            degrade(s, "the save file is empty but other save files lie beside it", "", false);
            message = s.notice + " (" + path + ")";
            Log::warning("PrefStore: " + path +
                         " is empty but other save files lie beside it; nothing was "
                         "changed. Move the save files aside by hand to start a new save.");
            return false;
        }
    }
    if (headerSaysNewer(path) && !exists(path + "-wal")) {
        openReadOnly(s, "this save belongs to a newer FlipRide", message, false, "", true);
        replaceNotice(s, "This save belongs to a newer FlipRide; progress made now is not saved.");
        message = s.notice + " (" + path + ")";
        return false;
    }
    int rc = s.db.open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, kBusyMillis);
    if (rc != SQLITE_OK || sqlite3_db_readonly(s.db.get(), "main") == 1) {
        const int why = rc == SQLITE_OK ? SQLITE_READONLY : rc;
        openReadOnly(s, storageReason(why), message, true, storageAdvice(why));
        return false;
    }
    std::string why;
    const Check c = checkStore(s.db, why, rc);
    if (c == Check::Newer) {
        openReadOnly(s, "this save belongs to a newer FlipRide", message, false);
        replaceNotice(s, "This save belongs to a newer FlipRide; progress made now is not saved.");
        message = s.notice + " (" + path + ")";
        return false;
    }
    if (c == Check::Unwritable) {
        openReadOnly(s, storageReason(rc), message, true, storageAdvice(rc));
        return false;
    }
    if (c == Check::Unusable) {
        // A leftover or foreign log can make an intact file look damaged: try without it first.
        if (stage == 0 && hasSideFiles(path)) {
            s.cache.clear();
            s.db.close(true);
            std::string err;
            const std::string aside = moveSideFilesAside(path, err);
            if (!aside.empty()) {
                Log::warning("PrefStore: " + path + " did not open with the log beside it (" + why +
                             "); the log was kept as " + aside + "-wal");
                std::string more;
                const bool ok = openFile(s, path, more, 1);
                message = "The save's log could not be used and was kept as " + aside + "-wal." +
                          (more.empty() ? "" : " " + more);
                if (ok)
                    raiseNotice(s, "Your save's last changes could not be read; they were kept as " +
                                       fs::path(aside).filename().string() + "-wal.");
                return ok;
            }
        }
        if (stage < 2) return setAsideAndRestart(s, path, why, message);
        openReadOnly(s, "the save file cannot be read", message, false);
        return false;
    }

    std::string mode;
    rc = prepareFile(s.db, c == Check::Fresh, mode);
    std::size_t skipped = 0;
    if (rc == SQLITE_OK) rc = loadRows(s, skipped);
    if (rc == SQLITE_OK) {
        s.upsert = Statement(s.db.get(), kUpsert);
        if (!s.upsert) rc = sqlite3_errcode(s.db.get());
    }
    // Damage that the check did not catch but reading the entries did.
    if (isCorruption(rc) && stage < 2) return setAsideAndRestart(s, path, sqlite3_errstr(rc), message);
    if (rc != SQLITE_OK) {
        s.cache.clear();
        openReadOnly(s, storageReason(rc), message, true, storageAdvice(rc));
        return false;
    }
    if (mode != "wal")
        Log::info("PrefStore: " + path + " is in '" + mode + "' journal mode (no WAL on this disk)");
    if (skipped)
        Log::warning("PrefStore: " + std::to_string(skipped) + " entries in " + path +
                     " have an unknown shape and are ignored");
    s.loaded = true;
    s.status = PrefStatus::Saving;
    return true;
}

} // namespace

bool openStore(State& s, const std::string& path, std::string& message) {
    return openFile(s, path, message, 0);
}

bool readStoreCopy(State& s, const std::string& path, std::string& message) {
    s.path = path;
    if (!exists(path)) return true;
    if (const std::string kind = specialKind(path); !kind.empty()) {
        message = kind + ", not a save file";
        return false;
    }
    // A copy in a folder of our own: opening the save itself could replay its log into it,
    // make side files or wait on a lock.
    std::string tmpl = (fs::temp_directory_path() / "flipride-read-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) {
        message = "cannot make a folder to read " + path + " in";
        return false;
    }
    const std::string copy = tmpl + "/save.db";
    std::error_code ec, none;
    fs::copy_file(path, copy, ec);
    if (!ec && fs::is_regular_file(path + "-wal", none)) fs::copy_file(path + "-wal", copy + "-wal", ec);
    bool ok = !ec;
    if (!ok) message = "cannot read " + path + " (" + ec.message() + ")";
    if (ok && s.db.open(copy, SQLITE_OPEN_READWRITE, kBusyMillis) == SQLITE_OK) {
        std::string why;
        int rc = SQLITE_OK;
        const Check c = checkStore(s.db, why, rc);
        std::size_t skipped = 0;
        if (c == Check::Ok || c == Check::Newer) rc = loadRows(s, skipped);
        if (c == Check::Unusable || c == Check::Unwritable || rc != SQLITE_OK) {
            ok = false;
            s.cache.clear();
            message = path + " cannot be read (" + (why.empty() ? sqlite3_errstr(rc) : why) + ")";
        }
    } else if (ok) {
        ok = false;
        message = path + " cannot be read";
    }
    s.db.close(true);
    fs::remove_all(tmpl, ec);
    return ok;
}

bool recover(State& s) {
    s.lastAttempt = s.now;
    if (!s.retryable || s.path.empty() || !specialKind(s.path).empty()) return false;
    // A short wait for a lock here: the game is running and this is tried again soon.
    int rc = s.db.open(s.path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, 50);
    std::string why;
    Check c = Check::Unwritable;
    if (rc == SQLITE_OK && sqlite3_db_readonly(s.db.get(), "main") != 1) c = checkStore(s.db, why, rc);
    if (c != Check::Ok && c != Check::Fresh) {
        s.db.close(true);
        return false;
    }
    std::string mode;
    rc = prepareFile(s.db, c == Check::Fresh, mode);
    if (rc == SQLITE_OK) rc = s.db.exec("BEGIN IMMEDIATE");
    // The file's entries that this run never read (it could not) join the cache, under ours.
    std::size_t skipped = 0;
    if (rc == SQLITE_OK && !s.loaded && c == Check::Ok) rc = loadRows(s, skipped, true);
    if (rc == SQLITE_OK) {
        s.upsert = Statement(s.db.get(), kUpsert);
        if (!s.upsert) rc = sqlite3_errcode(s.db.get());
    }
    std::vector<std::string> keys = s.pending;
    if (c == Check::Fresh || !s.loaded) // a file started afresh gets everything this run holds
        for (const auto& [k, v] : s.cache)
            keys.push_back(k);
    for (std::size_t i = 0; rc == SQLITE_OK && i < keys.size(); ++i) {
        auto it = s.cache.find(keys[i]);
        if (it == s.cache.end()) continue;
        if (const int w = writeRow(s, it->first, it->second); w != SQLITE_DONE) rc = w;
    }
    if (rc == SQLITE_OK) rc = s.db.exec("COMMIT");
    if (rc != SQLITE_OK) {
        s.db.exec("ROLLBACK");
        s.upsert = Statement();
        s.db.close(true);
        return false;
    }
    const std::size_t written = s.pending.size();
    s.pending.clear();
    s.loaded = true;
    s.status = PrefStatus::Saving;
    s.notice.clear();
    s.warned = false;
    Log::info("PrefStore: saving to " + s.path + " works again; " + std::to_string(written) +
              " changes kept in memory were written");
    raiseNotice(s, "Saving works again; nothing was lost.");
    return true;
}

} // namespace platform::prefs_internal
