/*
 * Drives PrefStore through its static calls and checks what a caller can see: typed reads, the key
 * list, status, log lines and the bytes left on disk. The store is shared by the whole process, so
 * the fixture opens an empty in-memory store before a test and closes it afterwards. Tests that
 * need a file open save.db in a scratch folder, write, close, then reopen it or look inside with
 * plain SQLite calls. Closing comes first because a second reader should find a finished file
 * rather than one still held by the store.
 */
#include "platform/pref_store.h"

#include "engine/core/log.h"
#include "platform_test_util.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>

using namespace platform;
using testutil::ScratchDir;

namespace {

class PrefStoreTest : public ::testing::Test {
protected:
    // The log is cleared as well as the store, since some tests search it for a message and an
    // older line would satisfy them.
    void SetUp() override {
        engine::Log::clear();
        PrefStore::openInMemory();
    }
    // Known keys are registered process-wide and dropped in a separate step, so that registrations
    // from one test do not answer knownType() in the next.
    void TearDown() override {
        PrefStore::close();
        PrefStore::clearKnownKeys();
    }
};

// Directory iteration has no fixed order, so the names are sorted to give the same result on each
// run.
std::vector<std::string> filesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Finds the renamed copy of a rejected save. rfind with position 0 is a starts-with test, and
// SQLite's -wal and -shm companions are skipped so that the main file is returned. The result is
// an empty string if nothing was set aside.
std::string asideFile(const std::string& dir) {
    for (const auto& n : filesIn(dir))
        if (n.rfind("save.db.corrupt-", 0) == 0 && n.find("-wal") == std::string::npos &&
            n.find("-shm") == std::string::npos)
            return dir + "/" + n;
    return "";
}

} // namespace

TEST_F(PrefStoreTest, AbsentKeysReadTheDefaults) {
    EXPECT_EQ(PrefStore::getInt("Currency"), 0);
    EXPECT_EQ(PrefStore::getFloat("SVolume"), 0.0f);
    EXPECT_EQ(PrefStore::getString("PlayerCar"), "");
    EXPECT_FALSE(PrefStore::hasKey("Currency"));
    EXPECT_TRUE(PrefStore::keys().empty());
}

