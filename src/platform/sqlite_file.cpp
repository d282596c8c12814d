#include "platform/sqlite_file.h"

#include "engine/core/wall_clock.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace platform {

Statement::Statement(sqlite3* db, std::string_view sql) {
    if (sqlite3_prepare_v3(db, sql.data(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &s_, nullptr) !=
        SQLITE_OK)
        s_ = nullptr;
}

Statement::~Statement() {
    sqlite3_finalize(s_);
}

Statement& Statement::operator=(Statement&& o) noexcept {
    if (this != &o) {
        sqlite3_finalize(s_);
        s_ = o.s_;
        o.s_ = nullptr;
    }
    return *this;
}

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

int Database::open(const std::string& path, int flags) {
    close();
    const int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close(db_);
        db_ = nullptr;
        return rc;
    }
    sqlite3_extended_result_codes(db_, 1);
    // Another flipride (the prefs tool next to a running game) may hold the lock briefly.
    sqlite3_busy_timeout(db_, 2000);
    return rc;
}

void Database::close(bool keepWal) {
    if (!db_) return;
    if (keepWal) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

std::string Database::error() const {
    return db_ ? sqlite3_errmsg(db_) : "no database";
}

int Database::exec(const std::string& sql) {
    return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
}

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
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

std::string moveAside(const std::string& path, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::string base = path + ".corrupt-" + fileTimestamp();
    std::string target = base;
    for (int n = 1; fs::exists(target, ec) || fs::exists(target + "-wal", ec); ++n)
        target = base + "-" + std::to_string(n);
    fs::rename(path, target, ec);
    if (ec) {
        error = ec.message();
        return "";
    }
    // A stale log next to a fresh file would be replayed into it; the companions go too.
    for (const char* side : {"-wal", "-shm"})
        if (fs::exists(path + side, ec)) fs::rename(path + side, target + side, ec);
    return target;
}

bool isStorageFailure(int rc) {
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
        if (rc == SQLITE_IOERR_WRITE || rc == SQLITE_IOERR_FSYNC || rc == SQLITE_IOERR_SHMSIZE) {
            // ENOSPC often surfaces as a write error rather than SQLITE_FULL.
            return "the disk cannot be written (full or failing)";
        }
        return std::string("the disk cannot be written (") + sqlite3_errstr(rc) + ")";
    }
}

} // namespace platform
