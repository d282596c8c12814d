#include "platform/prefs_command.h"

#include "platform/pref_store.h"
#include "platform_test_util.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace platform;
using testutil::ScratchDir;

namespace {

struct Result {
    int code;
    std::string out, err;
};

Result prefs(const std::vector<std::string>& args, const std::string& dir) {
    std::ostringstream out, err;
    const int code = runPrefsCommand(args, dir, out, err);
    return {code, out.str(), err.str()};
}

class PrefsCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        PrefStore::registerKnownKey("Currency", PrefType::Int);
        PrefStore::registerKnownPrefix("Speed", PrefType::Float);
    }
    void TearDown() override { PrefStore::clearKnownKeys(); }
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
    EXPECT_EQ(prefs({"list"}, dir_.path()).out, "Currency\tint\t1500\n"
                                                "Name\tstring\t\"tab\\there\"\n"
                                                "PlayerCar\tstring\t\"Moto 2\"\n"
                                                "Speed1\tfloat\t0.1\n");
}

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
    EXPECT_FALSE(std::filesystem::exists(dir_.file("save.db")));
}

TEST_F(PrefsCommandTest, ExportThenImportRoundTrips) {
    prefs({"set", "Currency", "int", "-7"}, dir_.path());
    prefs({"set", "Speed2", "float", "0.3"}, dir_.path());
    prefs({"set", "Reward", "string", "DoubleComplete \"x\""}, dir_.path());
    const std::string file = dir_.file("save.json");
    ASSERT_EQ(prefs({"export", file}, dir_.path()).code, 0);
    EXPECT_NE(testutil::readFile(file).find("\"value\": 0.3"), std::string::npos) << testutil::readFile(file);

    ScratchDir other;
    auto r = prefs({"import", file}, other.path());
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(prefs({"list"}, other.path()).out, prefs({"list"}, dir_.path()).out);
}

TEST_F(PrefsCommandTest, ImportChecksTheWholeFileBeforeWriting) {
    prefs({"set", "Currency", "int", "5"}, dir_.path());
    const std::string deep = "{\"A\": {\"type\": \"string\", \"value\": " + std::string(300000, '[') +
                             std::string(300000, ']') + "}}";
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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        testutil::writeFile(dir_.file("in.json"), c.json);
        auto r = prefs({"import", dir_.file("in.json")}, dir_.path());
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("nothing was imported"), std::string::npos) << r.err;
        EXPECT_EQ(prefs({"list"}, dir_.path()).out, "Currency\tint\t5\n");
    }
    auto missing = prefs({"import", dir_.file("none.json")}, dir_.path());
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.err.find("cannot read"), std::string::npos);
}
