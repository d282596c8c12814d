/*
 * Checks that the preference store and the command-line tool over it agree with the game's key
 * catalogue about the type of each key. The first test looks types up directly. The others run the
 * tool's commands on a directory of their own and compare exit code, output and error text, with
 * what one command stored being read back by a later one.
 */
#include "game/progress/save_keys.h"
#include "platform/pref_store.h"
#include "platform/prefs_command.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

using platform::PrefStore;
using platform::PrefType;

namespace {

PrefType expected(SaveKeyType t) {
    return t == SaveKeyType::Int     ? PrefType::Int
           : t == SaveKeyType::Float ? PrefType::Float
                                     : PrefType::String;
}

TEST(SaveKeyRegistration, TheStoreKnowsEveryKeyOfTheSaveFormat) {
    for (const auto& k : SaveKeys::catalogue()) {
        // A composed key needs its numbers before it can be looked up. 151 fits them all: a fail
        // counter reads it as mode 1, level 5 and the closing 1, the others as one plain number.
        const std::string concrete = k.composedWith.empty() ? k.name : k.name + "151";
        EXPECT_EQ(PrefStore::knownType(concrete), expected(k.type)) << concrete;
    }
    // This key also begins with "Speed", which is a float, so an int here shows that the longer
    // name was matched.
    EXPECT_EQ(PrefStore::knownType(SaveKeys::SpeedUpgrade(1)), PrefType::Int) << "not taken for Speed + n";
    EXPECT_EQ(PrefStore::knownType("NotAGameKey"), std::nullopt);
}

class PrefsToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep runs at the same time out of each other's saves.
        dir_ = std::filesystem::temp_directory_path() /
               ("flipride-prefs-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    int prefs(std::vector<std::string> args) {
        // The streams live as long as the test, so they are emptied to leave only the latest
        // command's text.
        out_.str("");
        err_.str("");
        return platform::runPrefsCommand(args, dir_.string(), out_, err_);
    }

    std::filesystem::path dir_;
    std::ostringstream out_, err_;
};

TEST_F(PrefsToolTest, SetRefusesAWrongTypeForAGameKey) {
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string err;
    };
    // A refused set returns 2 and names the right type. Keys the game does not know, like
    // SomethingElse, may take any type. FailCounter(1, 15) appears in the message as mode 1, level
    // 15 and a closing 1.
    const Case cases[] = {
        {{"set", "Currency", "string", "lots"}, 2, "'Currency' is an int in this game's save, not a string"},
        {{"set", "Speed1", "int", "3"}, 2, "'Speed1' is a float"},
        {{"set", "PlayerCar", "int", "1"}, 2, "'PlayerCar' is a string"},
        {{"set", SaveKeys::FailCounter(1, 15), "float", "2"}, 2, "'FailCounter1151' is an int"},
        {{"set", "Currency", "int", "1500"}, 0, ""},
        {{"set", "Speed1", "float", "3.5"}, 0, ""},
        {{"set", "SpeedUpgrade1", "int", "3"}, 0, ""},
        {{"set", "SomethingElse", "string", "free"}, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[1] + " " + c.args[2]);
        EXPECT_EQ(prefs(c.args), c.code);
        if (!c.err.empty()) {
            EXPECT_NE(err_.str().find(c.err), std::string::npos) << err_.str();
        }
    }
    EXPECT_EQ(prefs({"get", "Currency"}), 0);
    EXPECT_EQ(out_.str(), "1500\n") << "the refused string never reached the save";
}

TEST_F(PrefsToolTest, KeysListsTheSaveFormatAndListOnlyWhatIsStored) {
    ASSERT_EQ(prefs({"keys"}), 0);
    const std::string format = out_.str();
    // Each row is name, type and default value, separated by tabs; an empty string default is
    // printed as two quotes, and <n> marks a number to be filled in.
    for (const char* line : {"Currency\tint\t0\n", "PlayerCar\tstring\t\"\"\n", "SVolume\tfloat\t0\n",
                             "LevelPassed<n>\tint\t0\n", "Speed<n>\tfloat\t0\n", "SpeedUpgrade<n>\tint\t0\n"})
        EXPECT_NE(format.find(line), std::string::npos) << "missing: " << line;
    EXPECT_EQ(prefs({"keys", "extra"}), 2);

    ASSERT_EQ(prefs({"set", "Currency", "int", "1500"}), 0);
    ASSERT_EQ(prefs({"list"}), 0);
    // The whole output is compared, so a listed key with only a default value would fail this.
    EXPECT_EQ(out_.str(), "Currency\tint\t1500\n");
}

} // namespace
