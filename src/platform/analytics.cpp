/*
 * Stamps each event with UTC time, logs it and stores it in an SQLite table, or in a vector when
 * the table cannot be used. All entry points share one static state behind a mutex, and whether
 * its insert statement is set decides where record() puts an event. Opening a file verifies that
 * it is intact and carries this program's id, and may move it aside and start a new one. Reading
 * back returns the table rows first, then the events held in memory.
 */
#include "platform/analytics.h"

#include "engine/core/log.h"
#include "engine/core/wall_clock.h"
#include "platform/sqlite_file.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <ctime>
#include <mutex>

namespace platform {
namespace {

using engine::Log;

// The mutex guards all the other members. insert is declared after db so that it is destroyed
// first, while its connection still exists.
struct State {
    std::mutex m;
    Database db;
    Statement insert;
    std::vector<AnalyticsEvent> memory; // used while no table can be written
    std::string path;
};

State& state() {
    static State s;
    return s;
}

const char* kSchema = "CREATE TABLE IF NOT EXISTS events("
                      "id INTEGER PRIMARY KEY, time TEXT NOT NULL, standard INTEGER NOT NULL, "
                      "name TEXT NOT NULL, params TEXT NOT NULL)";

// strftime has no milliseconds, so they are taken from the clock separately and written at buf +
// n, over the terminator. Seven milliseconds become ".007Z"; the fixed width keeps the texts
// sortable by time.
std::string utcNow() {
    using namespace std::chrono;
    const auto now = engine::WallClock::now();
    const std::time_t t = system_clock::to_time_t(now);
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[40];
    const std::size_t n = std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
    std::snprintf(buf + n, sizeof buf - n, ".%03dZ", int(ms));
    return buf;
}

// The table has to exist before the INSERT is prepared, since SQLite resolves table names at that
// point. On false the statement is not usable, and record() falls back to memory.
bool prepare(State& s) {
    if (s.db.exec(kSchema) != SQLITE_OK) return false;
    s.insert =
        Statement(s.db.get(), "INSERT INTO events(time, standard, name, params) VALUES(?1, ?2, ?3, ?4)");
    return bool(s.insert);
}

// The event is logged before any storage is tried, so the log line appears even when the write
// fails.
void record(AnalyticsEvent e) {
    e.time = utcNow();
    std::string line = "Analytics: " + e.name;
    for (const auto& [k, v] : e.params)
        line += " " + k + "=" + std::to_string(v);
    Log::info(line);

    State& s = state();
    std::lock_guard lock(s.m);
    if (s.insert) {
        // Parameters are kept as a JSON array of pairs so their order survives.
        nlohmann::json ordered = nlohmann::json::array();
        for (const auto& [k, v] : e.params)
            ordered.push_back({k, v});
        // The replace handler substitutes invalid UTF-8 in a parameter name, where the default
        // would throw. A single parameter level = 3 is stored as [["level",3]].
        const std::string text = ordered.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        sqlite3_stmt* st = s.insert.get();
        sqlite3_bind_text(st, 1, e.time.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 2, e.standard ? 1 : 0);
        sqlite3_bind_text(st, 3, e.name.data(), int(e.name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 4, text.data(), int(text.size()), SQLITE_TRANSIENT);
        const int rc = s.insert.run();
        // Returning here keeps a written event out of the memory list, so events() does not list
        // it twice.
        if (rc == SQLITE_DONE) return;
        Log::warning("Analytics: cannot write " + s.path + ": " + storageReason(rc) +
                     "; keeping events in memory");
        // After one failed write the table is given up: with insert empty, later events go
        // straight to memory. The statement is released before the connection it belongs to.
        s.insert = Statement();
        s.db.close(true);
    }
    s.memory.push_back(std::move(e));
}

} // namespace

bool Analytics::open(const std::string& path, std::string& message) {
    State& s = state();
    std::lock_guard lock(s.m);
    s.insert = Statement();
    s.db.close();
    s.memory.clear();
    s.path = path;
    message.clear();
    // The second pass happens only after the first has moved an unusable file away, and then
    // creates a new file at the same path.
    for (int attempt = 0; attempt < 2; ++attempt) {
        int rc = s.db.open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        long long appId = 0, tables = 0;
        if (rc == SQLITE_OK) rc = s.db.queryInt("PRAGMA application_id", appId);
        if (rc == SQLITE_OK) rc = s.db.queryInt("SELECT count(*) FROM sqlite_schema", tables);
        std::string check = "ok";
        if (rc == SQLITE_OK) rc = s.db.queryText("PRAGMA quick_check", check);
        // A new file has id 0 and no tables and counts as ours; id 0 with tables present belongs
        // to something else.
        const bool ours = appId == kApplicationId || (appId == 0 && tables == 0);
        // Keeps the primary code of an extended result, so variants such as SQLITE_CORRUPT_VTAB
        // (267) compare equal to SQLITE_CORRUPT (11).
        const int code = rc & 0xff;
        if (attempt == 0 && (code == SQLITE_NOTADB || code == SQLITE_CORRUPT ||
                             (rc == SQLITE_OK && (!ours || check != "ok")))) {
            // The connection is closed before the file is moved. Other errors, such as a path that
            // cannot be opened, leave the file where it is.
            s.db.close(true);
            std::string err;
            const std::string aside = moveAside(path, err);
            if (aside.empty()) break;
            // This text survives a successful second pass, so open() can return true with a
            // message that is not empty.
            message = "The analytics file " + path + " could not be read; it was kept as " + aside + ".";
            Log::warning(message);
            continue;
        }
        if (rc == SQLITE_OK && appId == 0)
            rc = s.db.exec("PRAGMA application_id=" + std::to_string(kApplicationId));
        if (rc == SQLITE_OK) rc = s.db.exec("PRAGMA journal_mode=WAL");
        if (rc == SQLITE_OK && prepare(s)) return true;
        // prepare() reports only a bool, so when it is the step that failed, rc is still SQLITE_OK
        // and SQLITE_IOERR selects the reason text.
        message = "Analytics events are kept in memory only: " +
                  storageReason(rc == SQLITE_OK ? SQLITE_IOERR : rc) + " (" + path + ").";
        break;
    }
    s.insert = Statement();
    s.db.close(true);
    if (message.empty()) message = "Analytics events are kept in memory only: " + path + " cannot be used.";
    Log::warning(message);
    return false;
}

// If the open or prepare() fails, insert stays empty and events go to the vector, so callers need
// no error path.
void Analytics::openInMemory() {
    State& s = state();
    std::lock_guard lock(s.m);
    s.insert = Statement();
    s.db.close();
    s.memory.clear();
    s.path = ":memory:";
    if (s.db.open(":memory:", SQLITE_OPEN_READWRITE) == SQLITE_OK) prepare(s);
}

// Events recorded after this still work: they collect in the vector, until the next open or close
// clears it.
void Analytics::close() {
    State& s = state();
    std::lock_guard lock(s.m);
    s.insert = Statement();
    s.db.close();
    s.memory.clear();
    s.path.clear();
}

void Analytics::customEvent(const std::string& name, const AnalyticsParams& params) {
    record({name, params, false, {}});
}

void Analytics::levelComplete(int level) {
    record({kLevelComplete, {{"level", level}}, true, {}});
}
void Analytics::levelFail(int level) {
    record({kLevelFail, {{"level", level}}, true, {}});
}

std::vector<AnalyticsEvent> Analytics::events() {
    State& s = state();
    std::lock_guard lock(s.m);
    std::vector<AnalyticsEvent> out;
    if (s.db) {
        Statement q(s.db.get(), "SELECT time, standard, name, params FROM events ORDER BY id");
        while (q && sqlite3_step(q.get()) == SQLITE_ROW) {
            AnalyticsEvent e;
            // The length comes from SQLite and not from a terminator, so text with embedded zeros
            // is read whole; a NULL column gives an empty string.
            auto text = [&](int col) {
                const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(q.get(), col));
                return t ? std::string(t, std::size_t(sqlite3_column_bytes(q.get(), col))) : std::string();
            };
            e.time = text(0);
            e.standard = sqlite3_column_int(q.get(), 1) != 0;
            e.name = text(2);
            // With exceptions off, malformed JSON yields a discarded value that is not an array,
            // and the event is returned without parameters.
            const auto params = nlohmann::json::parse(text(3), nullptr, false);
            if (params.is_array())
                for (const auto& p : params)
                    if (p.is_array() && p.size() == 2 && p[0].is_string() && p[1].is_number_integer())
                        e.params.emplace_back(p[0].get<std::string>(), p[1].get<int>());
            out.push_back(std::move(e));
        }
    }
    out.insert(out.end(), s.memory.begin(), s.memory.end());
    return out;
}

} // namespace platform
