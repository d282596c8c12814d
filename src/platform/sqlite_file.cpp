/*
 * Wraps SQLite connections and statements, and handles database files that have to be moved out of
 * the way. Statement and Database each own one SQLite handle, with null meaning none, and hand
 * back SQLite's result codes instead of throwing. The renaming functions pick a free timestamped
 * name, move a database file or its side files there, and then prune older sets, which depends on
 * the exact form of those names. The last three functions turn a result code into a yes or no, a
 * reason or advice.
 */
#include "platform/sqlite_file.h"

#include "engine/core/wall_clock.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <system_error>
#include <tuple>
#include <vector>

namespace platform {

// A failed prepare leaves the statement null, so callers test it with operator bool before use.
// The length is passed along, so `sql` need not end in a zero byte. The persistent flag tells
// SQLite that the statement is likely to be kept and reused.
Statement::Statement(sqlite3* db, std::string_view sql) {
    if (sqlite3_prepare_v3(db, sql.data(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &s_, nullptr) !=
        SQLITE_OK)
        s_ = nullptr;
}

Statement::~Statement() {
    // Finalizing null does nothing, so a moved-from or failed statement needs no check here.
    sqlite3_finalize(s_);
}

Statement& Statement::operator=(Statement&& o) noexcept {
    // The statement held so far is finalized before the new one is taken; without this check a
    // self-move would finalize the one to keep.
    if (this != &o) {
        sqlite3_finalize(s_);
        s_ = o.s_;
        o.s_ = nullptr;
    }
    return *this;
}

// Steps past any rows and keeps the code of the last step, which would be lost behind the reset.
// Clearing the bindings makes unbound parameters NULL in the next run instead of repeating old
// values.
int Statement::run() {
    int rc = sqlite3_step(s_);
    while (rc == SQLITE_ROW)
        rc = sqlite3_step(s_);
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
    return rc;
}

void Statement::reset() {
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
}

// Closes whatever was open first, so one Database can be opened again on another path.
int Database::open(const std::string& path, int flags, int busyMillis) {
    close();
    const int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, and it has to be closed as
        // well.
        sqlite3_close(db_);
        db_ = nullptr;
        return rc;
    }
    // From here on codes carry detail above the low byte, which is why the functions at the end
    // mask with 0xff.
    sqlite3_extended_result_codes(db_, 1);
    // Another flipride (the prefs tool next to a running game) may hold the lock briefly.
    sqlite3_busy_timeout(db_, busyMillis);
    return rc;
}

void Database::close(bool keepWal) {
    if (!db_) return;
    if (keepWal) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // With close_v2 a Statement may outlive its Database: SQLite frees the connection once the
    // last statement is finalized.
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

std::string Database::error() const {
    return db_ ? sqlite3_errmsg(db_) : "no database";
}

int Database::exec(const std::string& sql) {
    return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
}

// No row and a NULL column both give SQLITE_OK with an empty `out`, so a caller cannot tell them
// from stored empty text. When the SQL does not compile, `out` keeps its old value.
int Database::queryText(const std::string& sql, std::string& out) {
    Statement s(db_, sql);
    if (!s) return sqlite3_errcode(db_);
    out.clear();
    const int rc = sqlite3_step(s.get());
    if (rc == SQLITE_ROW) {
        if (auto* t = sqlite3_column_text(s.get(), 0)) out = reinterpret_cast<const char*>(t);
        return SQLITE_OK;
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int Database::queryInt(const std::string& sql, long long& out) {
    Statement s(db_, sql);
    if (!s) return sqlite3_errcode(db_);
    out = 0;
    const int rc = sqlite3_step(s.get());
    if (rc == SQLITE_ROW) {
        out = sqlite3_column_int64(s.get(), 0);
        return SQLITE_OK;
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string fileTimestamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(engine::WallClock::now());
    std::tm tm{};
    // UTC keeps names in time order across clock changes for daylight saving. The format gives 15
    // characters, a width pruneSetAside counts on.
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

std::string immutableUri(const std::string& path) {
    std::string out = "file:";
    // These three characters would otherwise be read as an escape, the query or the fragment. '?'
    // is 0x3F, so its halves 3 and 15 give "%3F". The unsigned type keeps the table index from
    // going negative. SQLite reads such an address only when URI names are enabled for the open.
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

namespace {

// A name beside `path` with `word` and the time that no earlier file has taken.
std::string freeName(const std::string& path, const std::string& word) {
    namespace fs = std::filesystem;
    // symlink_status also sees a link whose target is gone. All three names must be free, so that
    // a set shares one stem; a second set in the same second gets "-1".
    std::error_code ec;
    const std::string base = path + "." + word + "-" + fileTimestamp();
    std::string target = base;
    for (int n = 1;
         fs::exists(fs::symlink_status(target, ec)) || fs::exists(fs::symlink_status(target + "-wal", ec)) ||
         fs::exists(fs::symlink_status(target + "-shm", ec));
         ++n)
        target = base + "-" + std::to_string(n);
    return target;
}

} // namespace

std::string moveAside(const std::string& path, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const std::string target = freeName(path, "corrupt");
    // The main file goes first: if it cannot be renamed, its companions stay with it.
    fs::rename(path, target, ec);
    if (ec) {
        error = ec.message();
        return "";
    }
    // A stale log next to a fresh file would be replayed into it; the companions go too.
    for (const char* side : {"-wal", "-shm"})
        if (fs::exists(fs::symlink_status(path + side, ec))) fs::rename(path + side, target + side, ec);
    pruneSetAside(path, target);
    return target;
}

std::string moveSideFilesAside(const std::string& path, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const std::string target = freeName(path, "leftover");
    for (const char* side : {"-wal", "-shm"}) {
        // Either file may be missing. With neither present nothing is renamed, yet a name is still
        // returned, so a non-empty result does not prove that a file was moved.
        if (!fs::exists(fs::symlink_status(path + side, ec))) continue;
        fs::rename(path + side, target + side, ec);
        if (ec) {
            error = ec.message();
            return "";
        }
    }
    pruneSetAside(path, target);
    return target;
}

void pruneSetAside(const std::string& path, const std::string& justMade, int keep) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path p(path);
    const std::string name = p.filename().string();
    const fs::path dir = p.has_parent_path() ? p.parent_path() : fs::path(".");
    const std::string made = fs::path(justMade).filename().string();
    // Sets by when they were made: the stamp after the word, then the "-n" of a second set
    // made in the same second. The set just made always stays, whatever its stamp says (a
    // headless run's clock starts in the past).
    using Key = std::tuple<std::string, long, std::string>;
    std::map<Key, std::vector<fs::path>> sets;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        const std::string n = e.path().filename().string();
        for (const std::string word : {".corrupt-", ".leftover-"}) {
            if (n.rfind(name + word, 0) != 0) continue;
            // For "save.db.corrupt-20261223-095700-2-wal" the stem is "20261223-095700-2-wal", and
            // without the side suffix "20261223-095700-2". The main file and its companions thus
            // fall under one key.
            std::string stem = n.substr(name.size() + word.size());
            for (const std::string side : {"-wal", "-shm"})
                if (stem.size() > side.size() &&
                    stem.compare(stem.size() - side.size(), side.size(), side) == 0)
                    stem.resize(stem.size() - side.size());
            if (name + word + stem == made) continue;
            // The search starts at 15, past the dash inside the stamp. The number is compared as a
            // number, so set 10 sorts after set 2.
            const std::size_t dash = stem.size() > 15 ? stem.find('-', 15) : std::string::npos;
            const long second =
                dash == std::string::npos ? 0 : std::strtol(stem.c_str() + dash + 1, nullptr, 10);
            sets[{stem.substr(0, std::min<std::size_t>(stem.size(), 15)), second, word}].push_back(e.path());
        }
    }
    // The set just made takes one of the `keep` places. With keep 5 and 7 other sets, extra is 7 -
    // 4 = 3, and the map's order makes those the oldest three. A keep below 1 counts as 1.
    int extra = int(sets.size()) - (std::max(keep, 1) - 1);
    for (auto it = sets.begin(); extra > 0 && it != sets.end(); ++it, --extra)
        for (const auto& f : it->second)
            fs::remove(f, ec);
}

bool isStorageFailure(int rc) {
    // The low byte is the primary code, so SQLITE_IOERR_WRITE and its relatives all match
    // SQLITE_IOERR.
    switch (rc & 0xff) {
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return true;
    default:
        return false;
    }
}

std::string storageAdvice(int rc) {
    switch (rc & 0xff) {
    case SQLITE_FULL:
        return "free some space on the disk";
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
        return "make the save folder writable";
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return "close the other program that has the save open";
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return "restart the game to set the damaged file aside";
    default:
        return "check that the disk has room and works";
    }
}

std::string storageReason(int rc) {
    switch (rc & 0xff) {
    case SQLITE_FULL:
        return "the disk is full";
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return "the save folder is read-only";
    case SQLITE_CANTOPEN:
        return "the save folder cannot be written";
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return "the save is locked by another program";
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return "the save file is damaged";
    default:
        // Compares the whole code, because the masked one cannot tell a failed write from other
        // I/O errors.
        if (rc == SQLITE_IOERR_WRITE || rc == SQLITE_IOERR_FSYNC || rc == SQLITE_IOERR_SHMSIZE) {
            // ENOSPC often surfaces as a write error rather than SQLITE_FULL.
            return "the disk cannot be written (full or failing)";
        }
        return std::string("the disk cannot be written (") + sqlite3_errstr(rc) + ")";
    }
}

} // namespace platform
