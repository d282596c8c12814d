// The save store when something else is wrong with the save: a lock held by another program,
// a leftover or foreign log, a save of a newer version, a file too small to be a save, and a
// folder, pipe or device in its place. Nothing intact is set aside or changed, the player is
// told, and writes kept in memory reach the file once it takes them again.
#include "platform/pref_store.h"

#include "engine/core/log.h"
#include "platform/sqlite_file.h"
#include "platform_test_util.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <map>
#include <sys/stat.h>

using namespace platform;
using testutil::ScratchDir;
namespace fs = std::filesystem;

namespace {

// A file's bytes as a short text, so a failed comparison prints a line rather than the file.
std::string digest(const std::string& bytes) {
    return std::to_string(bytes.size()) + " bytes, hash " + std::to_string(std::hash<std::string>{}(bytes));
}

std::map<std::string, std::string> snapshot(const std::string& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(dir))
        files[e.path().filename().string()] = fs::is_regular_file(e.symlink_status())
                                                  ? digest(testutil::readFile(e.path().string()))
                                                  : "(other)";
    return files;
}

void sql(const std::string& path, const char* text) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, text, nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// A save holding Currency 1500, closed cleanly.
void makeSave(const std::string& path) {
    std::string m;
    PrefStore::open(path, m);
    PrefStore::setInt("Currency", 1500);
    PrefStore::setString("PlayerCar", "Moto2");
    PrefStore::close();
}

class PrefStoreRecoveryTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::clear(); }
    void TearDown() override { PrefStore::close(); }
    std::string save() const { return dir_.file("save.db"); }
    ScratchDir dir_;
};

} // namespace

TEST_F(PrefStoreRecoveryTest, ALockHeldForSecondsDelaysWritesAndLosesNone) {
    makeSave(save());
    std::string message;
    ASSERT_TRUE(PrefStore::open(save(), message)) << message;
    const unsigned noticesBefore = PrefStore::screenNotice().serial;

    // Another program takes the write lock and keeps it.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(save().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    double t = 0.0;
    for (int i = 1; i <= 600; ++i) {
        PrefStore::setInt("Currency", 2000 + i);
        if (i % 10 == 0) PrefStore::tick(t += 1.0 / 60.0 * 10);
    }
    PrefStore::setString("PlayerCar", "Moto3");
    EXPECT_TRUE(PrefStore::isDegraded());
    EXPECT_EQ(PrefStore::pendingWrites(), 2u);
    EXPECT_GT(PrefStore::screenNotice().serial, noticesBefore);
    EXPECT_NE(PrefStore::notice().find("locked by another program"), std::string::npos)
        << PrefStore::notice();
    EXPECT_TRUE(engine::Log::contains("close the other program"));

    // The lock goes; within a second the kept writes are on disk, and saving goes on.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    PrefStore::tick(t += 1.5);
    EXPECT_EQ(PrefStore::status(), PrefStatus::Saving);
    EXPECT_EQ(PrefStore::pendingWrites(), 0u);
    EXPECT_NE(PrefStore::screenNotice().text.find("Saving works again"), std::string::npos);
    PrefStore::setInt("Diamond", 3);
    PrefStore::close();

    ASSERT_TRUE(PrefStore::open(save(), message)) << message;
    EXPECT_EQ(PrefStore::getInt("Currency"), 2600);
    EXPECT_EQ(PrefStore::getString("PlayerCar"), "Moto3");
    EXPECT_EQ(PrefStore::getInt("Diamond"), 3);
}

TEST_F(PrefStoreRecoveryTest, WritesKeptWhileLockedAreWrittenOnClose) {
    makeSave(save());
    std::string message;
    ASSERT_TRUE(PrefStore::open(save(), message));
    sqlite3* other = nullptr;
    sqlite3_open(save().c_str(), &other);
    sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
    PrefStore::setInt("Currency", 7);
    ASSERT_TRUE(PrefStore::isDegraded());
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    PrefStore::close(); // no tick came: closing tries once more
    ASSERT_TRUE(PrefStore::open(save(), message));
    EXPECT_EQ(PrefStore::getInt("Currency"), 7);
}