// A value read as another type than it was written reads that type's default.
TEST_F(PrefStoreTest, ReadsOfAnotherTypeGiveTheDefault) {
    // A row holds one written type and the results of the three getters. Just the getter of the
    // matching type gives the value back: after setFloat("K", 2.5f), getInt gives 0 rather than 2,
    // and getString gives "" rather than "2.5".
    struct Case {
        const char* written;
        int asInt;
        float asFloat;
        const char* asString;
    } cases[] = {
        {"int", 1500, 0.0f, ""},
        {"float", 0, 2.5f, ""},
        {"string", 0, 0.0f, "Moto2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        // Starts the case from an empty store, so K holds nothing from the row before.
        PrefStore::openInMemory();
        const std::string w = c.written;
        if (w == "int") PrefStore::setInt("K", 1500);
        if (w == "float") PrefStore::setFloat("K", 2.5f);
        if (w == "string") PrefStore::setString("K", "Moto2");
        EXPECT_EQ(PrefStore::getInt("K"), c.asInt);
        EXPECT_EQ(PrefStore::getFloat("K"), c.asFloat);
        EXPECT_EQ(PrefStore::getString("K"), c.asString);
        // hasKey() ignores the type, which is how a caller tells a value of another type from an
        // absent key.
        EXPECT_TRUE(PrefStore::hasKey("K"));
    }
}

TEST_F(PrefStoreTest, KeysAreExactAndAWriteReplacesTheType) {
    PrefStore::setInt("Currency", 10);
    PrefStore::setInt("currency", 20);
    EXPECT_EQ(PrefStore::getInt("Currency"), 10);
    EXPECT_EQ(PrefStore::getInt("currency"), 20);
    PrefStore::setString("Currency", "lots");
    EXPECT_EQ(PrefStore::getInt("Currency"), 0);
    EXPECT_EQ(PrefStore::getString("Currency"), "lots");
    // Two entries, not three: the string took the place of the int under the same key. The
    // expected order puts the capital first, as byte order does.
    EXPECT_EQ(PrefStore::keys(), (std::vector<std::string>{"Currency", "currency"}));
}

TEST_F(PrefStoreTest, ValuesSurviveReopeningTheFile) {
    ScratchDir dir;
    std::string message;
    ASSERT_TRUE(PrefStore::open(dir.file("save.db"), message)) << message;
    EXPECT_EQ(PrefStore::status(), PrefStatus::Saving);
    // The explicit length keeps the zero byte at index 1, where a plain C string would end after
    // "a". The text has 26 characters, so 27 also takes in the literal's closing zero, and the key
    // must come back with both zeros intact.
    const std::string odd = std::string("a\0b'; DROP TABLE prefs; --", 27);
    // The smallest int is written as a subtraction because 2147483648 does not fit an int before
    // the minus sign is applied. The later write of 2000 replaces it, and that last value is the
    // one expected after reopening.
    PrefStore::setInt("Currency", -2147483647 - 1);
    PrefStore::setFloat("SVolume", 0.1f);
    PrefStore::setString("PlayerCar", "Moto3");
    PrefStore::setString(odd, odd); // keys come from outside: bound, never pasted into SQL
    PrefStore::setInt("Currency", 2000);
    PrefStore::close();
    EXPECT_EQ(PrefStore::getInt("Currency"), 0) << "closing leaves an empty in-memory store";

    ASSERT_TRUE(PrefStore::open(dir.file("save.db"), message)) << message;
    EXPECT_EQ(PrefStore::getInt("Currency"), 2000);
    EXPECT_EQ(PrefStore::getFloat("SVolume"), 0.1f);
    EXPECT_EQ(PrefStore::getString("PlayerCar"), "Moto3");
    EXPECT_EQ(PrefStore::getString(odd), odd);
    // Five writes but four keys, as Currency was written twice.
    EXPECT_EQ(PrefStore::keys().size(), 4u);
}

TEST_F(PrefStoreTest, TheFileIsMarkedAsOursInWalMode) {
    ScratchDir dir;
    std::string message;
    ASSERT_TRUE(PrefStore::open(dir.file("save.db"), message));
    PrefStore::setInt("Currency", 1);
    PrefStore::close();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dir.file("save.db").c_str(), &db), SQLITE_OK);
    // Returns the first column of the first row as text, or an empty string if there is no row. A
    // statement that fails to prepare leaves st null, which sqlite3_step reports as an error and
    // sqlite3_finalize accepts, so a bad query shows up as a failed comparison.
    auto one = [&](const char* sql) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        std::string v;
        if (sqlite3_step(st) == SQLITE_ROW) v = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
        return v;
    };
    EXPECT_EQ(one("PRAGMA application_id"), std::to_string(PrefStore::kApplicationId));
    EXPECT_EQ(one("PRAGMA user_version"), std::to_string(PrefStore::kSchemaVersion));
    // WAL mode is recorded in the database file itself, so this new connection reports it without
    // having set it.
    EXPECT_EQ(one("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(one("SELECT type || ':' || value FROM prefs WHERE key = 'Currency'"), "int:1");
    sqlite3_close(db);
}

TEST_F(PrefStoreTest, NotANumberIsNotStored) {
    PrefStore::setFloat("SVolume", 0.5f);
    // The refused write must leave the earlier 0.5 in place, not remove the key or store a zero,
    // and must say so in the log.
    PrefStore::setFloat("SVolume", std::nanf(""));
    EXPECT_EQ(PrefStore::getFloat("SVolume"), 0.5f);
    EXPECT_TRUE(engine::Log::contains("not a number for 'SVolume'"));
}

// Files that are not a readable store are renamed aside, byte for byte, and a fresh store
// takes their place.
TEST_F(PrefStoreTest, AnUnreadableFileIsSetAsideAndAFreshStoreStarts) {
    // Makes a sound SQLite database that lacks the application id PrefStore writes, so being
    // readable by SQLite is not enough to be accepted.
    auto foreignDb = [](const std::string& path) {
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_exec(db, "CREATE TABLE scores(x); INSERT INTO scores VALUES(1)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    };
    // Writes 300 keys of 40 characters so that the data spreads over several database pages, which
    // gives the damage below something to hit beyond the first page. Closing the store lets SQLite
    // fold its log into the main file before the bytes are read.
    auto ourStore = [](const std::string& path, const char* extraSql) {
        std::string m;
        PrefStore::open(path, m);
        for (int i = 0; i < 300; ++i)
            PrefStore::setString("Key" + std::to_string(i), std::string(40, 'x'));
        PrefStore::close();
        if (extraSql) {
            sqlite3* db = nullptr;
            sqlite3_open(path.c_str(), &db);
            sqlite3_exec(db, extraSql, nullptr, nullptr, nullptr);
            sqlite3_close(db);
        }
    };
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        const char* reason;
    } cases[] = {
        {"text file", [](const std::string& p) { testutil::writeFile(p, std::string(5000, 'z')); },
         "not a database"},
        {"another program's database", foreignDb, "not a FlipRide save"},
        {"damaged pages",
         [&](const std::string& p) {
             ourStore(p, nullptr);
             std::string bytes = testutil::readFile(p);
             ASSERT_GT(bytes.size(), 4 * 4096u);
             // Overwrites bytes 4112 to 12287. With 4096-byte pages that is nearly the whole of
             // the second and third, while the first page with the file header stays intact. The
             // file therefore still looks like a store at first sight and the fault lies deeper
             // in.
             for (std::size_t i = 4096 + 16; i < 3 * 4096; ++i)
                 bytes[i] = char(0xA5);
             testutil::writeFile(p, bytes);
         },
         "could not be read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        const std::string path = dir.file("save.db");
        c.make(path);
        const std::string before = testutil::readFile(path);
        // Building the file may itself open a store, so the log is emptied here to keep just the
        // lines of the open under test.
        engine::Log::clear();
        std::string message;
        EXPECT_TRUE(PrefStore::open(path, message));
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        EXPECT_TRUE(engine::Log::contains("it was kept as")) << message;
        const std::string aside = asideFile(dir.path());
        ASSERT_FALSE(aside.empty());
        EXPECT_EQ(testutil::readFile(aside), before);
        EXPECT_EQ(PrefStore::status(), PrefStatus::Saving);
        EXPECT_TRUE(PrefStore::keys().empty());
        PrefStore::setInt("Currency", 5);
        PrefStore::close();
        // The string still holds the reason from the first open, so finding it empty below shows
        // that a clean open resets it.
        EXPECT_TRUE(PrefStore::open(path, message));
        EXPECT_EQ(PrefStore::getInt("Currency"), 5);
        EXPECT_TRUE(message.empty()) << message;
        PrefStore::close();
    }
}

// SQLite takes a file of zero bytes as a new database. The store must do the same, with no message
// and no renamed copy.
TEST_F(PrefStoreTest, AnEmptyFileIsAFreshStoreNotACorruptOne) {
    ScratchDir dir;
    testutil::writeFile(dir.file("save.db"), "");
    std::string message;
    EXPECT_TRUE(PrefStore::open(dir.file("save.db"), message));
    EXPECT_TRUE(message.empty()) << message;
    EXPECT_EQ(asideFile(dir.path()), "");
}

TEST_F(PrefStoreTest, AMissingFolderLeavesTheStoreInMemory) {
    ScratchDir dir;
    std::string message;
    // open() returns false here, yet the store goes on working in memory: the value set below
    // reads back, and isDegraded() and notice() tell the caller that it is not being saved.
    EXPECT_FALSE(PrefStore::open(dir.file("no/such/folder/save.db"), message));
    EXPECT_TRUE(PrefStore::isDegraded());
    EXPECT_FALSE(PrefStore::notice().empty());
    PrefStore::setInt("Currency", 7);
    EXPECT_EQ(PrefStore::getInt("Currency"), 7);
}

TEST_F(PrefStoreTest, KnownKeysAndComposedKeys) {
    PrefStore::registerKnownKey("Currency", PrefType::Int);
    PrefStore::registerKnownKey("FirstRun", PrefType::Int);
    PrefStore::registerKnownPrefix("FirstRun", PrefType::Int);
    PrefStore::registerKnownPrefix("Speed", PrefType::Float);
    PrefStore::registerKnownPrefix("SpeedUpgrade", PrefType::Int);
    // A prefix matches when a number follows it. Speed1 is a float, but bare Speed and Speed1x are
    // unknown. SpeedUpgrade1 is an int through the longer prefix, because after Speed the rest
    // would be "Upgrade1". Bare FirstRun is known through its exact registration, not through the
    // prefix of the same name.
    struct Case {
        const char* key;
        std::optional<PrefType> type;
    } cases[] = {
        {"Currency", PrefType::Int},  {"currency", std::nullopt},  {"FirstRun", PrefType::Int},
        {"FirstRun2", PrefType::Int}, {"Speed1", PrefType::Float}, {"SpeedUpgrade1", PrefType::Int},
        {"Speed", std::nullopt},      {"Speed1x", std::nullopt},   {"SpeedUpgrade", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PrefStore::knownType(c.key), c.type) << c.key;
}
