/*
 * Runs the prefs command in-process and compares its exit code, output and error text with what a
 * user should see. Calls share no open store in the tests: what one command leaves for the next is
 * the save.db in the folder passed to it. Exit code 0 means done, 2 means the arguments were
 * refused, and 1 means that the arguments were understood but the work could not be carried out.
 * Many tests also look at the folder afterwards, because a refused or read-only command must leave
 * it as it was.
 */
#include "platform/prefs_command.h"

#include "platform/pref_store.h"
#include "platform_test_util.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <sys/stat.h>

using namespace platform;
using testutil::ScratchDir;

namespace {

struct Result {
    int code;
    std::string out, err;
};

// Captures both streams in strings, so a test can check that an error went to err and a value to
// out.
Result prefs(const std::vector<std::string>& args, const std::string& dir) {
    std::ostringstream out, err;
    const int code = runPrefsCommand(args, dir, out, err);
    return {code, out.str(), err.str()};
}

class PrefsCommandTest : public ::testing::Test {
protected:
    // These registrations give the command something to check types against: Currency must be an
    // int, and Speed followed by a number a float. Keys outside them, such as PlayerCar, may take
    // whichever type is given.
    void SetUp() override {
        PrefStore::registerKnownKey("Currency", PrefType::Int);
        PrefStore::registerKnownPrefix("Speed", PrefType::Float);
    }
    void TearDown() override { PrefStore::clearKnownKeys(); }
    // googletest builds a new fixture object for each test, so each one starts with its own empty
    // folder.
    ScratchDir dir_;
};

} // namespace

TEST_F(PrefsCommandTest, SetGetAndList) {
    EXPECT_EQ(prefs({"set", "Currency", "int", "1500"}, dir_.path()).code, 0);
    EXPECT_EQ(prefs({"set", "Speed1", "float", "0.1"}, dir_.path()).code, 0);
    EXPECT_EQ(prefs({"set", "PlayerCar", "string", "Moto 2"}, dir_.path()).code, 0);
    EXPECT_EQ(prefs({"set", "Name", "string", "tab\there"}, dir_.path()).code, 0);
    EXPECT_EQ(prefs({"get", "Currency"}, dir_.path()).out, "1500\n");
    EXPECT_EQ(prefs({"get", "Speed1"}, dir_.path()).out, "0.1\n");
    EXPECT_EQ(prefs({"get", "PlayerCar"}, dir_.path()).out, "Moto 2\n");
    // The listing is sorted by key, not by order of writing, and puts tabs between its columns.
    // Strings are quoted and escaped so that a tab inside a value cannot pass for a column break,
    // while get prints the bare text.
    EXPECT_EQ(prefs({"list"}, dir_.path()).out, "Currency\tint\t1500\n"
                                                "Name\tstring\t\"tab\\there\"\n"
                                                "PlayerCar\tstring\t\"Moto 2\"\n"
                                                "Speed1\tfloat\t0.1\n");
}

// Opening a store creates its file, so reading commands have to notice the absent save first. An
// empty list counts as success with code 0, but asking for one key that is not there gives 1.
TEST_F(PrefsCommandTest, ReadingAFolderWithoutASaveCreatesNothing) {
    auto r = prefs({"list"}, dir_.path());
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "");
    r = prefs({"get", "Currency"}, dir_.path());
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("no value is stored under 'Currency'"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir_.file("save.db")));
}

TEST_F(PrefsCommandTest, BadValuesAndWrongTypesAreRefusedAndNothingIsWritten) {
    // K is not a registered key, so its rows fail on the value or type name alone. 1e39 is a valid
    // double but lies beyond the float range of about 3.4e38, and "2,5" uses a comma for the
    // decimal point. The Currency and Speed3 rows have well-formed values and fail on the
    // registered type.
    struct Case {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"set", "K", "int", "1.5"}, "a whole number for an int, not '1.5'"},
        {{"set", "K", "int", "99999999999"}, "from -2147483648 to 2147483647"},
        {{"set", "K", "int", ""}, "a whole number"},
        {{"set", "K", "float", "nan"}, "a finite number"},
        {{"set", "K", "float", "1e39"}, "a finite number"},
        {{"set", "K", "float", "2,5"}, "a finite number"},
        {{"set", "K", "bool", "1"}, "the type must be int, float or string"},
        {{"set", "", "int", "1"}, "the key must not be empty"},
        {{"set", "Currency", "float", "2"}, "'Currency' is an int in this game's save, not a float"},
        {{"set", "Speed3", "int", "2"}, "'Speed3' is a float in this game's save, not an int"},
        {{"export"}, "export needs one FILE"},
        {{"import", "a", "b"}, "import needs one FILE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        auto r = prefs(c.args, dir_.path());
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    // Checked after the whole table: a refused set must not leave even an empty save behind.
    EXPECT_FALSE(std::filesystem::exists(dir_.file("save.db")));
}

