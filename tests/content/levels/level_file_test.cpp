// Level files: every field is checked and a bad one is named with its file and object;
// the shipped levels all load.
#include "content/levels/level_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace levels;

namespace {

// The one valid course the tests share: it is parsed directly below and also written to disk by
// the LevelFolder tests. AGoodFileGivesEveryPiece looks pieces up by index, so reordering the
// objects breaks it. The ground's depth and the level's sky are left out on purpose, because their
// defaults are checked.
const char* kGood = R"({
  "name": "Test", "start": [0, 0.02], "finish": [50, 0],
  "objects": [
    { "type": "ground", "from": -10, "to": 60 },
    { "type": "ramp", "name": "Kicker", "from": [10, 0], "to": [14, 2] },
    { "type": "kicker", "x": 20, "length": 4, "height": 1 },
    { "type": "coin", "at": [5, 1] },
    { "type": "checkpoint", "at": [30, 0] }
  ]
})";

TEST(LevelFile, AGoodFileGivesEveryPiece) {
    std::string error;
    auto level = parseLevel(kGood, "01.json", error);
    ASSERT_TRUE(level) << error;
    EXPECT_EQ(level->name, "Test");
    // Fatal on a wrong count, since the lines below index into the list. Pieces keep the order of
    // the file's objects.
    ASSERT_EQ(level->pieces.size(), 5u);
    EXPECT_EQ(level->pieces[0].kind, Piece::Kind::Ground);
    EXPECT_FLOAT_EQ(level->pieces[0].depth, 2.0f); // the default
    EXPECT_EQ(level->pieces[1].name, "Kicker");
    EXPECT_FLOAT_EQ(level->pieces[1].base, 0.0f); // the ramp's low end
    EXPECT_EQ(level->pieces[2].kind, Piece::Kind::Kicker);
    EXPECT_EQ(level->pieces[3].a, glm::vec2(5, 1));
    // kGood names no sky, so this is the default and not a value read from the text.
    EXPECT_EQ(level->sky, "day");
}

