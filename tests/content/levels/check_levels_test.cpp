// The level check: every shipped level loads and the autopilot finishes it; broken level
// folders get one clear line per problem and a failed check, through the binary too.
#include "content/levels/check_levels.h"
#include "support/run_game.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

using namespace levels;

namespace {

// Catches what printTable writes to a FILE as a string, for use in failure messages. The buffer
// and its size are sure only after fclose, so the string is built after it, and the buffer is then
// ours to free.
std::string table(const std::vector<LevelCheck>& rows) {
    char* buf = nullptr;
    std::size_t size = 0;
    std::FILE* f = open_memstream(&buf, &size);
    printTable(rows, f);
    std::fclose(f);
    std::string s(buf, size);
    std::free(buf);
    return s;
}

// Sets no folder and leaves riding at its default, unlike the fixture below, which turns riding
// off.
TEST(CheckLevels, EveryShippedLevelLoadsAndTheAutopilotFinishesIt) {
    CheckOptions o;
    o.jobs = 2;
    const auto rows = checkLevels(o);
    const std::string t = table(rows);
    // The fixed count makes a level that drops out of the listing fail the test, where allPassed
    // would look only at the rows that remain.
    ASSERT_EQ(rows.size(), 45u) << t;
    EXPECT_TRUE(allPassed(rows)) << t;
    int coins = 0, total = 0;
    for (const LevelCheck& r : rows) {
        EXPECT_GT(r.coinsTotal, 0) << r.mode << ":" << r.level << " has no coins";
        EXPECT_GT(r.airTime, 0.0f) << r.mode << ":" << r.level << " never leaves the ground";
        EXPECT_GT(r.coins, 0) << r.mode << ":" << r.level << " the ride collects no coin";
        EXPECT_GT(r.time, 0.0) << r.mode << ":" << r.level << " has no finish time";
        coins += r.coins;
        total += r.coinsTotal;
    }
    // Coins lie along the line the autopilot rides: nearly all of them are reached.
    EXPECT_GT(coins, total * 9 / 10) << t;
    std::printf("%s", t.c_str());
}

// Each test writes its own small level tree, as mode folder and file name, and checks that instead
// of the shipped levels. All tests of one process use the same path, so it is emptied both before
// and after each.
class BrokenLevels : public ::testing::Test {
protected:
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("flipride_check_levels_" + std::to_string(::getpid()));
    void SetUp() override { std::filesystem::remove_all(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Creates the mode folder when needed; the stream closes at the end of its statement, so the
    // text is on disk before a check reads it.
    void write(const std::string& file, const std::string& text) {
        std::filesystem::create_directories((dir / file).parent_path());
        std::ofstream(dir / file) << text;
    }
    // Checks one mode of the scratch tree by loading alone. Without the ride a level needs to be
    // well formed, not finishable.
    std::vector<LevelCheck> check(int mode) {
        CheckOptions o;
        o.modes = {mode};
        o.folder = dir.string();
        o.ride = false;
        return checkLevels(o);
    }
};

// A level with one extra piece.
std::string levelWith(const std::string& piece) {
    // The ground is objects[0], so the added piece is objects[1], the index the expected messages
    // name. An empty piece adds no comma and gives a valid level.
    return R"({"name": "Broken", "start": [0, 0.02], "finish": [60, 0], "objects": [
        {"type": "ground", "from": -10, "to": 80})" +
           (piece.empty() ? std::string() : ",\n        " + piece) + "]}";
}

// Each broken 01.json of mode 0, and the words of the line its row must carry.
TEST_F(BrokenLevels, EachBrokenFileFailsWithOneLineNamingItsFileObjectAndField) {
    // The messages are parts of the expected line, so wording around them may change. Many values
    // sit just outside a limit or break one ordering rule, such as a bridge from 20 to 12.
    const struct {
        std::string text;
        const char* message;
    } cases[] = {
        {"", "01.json: not valid JSON (at byte"},
        {R"({"name": "x", "start": [0, 0], "finish": [9, 0], "objects": [{"type": "ground", "from": 0, "to": 9}],)",
         "01.json: not valid JSON"},
        {R"({"name": "", "start": [0, 0], "finish": [9, 0], "objects": []})",
         "field 'name': expected a non-empty"},
        {R"({"name": "x", "start": [0, 0], "finish": [9, 0], "theme": "moon", "objects": []})",
         "field 'theme'"},
        {R"({"name": "x", "start": [0, 0], "finish": [9, 0], "objects": {}})",
         "field 'objects': expected an array"},
        {R"({"name": "x", "start": [0, 0], "finish": [9, 0], "objects": [{"type": "ground", "from": 0, "to": 9}],
             "groundColor": [1, 2, 0]})",
         "field 'groundColor': expected [r, g, b] numbers from 0 to 1"},
        {levelWith(R"({"type": "planks", "name": "Bridge", "from": 20, "to": 12})"),
         "objects[1] (planks \"Bridge\"): field 'to': must be greater than 'from'"},
        {levelWith(R"({"type": "planks", "from": 20, "to": 30, "pieces": 99})"),
         "objects[1] (planks): field 'pieces': at most 40"},
        {levelWith(R"({"type": "rampDown", "x": 20, "raised": 95})"),
         "objects[1] (rampDown): field 'raised': expected 0 to 90 degrees"},
        {levelWith(R"({"type": "rampDown", "x": 20, "trigger": 30})"),
         "objects[1] (rampDown): field 'trigger': must lie left of 'x'"},
        {levelWith(R"({"type": "rampRotate", "x": 20, "angle": 45})"),
         "objects[1] (rampRotate): field 'angle'"},
        {levelWith(R"({"type": "container", "x": 20, "top": 0.2})"),
         "objects[1] (container): field 'top': must be at least 0.5"},
        {levelWith(R"({"type": "containerRotate", "x": 20, "angle": -35})"),
         "objects[1] (containerRotate): field 'angle'"},
        {levelWith(R"({"type": "containerUp", "plate": 30, "x": 20})"),
         "objects[1] (containerUp): field 'plate': must lie left of 'x'"},
        {levelWith(R"({"type": "platform", "x": 20, "radius": 0})"),
         "objects[1] (platform): field 'radius': must be greater than 0"},
        {levelWith(R"({"type": "barrier", "x": 20, "height": 0.9})"),
         "objects[1] (barrier): field 'height': more than 0.4 cannot be ridden over"},
        {levelWith(R"({"type": "opponent", "start": [10, 0], "finish": 5})"),
         "objects[1] (opponent): field 'finish': must lie right of 'start'"},
        {levelWith(R"({"type": "parking", "from": 40, "to": 41})"),
         "objects[1] (parking): field 'to': must lie at least 2 right of 'from'"},
        {levelWith(R"({"type": "gate"})"), "objects[1] (gate): field 'at': missing"},
        {levelWith(R"({"type": "fuel", "at": [10, "up"]})"), "objects[1] (fuel): field 'at'"},
        {levelWith(R"({"type": "seeThrough", "x": 20, "colour": 1})"),
         "objects[1] (seeThrough): field 'colour': unknown field"},
        {levelWith(R"({"type": "trampoline", "x": 20})"),
         "objects[1] (trampoline): field 'type': unknown type 'trampoline'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Empties the tree so that nothing from the case before can add or change a row.
        std::filesystem::remove_all(dir);
        write("0/01.json", c.text);
        const auto rows = check(0);
        ASSERT_EQ(rows.size(), 10u); // level 1, then the nine the menu offers after it
        EXPECT_FALSE(rows[0].loaded);
        EXPECT_NE(rows[0].error.find(c.message), std::string::npos) << "got: " << rows[0].error;
        // The table gives a problem one line, so an error text must not contain a line break.
        EXPECT_EQ(rows[0].error.find('\n'), std::string::npos);
        EXPECT_FALSE(allLoaded(rows));
    }
}

// 1e400 is too large for a double, and the JSON parser rejects it as an error. The file is bad but
// present, so level 2 still passes; a missing file would have marked the later levels too.
TEST_F(BrokenLevels, ABadFileFailsOnlyItsOwnRow) {
    write("0/01.json", levelWith(R"({"type": "coin", "at": [1, 1e400]})"));
    write("0/02.json", levelWith(""));
    const auto rows = check(0);
    const std::string t = table(rows);
    ASSERT_GE(rows.size(), 2u) << t;
    EXPECT_NE(rows[0].error.find("not valid JSON"), std::string::npos) << t;
    EXPECT_TRUE(rows[1].loaded && rows[1].error.empty()) << t;
}

// Level n has its row at index n - 1, so rows[1] is the missing 02 and rows[10] the surplus 11.
// The misnamed 4.json has no level number to sort by and comes last.
TEST_F(BrokenLevels, MissingExtraAndMisnamedFilesEachGetTheirRow) {
    write("0/01.json", levelWith(""));
    write("0/03.json", levelWith(""));
    write("0/11.json", levelWith(""));
    write("0/4.json", levelWith(""));
    const auto rows = check(0);
    const std::string t = table(rows);
    ASSERT_EQ(rows.size(), 12u) << t; // 01-11, then the misnamed file
    EXPECT_TRUE(rows[0].loaded && rows[0].error.empty()) << t;
    EXPECT_NE(rows[1].error.find("02.json: missing"), std::string::npos) << t;
    // 03 is fine as a file, but the game stops the mode at the gap, so it is not ridden.
    EXPECT_TRUE(rows[2].loaded);
    // A row can be loaded and still carry an error, so both have to be looked at to call a level
    // good.
    EXPECT_NE(rows[2].error.find("an earlier level of this mode is missing"), std::string::npos) << t;
    EXPECT_NE(rows[10].error.find("11.json: the menu offers 10 levels in this mode"), std::string::npos) << t;
    EXPECT_NE(rows[11].error.find("4.json: not a level file name"), std::string::npos) << t;
    EXPECT_FALSE(allLoaded(rows));

    // An absent mode folder: every level is missing, nothing crashes.
    const auto none = check(2);
    ASSERT_EQ(none.size(), 16u);
    // The first row carries the problem with the folder itself.
    EXPECT_NE(none[0].error.find("cannot be listed"), std::string::npos) << table(none);
}

// Separates the two failing exit codes: 1 when the levels are at fault, 2 when the options are.
TEST_F(BrokenLevels, TheCommandExitsNonZeroOnABrokenFileAndOnBadOptions) {
    NEED_GAME_BINARY();
    // A height of 4 over a length of 1 is a slope of about 76 degrees, beyond the 63 allowed.
    write("1/01.json", levelWith(R"({"type": "kicker", "x": 5, "length": 1, "height": 4})"));
    const std::string out = [&] {
        const test::GameRun r =
            test::runBinary("check-levels --mode 1 --files-only --folder " + dir.string());
        EXPECT_EQ(r.code, 1);
        return r.output;
    }();
    // Matches the mode, level and loaded columns with their exact spacing, so a change to the
    // table's column widths must be followed here.
    EXPECT_NE(out.find("1     1      NO"), std::string::npos) << out;
    EXPECT_NE(out.find("(kicker): field 'height': steeper than 63 degrees"), std::string::npos) << out;
    // Only level 1 was written, so the next one must be reported as well: one bad file does not
    // end the listing.
    EXPECT_NE(out.find("1/02.json: missing"), std::string::npos) << out;

    // The numbers lie one step outside their ranges: mode 3 where 2 is the highest, and 0 jobs
    // where 1 is the lowest.
    const struct {
        const char* args;
        const char* message;
    } bad[] = {
        {"check-levels --mode 3", "--mode: wants a whole number from 0 to 2"},
        {"check-levels --jobs 0", "--jobs: wants a whole number from 1 to 64"},
        {"check-levels --bike Nope", "--bike"},
        {"check-levels extra", "unexpected 'extra'"},
    };
    for (const auto& b : bad) {
        const test::GameRun r = test::runBinary(b.args);
        EXPECT_EQ(r.code, 2) << b.args;
        EXPECT_NE(r.output.find(b.message), std::string::npos) << r.output;
    }
}

} // namespace