TEST_F(PrefsCommandTest, ExportThenImportRoundTrips) {
    prefs({"set", "Currency", "int", "-7"}, dir_.path());
    prefs({"set", "Speed2", "float", "0.3"}, dir_.path());
    // The quotes inside the value have to be escaped in the JSON and restored on import.
    prefs({"set", "Reward", "string", "DoubleComplete \"x\""}, dir_.path());
    const std::string file = dir_.file("save.json");
    ASSERT_EQ(prefs({"export", file}, dir_.path()).code, 0);
    EXPECT_NE(testutil::readFile(file).find("\"value\": 0.3"), std::string::npos) << testutil::readFile(file);

    ScratchDir other;
    auto r = prefs({"import", file}, other.path());
    ASSERT_EQ(r.code, 0) << r.err;
    // Comparing the two listings covers keys, types and values at once, including the negative int
    // and the float.
    EXPECT_EQ(prefs({"list"}, other.path()).out, prefs({"list"}, dir_.path()).out);
}

TEST_F(PrefsCommandTest, ImportChecksTheWholeFileBeforeWriting) {
    prefs({"set", "Currency", "int", "5"}, dir_.path());
    // 300000 nested arrays would exhaust the stack of code that walks them recursively. The string
    // is a named variable declared before the table because the table keeps just its c_str()
    // pointer.
    const std::string deep = "{\"A\": {\"type\": \"string\", \"value\": " + std::string(300000, '[') +
                             std::string(300000, ']') + "}}";
    // Several rows put a good entry A before the bad one, so an import that wrote entries as it
    // read them would leave A in the save. 4294967296 is 2 to the power 32 and would turn into 0
    // if it were cut to 32 bits. In the last row the key decodes to real control characters, and
    // the error must show them as escapes, not send them to the terminal.
    struct Case {
        const char* json;
        const char* message;
    } cases[] = {
        {"{\"A\": {\"type\": \"int\", \"value\": 1}, ", "not valid JSON"},
        {"[1, 2]", "must hold a JSON object"},
        {"{\"A\": {\"type\": \"int\", \"value\": 1}, \"B\": 3}", "'B' must be an object"},
        {"{\"A\": {\"type\": \"int\", \"value\": 1}, \"B\": {\"type\": \"int\", \"value\": 1.5}}",
         "whole number"},
        {"{\"A\": {\"type\": \"int\", \"value\": 1}, \"B\": {\"type\": \"int\", \"value\": 4294967296}}",
         "whole number"},
        {"{\"A\": {\"type\": \"int\", \"value\": 1}, \"B\": {\"type\": \"float\", \"value\": \"x\"}}",
         "finite number"},
        {"{\"A\": {\"type\": \"int\", \"value\": 1}, \"B\": {\"type\": \"string\", \"value\": 2}}",
         "needs a string"},
        {"{\"A\": {\"type\": \"int\", \"value\": 1}, \"B\": {\"type\": \"long\", \"value\": 2}}",
         "must be \"int\""},
        {"{\"A\": {\"type\": \"int\", \"value\": 1}, \"Currency\": {\"type\": \"string\", \"value\": \"9\"}}",
         "'Currency' is an int"},
        {"{\"A\": {\"type\": \"int\", \"value\": 1, \"extra\": 2}}", "exactly"},
        {deep.c_str(), "needs a string, not an array"},
        {"{\"A\": {\"type\": \"int\", \"value\": 1}, \"\": {\"type\": \"int\", \"value\": 2}}",
         "a key must not be empty"},
        {"{\"A\\u0007\\u001b[2J\": {\"type\": \"long\", \"value\": 2}}", "\"A\\u0007\\u001b[2J\" has type"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        testutil::writeFile(dir_.file("in.json"), c.json);
        auto r = prefs({"import", dir_.file("in.json")}, dir_.path());
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("nothing was imported"), std::string::npos) << r.err;
        // The save held Currency 5 before the loop and must list exactly that after each failed
        // import.
        EXPECT_EQ(prefs({"list"}, dir_.path()).out, "Currency\tint\t5\n");
    }
    auto missing = prefs({"import", dir_.file("none.json")}, dir_.path());
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.err.find("cannot read"), std::string::npos);
}

namespace {

// Every file in the folder with its bytes, to see that a command changed nothing.
// A file's bytes as a short text, so a failed comparison prints a line rather than the file.
std::string digest(const std::string& bytes) {
    // std::hash need not give the same number in another run of the program. That does not matter
    // here, as both sides of a comparison are computed in the same run.
    return std::to_string(bytes.size()) + " bytes, hash " + std::to_string(std::hash<std::string>{}(bytes));
}

// Keyed by file name, so a file that is added, removed or renamed shows up as well as one whose
// bytes changed. Entries that are not regular files are noted without being read.
std::map<std::string, std::string> snapshot(const std::string& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        files[e.path().filename().string()] =
            e.is_regular_file() ? digest(testutil::readFile(e.path().string())) : "(other)";
    return files;
}

} // namespace