// Each bad file, and the words its one-line message must hold.
TEST(LevelFile, ABadFieldIsNamedWithItsFileAndObject) {
    // Some texts break two rules at once, so the table also fixes which fault is reported: the
    // one-number 'start' comes with an empty 'objects', yet 'start' must be named. Object indexes
    // count from 0, so a second object is objects[1]. The steep kicker rises 5 over a length of 1,
    // about 79 degrees and so past the limit of 63.
    const struct {
        const char* text;
        // Searched for inside the error, not compared whole, so it can stop before a part that
        // varies, such as the byte offset after "at byte ".
        const char* message;
    } cases[] = {
        {"{", "01.json: not valid JSON (at byte "},
        {"[1, 2]", "01.json: level: expected an object, got array"},
        {R"({"start": [0,0], "finish": [9,0], "objects": []})", "01.json: level: field 'name': missing"},
        {R"({"name": "x", "start": [0], "finish": [9,0], "objects": []})",
         "01.json: level: field 'start': expected [x, y] numbers"},
        {R"({"name": "x", "start": [9,0], "finish": [0,0], "objects": []})",
         "01.json: level: field 'finish': must lie right of 'start'"},
        {R"({"name": "x", "start": [0,0], "finish": [9,0], "objects": [], "colour": 1})",
         "01.json: level: field 'colour': unknown field"},
        {R"({"name": "x", "start": [0,0], "finish": [9,0], "sky": "mars", "objects": []})",
         "01.json: level: field 'sky': expected one of day, sunset, night, city"},
        {R"({"name": "x", "start": [0,0], "finish": [9,0], "objects": []})",
         "01.json: level: field 'objects': needs at least one ground piece"},
        {R"({"name": "x", "start": [0,0], "finish": [9,0], "objects": [{"type": "ground", "from": 5, "to": 9}]})",
         "01.json: level: field 'start': is not over a ground piece"},
        {R"({"name": "x", "start": [0,0], "finish": [9,0], "objects": [{"type": "ground", "from": 0, "to": 20},
             {"type": "opponent", "name": "Rival", "start": [2, 0.5], "finish": 30}]})",
         "01.json: objects[1] (opponent \"Rival\"): field 'finish': is not over a ground piece"},
        {R"({"name": "x", "start": [0,0], "finish": [9,0], "objects": [{"type": "ground", "from": 0, "to": "9"}]})",
         "01.json: objects[0] (ground): field 'to': expected a number, got string"},
        {R"({"name": "x", "start": [0,0], "finish": [9,0], "objects": [{"type": "ground", "from": 0, "to": 1e9}]})",
         "01.json: objects[0] (ground): field 'to': out of range"},
        {R"({"name": "x", "start": [0,0], "finish": [9,0], "objects": [{"type": "ground", "from": 0, "to": 9},
             {"type": "ramp", "name": "Lip", "from": [5, 0], "to": [3, 1]}]})",
         "01.json: objects[1] (ramp \"Lip\"): field 'to': must lie right of 'from'"},
        {R"({"name": "x", "start": [0,0], "finish": [9,0], "objects": [{"type": "ground", "from": 0, "to": 9},
             {"type": "kicker", "x": 2, "length": 1, "height": 5}]})",
         "01.json: objects[1] (kicker): field 'height': steeper than 63 degrees"},
        {R"({"name": "x", "start": [0,0], "finish": [9,0], "objects": [{"type": "ground", "from": 0, "to": 9},
             {"type": "coin", "at": [1, 1], "value": 5}]})",
         "01.json: objects[1] (coin): field 'value': unknown field"},
        {R"({"name": "x", "start": [0,0], "finish": [9,0], "objects": [{"type": "ground", "from": 0, "to": 9},
             {"type": "plank", "at": [1, 1]}]})",
         "01.json: objects[1] (plank): field 'type': unknown type 'plank'"},
        {R"({"name": "x", "start": [0,0], "finish": [9,0], "objects": [7]})",
         "01.json: objects[0]: expected an object, got number"},
        // Numbers the JSON library itself cannot hold, and ones that parse but are absurd.
        {R"({"name": "x", "start": [0,0], "finish": [9,0], "objects": [{"type": "ground", "from": 0, "to": 1e400}]})",
         "01.json: not valid JSON (number overflow"},
        {R"({"name": "x", "start": [1e30,0], "finish": [9,0], "objects": [{"type": "ground", "from": 0, "to": 9}]})",
         "01.json: level: field 'start': out of range (numbers run from -10000 to 10000)"},
        {R"({"name": "x", "start": [0,0], "finish": [9,0], "objects": [{"type": "ground", "from": 0, "to": 9},
             {"type": "coin", "at": [1, -1e300]}]})",
         "01.json: objects[1] (coin): field 'at': out of range"},
        {R"({"name": "x", "start": [0,0], "finish": [9,0], "groundColor": [0.5, 1e400, 0],
             "objects": [{"type": "ground", "from": 0, "to": 9}]})",
         "01.json: not valid JSON"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(parseLevel(c.text, "01.json", error)) << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error;
        // Some of the texts span two lines themselves; the message must stay on one even then.
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST(LevelFile, AFileTooBigToBeACourseIsRefusedWithItsLimit) {
    // Builds a level of one ground piece followed by n copies of `one`, so it holds n + 1 objects.
    // The ground takes index 0, which puts the copies at objects[1] to objects[n].
    auto withObjects = [](const std::string& one, int n) {
        std::string objs = R"({"type": "ground", "from": 0, "to": 9})";
        for (int i = 0; i < n; ++i)
            objs += "," + one;
        return R"({"name": "x", "start": [0,0], "finish": [9,0], "objects": [)" + objs + "]}";
    };
    // Each text is sized to meet the limit it names. 20000 grounds of 39 bytes with their comma
    // come to about 780 kB, under 1 MiB, so the piece count has to stop them; 100000 coins of 31
    // bytes come to about 3.1 MB and fail on size. 3000 coins break both the piece and the coin
    // limit, and the piece limit must win. The 2 MiB of blanks is no JSON at all, yet the size is
    // what must be reported.
    struct Case {
        std::string text;
        const char* message;
    } cases[] = {
        {withObjects(R"({"type": "ground", "from": 0, "to": 9})", 20000), "more than 2000 pieces"},
        {withObjects(R"({"type": "coin", "at": [1, 1]})", 3000), "more than 2000 pieces"},
        {withObjects(R"({"type": "coin", "at": [1, 1]})", 100000), "01.json: larger than 1 MiB"},
        {withObjects(R"({"type": "coin", "at": [1, 1]})", 501),
         "objects[501] (coin): field 'type': more than 500 coins"},
        {std::string(2u << 20, ' '), "01.json: larger than 1 MiB"},
        {R"({"name": ")" + std::string(300, 'n') + R"(", "start": [0,0], "finish": [9,0], "objects": []})",
         "field 'name': longer than 200 characters"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(parseLevel(c.text, "01.json", error));
        EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error;
    }
    // The shipped sizes stay well inside: 500 coins still load.
    std::string error;
    // The other side of the 501-coin case above: together they pin the limit at exactly 500. The
    // ground piece counts as a piece but not as a coin.
    EXPECT_TRUE(parseLevel(withObjects(R"({"type": "coin", "at": [1, 1]})", 500), "01.json", error)) << error;
}

// Gives each test an empty mode folder of its own on disk, for the loaders that take a path
// instead of text.
class LevelFolder : public ::testing::Test {
protected:
    // The process id keeps test processes running side by side out of each other's folder.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("flipride_levels_" + std::to_string(::getpid()));
    void SetUp() override { std::filesystem::create_directories(dir); }
    // Removes the files along with the folder, so a test may leave behind whatever it wrote.
    void TearDown() override { std::filesystem::remove_all(dir); }
    // The stream is a temporary, so it is flushed and closed at the end of the statement and the
    // loader sees the complete text. Writing a name again replaces the old content.
    void write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
};

TEST_F(LevelFolder, ABadFileFailsOnlyItsLevelAndAGapEndsTheMode) {
    write("01.json", kGood);
    // 1e400 is beyond what a double can hold, so this file fails as JSON, before any field check.
    write(
        "02.json",
        R"({"name": "x", "start": [0,0], "finish": [9,0], "objects": [{"type": "ground", "from": 0, "to": 1e400}]})");
    write("03.json", kGood);
    std::vector<std::string> errors;
    auto levels = loadMode(dir.string(), errors);
    ASSERT_EQ(levels.size(), 3u); // level 3 stays level 3 and plays
    EXPECT_TRUE(levels[0].error.empty());
    EXPECT_NE(levels[1].error.find("02.json: not valid JSON"), std::string::npos) << levels[1].error;
    EXPECT_TRUE(levels[2].error.empty());
    EXPECT_FALSE(levels[2].pieces.empty());
    ASSERT_EQ(errors.size(), 1u);
    // The same message is given twice: in the bad level's own slot and in the list for the whole
    // mode.
    EXPECT_EQ(errors[0], levels[1].error);

    // Now 01 and 03 are left with nothing between them. Unlike a bad file, a lost one has no slot
    // to hold its number, so loading stops after level 1 rather than letting 03 move up to level
    // 2.
    std::filesystem::remove(dir / "02.json");
    // Drops the message of the first load, so that the count below speaks for the second load
    // alone.
    errors.clear();
    levels = loadMode(dir.string(), errors);
    EXPECT_EQ(levels.size(), 1u);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("expected 02.json here"), std::string::npos) << errors[0];
}

TEST_F(LevelFolder, AMissingFolderIsReportedNotFatal) {
    std::vector<std::string> errors;
    // The path lies inside the fixture's folder but is never created. The mode comes back with no
    // levels and one message.
    EXPECT_TRUE(loadMode((dir / "absent").string(), errors).empty());
    EXPECT_EQ(errors.size(), 1u);
    std::string error;
    EXPECT_FALSE(loadLevelFile((dir / "absent.json").string(), error));
    EXPECT_NE(error.find("cannot be read"), std::string::npos);
}

TEST(ShippedLevels, EveryModeFolderLoadsWithoutErrors) {
    for (int mode = 0; mode < 3; ++mode) {
        std::vector<std::string> errors;
        const auto levels = loadMode(levelsFolder() + "/" + std::to_string(mode), errors);
        // errors.front() is evaluated only when the check fails, and then the list has an entry;
        // on success the streamed part is not run, so the empty list is never touched.
        EXPECT_TRUE(errors.empty()) << errors.front();
        EXPECT_GE(levels.size(), 1u) << "mode " << mode;
    }
}

} // namespace