TEST_F(PrefStoreRecoveryTest, AForeignLogNeverGetsTheIntactSaveSetAside) {
    makeSave(save());
    const std::string before = testutil::readFile(save());
    // Another program's database, killed before its log was copied in.
    const std::string foreign = dir_.file("other.db");
    sqlite3* db = nullptr;
    sqlite3_open(foreign.c_str(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; CREATE TABLE t(x); INSERT INTO t VALUES(randomblob(9000))",
                 nullptr, nullptr, nullptr);
    fs::copy_file(foreign + "-wal", save() + "-wal");
    sqlite3_close(db);

    std::string message;
    EXPECT_TRUE(PrefStore::open(save(), message)) << message;
    EXPECT_EQ(PrefStore::getInt("Currency"), 1500);
    EXPECT_EQ(PrefStore::status(), PrefStatus::Saving);
    bool mainAside = false, logAside = false;
    for (const auto& [name, bytes] : snapshot(dir_.path())) {
        mainAside = mainAside || name.find(".corrupt-") != std::string::npos;
        logAside = logAside || (name.find("save.db.leftover-") == 0 && name.size() > 4 &&
                                name.compare(name.size() - 4, 4, "-wal") == 0);
    }
    EXPECT_FALSE(mainAside);
    EXPECT_TRUE(logAside) << message;
    PrefStore::close();
    EXPECT_EQ(testutil::readFile(save()).substr(0, 100), before.substr(0, 100));
}

TEST_F(PrefStoreRecoveryTest, ASaveOfANewerVersionIsReadAndNeverTouched) {
    makeSave(save());
    sql(save(), "PRAGMA user_version=99");
    const auto before = snapshot(dir_.path());
    std::string message;
    EXPECT_FALSE(PrefStore::open(save(), message));
    EXPECT_NE(message.find("belongs to a newer FlipRide; progress made now is not saved"), std::string::npos)
        << message;
    EXPECT_EQ(PrefStore::screenNotice().text,
              "This save belongs to a newer FlipRide; progress made now is not saved.");
    EXPECT_EQ(PrefStore::getInt("Currency"), 1500);
    PrefStore::setInt("Currency", 1);
    PrefStore::tick(100.0);
    PrefStore::close();
    EXPECT_EQ(snapshot(dir_.path()), before);
}

TEST_F(PrefStoreRecoveryTest, AFileOfAByteOrLessIsAFreshStartOnlyWhenItIsAlone) {
    struct Case {
        const char* name;
        std::string bytes;
        bool otherFiles;
        bool fresh;
    } cases[] = {
        {"empty, alone", "", false, true},
        {"one byte, alone", "x", false, true},
        {"empty, beside a copy set aside", "", true, false},
        {"one byte, beside a copy set aside", "x", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        const std::string path = dir.file("save.db");
        testutil::writeFile(path, c.bytes);
        if (c.otherFiles) testutil::writeFile(path + ".corrupt-20260101-000000", "an older save");
        const auto before = snapshot(dir.path());
        std::string message;
        EXPECT_EQ(PrefStore::open(path, message), c.fresh) << message;
        PrefStore::setInt("Currency", 5);
        PrefStore::close();
        if (c.fresh) {
            EXPECT_TRUE(message.empty()) << message;
            ASSERT_TRUE(PrefStore::open(path, message));
            EXPECT_EQ(PrefStore::getInt("Currency"), 5);
            PrefStore::close();
        } else {
            EXPECT_NE(message.find("other save files"), std::string::npos) << message;
            EXPECT_EQ(snapshot(dir.path()), before);
        }
    }
}

TEST_F(PrefStoreRecoveryTest, AFolderPipeOrDeviceInPlaceOfTheSaveIsRefusedAtOnce) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        const char* says;
    } cases[] = {
        {"folder", [](const std::string& p) { fs::create_directory(p); }, "is a folder"},
        {"pipe", [](const std::string& p) { ::mkfifo(p.c_str(), 0600); }, "is a named pipe"},
        {"device", [](const std::string& p) { fs::create_symlink("/dev/null", p); }, "is a device"},
        {"pipe as the log", [](const std::string& p) { ::mkfifo((p + "-wal").c_str(), 0600); },
         "-wal is a named pipe"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        const std::string path = dir.file("save.db");
        c.make(path);
        const auto before = snapshot(dir.path());
        std::string message;
        EXPECT_FALSE(PrefStore::open(path, message)); // returns rather than blocking on a pipe
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
        EXPECT_NE(PrefStore::screenNotice().text.find("not being saved"), std::string::npos);
        PrefStore::setInt("Currency", 5);
        EXPECT_EQ(PrefStore::getInt("Currency"), 5);
        PrefStore::tick(100.0);
        PrefStore::close();
        EXPECT_EQ(snapshot(dir.path()), before);
    }
}

TEST_F(PrefStoreRecoveryTest, OnlyTheNewestCopiesSetAsideAreKept) {
    // Eight older sets, some with their logs, and one damaged save to set aside now.
    for (int i = 0; i < 8; ++i) {
        const std::string stem = save() + ".corrupt-2026010" + std::to_string(i) + "-000000";
        testutil::writeFile(stem, "old");
        if (i % 2) testutil::writeFile(stem + "-wal", "old log");
    }
    testutil::writeFile(save(), std::string(5000, 'z'));
    std::string message;
    EXPECT_TRUE(PrefStore::open(save(), message));
    PrefStore::close();
    std::vector<std::string> kept;
    for (const auto& [name, bytes] : snapshot(dir_.path()))
        if (name.find(".corrupt-") != std::string::npos) kept.push_back(name);
    // Five sets: the four newest old ones (one of them with its log) and today's.
    ASSERT_EQ(kept.size(), 7u);
    EXPECT_EQ(kept.front(), "save.db.corrupt-20260104-000000");
    const std::string today = kept.back();
    EXPECT_EQ(testutil::readFile(dir_.file(today)), std::string(5000, 'z'));

    // Sets stamped later than now (a clock that was ahead), two of them in one second: the
    // set made now still stays, and "-12" counts as later than "-2".
    for (const char* stem :
         {"20991231-000000-2", "20991231-000000-12", "20991231-000001", "20991231-000002", "20991231-000003"})
        testutil::writeFile(save() + ".corrupt-" + stem, "ahead");
    testutil::writeFile(save(), std::string(5000, 'q'));
    EXPECT_TRUE(PrefStore::open(save(), message));
    PrefStore::close();
    kept.clear();
    for (const auto& [name, bytes] : snapshot(dir_.path()))
        if (name.find(".corrupt-") != std::string::npos && name.find("-wal") == std::string::npos)
            kept.push_back(name);
    ASSERT_EQ(kept.size(), 5u);
    EXPECT_EQ(testutil::readFile(dir_.file(kept[0])), std::string(5000, 'q'));
    EXPECT_EQ(kept[1], "save.db.corrupt-20991231-000000-12");
    EXPECT_EQ(kept[4], "save.db.corrupt-20991231-000003");
}