TEST_F(PrefsCommandTest, ReadingCommandsChangeNothingBesideTheSave) {
    struct Case {
        const char* name;
        std::function<void(const std::string& dir)> make;
    } cases[] = {
        {"a damaged save",
         [](const std::string& d) { testutil::writeFile(d + "/save.db", std::string(5000, 'z')); }},
        {"a save with its log left beside it",
         [](const std::string& d) {
             // Creates the save with the value 5 in the main file, which the update below then
             // overrides in the log.
             prefs({"set", "Currency", "int", "5"}, d);
             // A copy of the file as a killed run leaves it: main file and log, no checkpoint.
             sqlite3* db = nullptr;
             sqlite3_open((d + "/save.db").c_str(), &db);
             // Normally the last connection to close copies the log into the main file and deletes
             // it. Turning that off leaves 6 in the log while the main file still says 5.
             sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
             sqlite3_exec(db, "PRAGMA journal_mode=WAL; UPDATE prefs SET value = 6 WHERE key = 'Currency'",
                          nullptr, nullptr, nullptr);
             sqlite3_close(db);
         }},
        {"a save of a newer version",
         [](const std::string& d) {
             prefs({"set", "Currency", "int", "5"}, d);
             sqlite3* db = nullptr;
             sqlite3_open((d + "/save.db").c_str(), &db);
             // The store keeps its schema version in user_version, so changing that number is
             // enough to make the save look newer.
             sqlite3_exec(db, "PRAGMA user_version=99", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        c.make(dir.path());
        // Taken after the case is built and before the first command, then compared after each
        // command, so a change is pinned to the one that made it.
        const auto before = snapshot(dir.path());
        // The first list is spelled out as a vector so that the element type can be deduced; the
        // shorter braces after it convert to that type.
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"list"}, {"get", "Currency"}, {"keys"}, {"export", "-"}}) {
            prefs(args, dir.path());
            EXPECT_EQ(snapshot(dir.path()), before) << args[0];
        }
    }
    // What a reading command sees of the save with its log: the last write, from the log.
    ScratchDir dir;
    // Index 1 is the row with the log left beside it, so this line depends on the order of the
    // table. Reading 5 here would mean the log had been ignored.
    cases[1].make(dir.path());
    EXPECT_EQ(prefs({"get", "Currency"}, dir.path()).out, "6\n");
}

TEST_F(PrefsCommandTest, ExportReplacesOnlyARegularFileAndSaysWhyNot) {
    prefs({"set", "Currency", "int", "5"}, dir_.path());
    ScratchDir out;
    // A link planted where the export goes, pointing at a file that must stay as it is.
    testutil::writeFile(out.file("victim"), "keep me");
    // Writing through the link would change the victim file, so the command must look at the link
    // itself and not at what it points to.
    std::filesystem::create_symlink(out.file("victim"), out.file("link.json"));
    std::filesystem::create_directory(out.file("folder"));
    // Opening a pipe for writing blocks until a reader appears, and there is none here. The
    // command has to recognise it beforehand or the test would hang.
    ASSERT_EQ(::mkfifo(out.file("pipe").c_str(), 0600), 0);
    struct Case {
        std::string target;
        const char* says;
    } cases[] = {
        {out.file("folder"), "it is a folder"},
        {out.file("link.json"), "symbolic link"},
        {out.file("pipe"), "not a file"},
        {out.file("no/such/dir/save.json"), "does not exist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        auto r = prefs({"export", c.target}, dir_.path());
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        // "Success" is the usual system text for error number 0. Finding it would mean the message
        // was built from an error code that no failed call had set.
        EXPECT_EQ(r.err.find("Success"), std::string::npos) << r.err;
    }
    EXPECT_EQ(testutil::readFile(out.file("victim")), "keep me");
    // Over an earlier export it works, and leaves no temporary file behind.
    testutil::writeFile(out.file("save.json"), "old");
    EXPECT_EQ(prefs({"export", out.file("save.json")}, dir_.path()).code, 0);
    EXPECT_NE(testutil::readFile(out.file("save.json")).find("\"Currency\""), std::string::npos);
    std::size_t files = 0;
    // A name starting with a dot counts as 100, so one hidden leftover pushes the total far past
    // 5. A leftover with an ordinary name would make it 6.
    for (const auto& e : std::filesystem::directory_iterator(out.path()))
        files += e.path().filename().string()[0] == '.' ? 100 : 1;
    EXPECT_EQ(files, 5u); // victim, link, folder, pipe, save.json
}
