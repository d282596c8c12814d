// The save across real processes: the flipride binary writes, another run reads; a run killed
// with SIGKILL right after its writes loses none of them; the prefs tool end to end.
#include "platform/pref_store.h"

#include "platform_test_util.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <sys/wait.h>
#include <thread>

using namespace platform;
using testutil::ScratchDir;

namespace {

class PrefProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping here keeps the test body from running, so the tests can count on having a
        // binary to start.
        if (testutil::flipride().empty()) GTEST_SKIP() << "FLIPRIDE_BIN is not set (run through ctest)";
    }
    void TearDown() override { PrefStore::close(); }
};

// Counts the rows another process has committed so far, through its own read-only connection,
// which can't create the file by accident. Gives -1 while the file or the table doesn't exist yet,
// so a caller can poll from before the first write.
long long committedRows(const std::string& path) {
    sqlite3* db = nullptr;
    long long n = -1;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            n = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
    }
    // The handle must be closed even when opening failed, since SQLite usually hands one out then
    // too.
    sqlite3_close(db);
    return n;
}

} // namespace

TEST_F(PrefProcessTest, ASetInOneRunIsReadInTheNext) {
    ScratchDir dir;
    auto set = testutil::run({"prefs", "set", "Currency", "int", "1500", "--save-dir", dir.path()});
    ASSERT_EQ(set.exitCode, 0) << set.err;
    auto get = testutil::run({"prefs", "get", "Currency", "--save-dir", dir.path()});
    EXPECT_EQ(get.exitCode, 0) << get.err;
    EXPECT_EQ(get.out, "1500\n");

    // A game run with a script sees the same save, and its own writes reach the next run.
    testutil::writeFile(dir.file("a.txt"), "expect pref int Currency 1500\n"
                                           "set pref float SVolume 0.5\n"
                                           "set pref string PlayerCar \"Moto 2\"\n");
    auto a = testutil::run({"--headless", "--save-dir", dir.path(), "--script", dir.file("a.txt")});
    ASSERT_EQ(a.exitCode, 0) << a.err;
    testutil::writeFile(dir.file("b.txt"), "expect pref float SVolume 0.5\n"
                                           "expect pref string PlayerCar \"Moto 2\"\n"
                                           "expect pref int Currency 1501\n");
    auto b = testutil::run({"--headless", "--save-dir", dir.path(), "--script", dir.file("b.txt")});
    EXPECT_EQ(b.exitCode, 1);
    EXPECT_NE(b.err.find("b.txt:3: expected pref Currency int 1501, found int 1500"), std::string::npos)
        << b.err;
}

TEST_F(PrefProcessTest, AKilledRunLosesNoneOfItsWrites) {
    ScratchDir dir;
    std::string script;
    const int n = 40;
    // Writes Key0 to Key39 with seven times their index, so Key5 holds 35 and a value stored under
    // the wrong key would show.
    for (int i = 0; i < n; ++i)
        script += "set pref int Key" + std::to_string(i) + " " + std::to_string(i * 7) + "\n";
    script += "set pref string Last \"written\"\n";
    script += "wait 1000000\n"; // keeps running until it is killed
    testutil::writeFile(dir.file("s.txt"), script);

    const pid_t pid =
        testutil::start({"--headless", "--save-dir", dir.path(), "--script", dir.file("s.txt")});
    ASSERT_GT(pid, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Waits for 41 rows, the 40 numbers and Last, so the kill comes only once every write is
    // visible to another process. The deadline keeps a stuck run from hanging the test; the checks
    // on the values then fail instead.
    while (committedRows(dir.file("save.db")) < n + 1 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // SIGKILL can't be caught, so the run gets no chance to save anything on its way out.
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    // A run that ended by itself could have saved during a normal shutdown, which would prove
    // nothing here.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended before it was killed";

    std::string message;
    ASSERT_TRUE(PrefStore::open(dir.file("save.db"), message)) << message;
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(PrefStore::getInt("Key" + std::to_string(i)), i * 7) << i;
    EXPECT_EQ(PrefStore::getString("Last"), "written");
}

TEST_F(PrefProcessTest, WrongUsageIsOneLineAndExitTwo) {
    ScratchDir dir;
    const std::vector<std::vector<std::string>> cases = {
        {"prefs"},
        {"prefs", "frob"},
        {"prefs", "set", "Currency", "int"},
        {"prefs", "set", "Currency", "integer", "5"},
        {"prefs", "set", "Currency", "int", "lots"},
        {"prefs", "get", "Currency", "extra"},
        {"prefs", "list", "--no-such-flag"},
    };
    // Copies each row because the folder is appended to it. That also gives the bare "prefs" row a
    // second element, which the message below reads.
    for (auto args : cases) {
        args.insert(args.end(), {"--save-dir", dir.path()});
        auto r = testutil::run(args);
        EXPECT_EQ(r.exitCode, 2) << args[1];
        // Counting line ends checks that the error is one complete line, with no usage text after
        // it.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
}

TEST_F(PrefProcessTest, AGameRunSetsACorruptSaveAsideAndReadsRemoteSettings) {
    ScratchDir dir;
    // Neither file can be read as what it should be: 2048 '#' characters are no SQLite database,
    // and the JSON stops before its value. The run must still finish with code 0 and count one
    // warning for each.
    testutil::writeFile(dir.file("save.db"), std::string(2048, '#'));
    testutil::writeFile(dir.file("bad.json"), "{\"smallBannerPos\": ");
    auto r = testutil::run({"--headless", "--frames", "3", "--save-dir", dir.path(), "--remote-settings",
                            dir.file("bad.json"), "--report", dir.file("r.json")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("it was kept as"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("bad.json is not a JSON object"), std::string::npos) << r.err;
    // With exceptions turned off, a broken report gives a value that is not an object, and the
    // next check stops the test before any field is read.
    const auto report = nlohmann::json::parse(testutil::readFile(dir.file("r.json")), nullptr, false);
    ASSERT_TRUE(report.is_object());
    EXPECT_EQ(report["save"]["status"], "saving");
    EXPECT_EQ(report["warnings"], 2) << "one for the save, one for the settings";
    bool aside = false;
    // The copy set aside must carry the expected name prefix and the original bytes; rfind from
    // position 0 tests only the start of the name.
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        aside |= e.path().filename().string().rfind("save.db.corrupt-", 0) == 0 &&
                 testutil::readFile(e.path().string()) == std::string(2048, '#');
    EXPECT_TRUE(aside);
}
