// Recorded rides through the real binary: --record, `replay verify`, `replay info` and
// --replay, and every way a file can be wrong.
#include "game/replay/replay_file.h"
#include "support/run_game.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A scratch folder that lives as long as the object. The process id in its name keeps test
// processes running side by side apart, and `name` does the same inside one process, so two live
// objects must not share a name: the first to go would delete the other's files.
struct TempDir {
    explicit TempDir(const std::string& name)
        : path(fs::temp_directory_path() / ("flipride_rpl_" + std::to_string(::getpid()) + "_" + name)) {
        // Clears what an earlier process with the same id may have left, so no test finds old
        // files here.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
    // Builds the path only and creates nothing, which is how a test can name a file that does not
    // exist.
    std::string file(const std::string& name) const { return (path / name).string(); }
    fs::path path;
};

// Binary mode keeps every byte as stored. A file that cannot be opened reads as an empty string.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The temporary stream is closed at the end of the statement, so the bytes are written out before
// the game is started on the file. Truncating matters where a name is reused for shorter contents.
void writeAll(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Formats a time the way the verify line shows it, so 31.5 becomes "31.50 s".
std::string twoDecimals(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f s", s);
    return buf;
}

// Plays FILE back headless: no step may differ, and the level figures must be the recorded ones.
void expectPlaysBackTheSame(const std::string& file, const nlohmann::json& recorded) {
    const test::GameRun play = test::runHeadless("--replay '" + file + "'");
    // A failed ASSERT leaves only this function; the calling test carries on with the failure
    // recorded.
    ASSERT_EQ(play.code, 0) << test::tail(play.output);
    EXPECT_TRUE(play.report["replay"]["firstDifference"].is_null()) << play.report["replay"].dump();
    // A const json does not add absent keys on lookup, so a key put in the list below must be
    // present in both reports.
    const nlohmann::json& replayed = play.report["level"];
    for (const char* key :
         {"mode", "level", "bike", "panel", "coins", "flips", "airTime", "finishTime", "panelTime"})
        EXPECT_EQ(replayed[key], recorded[key]) << key;
    // A ride played back pays nothing and keeps nothing.
    EXPECT_EQ(play.report["save"]["status"], "memory");
}

// One recorded autopilot ride shared by the tests below (recording takes a few seconds).
class RecordedRide : public ::testing::Test {
protected:
    // Runs once, before the first test. Without a binary both pointers stay null, so SetUp has to
    // check for the binary before it touches them. The folder comes first because the recording's
    // command line names a file in it.
    static void SetUpTestSuite() {
        if (test::gameBinary().empty()) return;
        dir_ = new TempDir("recorded");
        recording_ = new test::GameRun(
            test::runHeadless("--level 0:3 --bike Moto2 --autopilot --record '" + dir_->file("a.rpl") + "'"));
    }
    // Deleting null is harmless when nothing was recorded. Deleting the folder object also removes
    // the recorded file.
    static void TearDownTestSuite() {
        delete dir_;
        delete recording_;
        dir_ = nullptr;
        recording_ = nullptr;
    }
    // A fatal failure here keeps the test body from running, so the tests can use the recording
    // without checking it again.
    void SetUp() override {
        NEED_GAME_BINARY();
        ASSERT_EQ(recording_->code, 0) << test::tail(recording_->output);
        ASSERT_TRUE(fs::exists(file())) << test::tail(recording_->output);
    }
    static std::string file() { return dir_->file("a.rpl"); }
    static inline TempDir* dir_ = nullptr;
    static inline test::GameRun* recording_ = nullptr;
};

// Checks one file three ways: decoded in this process, ridden again by `replay verify`, and played
// back through the normal headless run.
TEST_F(RecordedRide, RecordVerifyAndPlayBackGiveTheSameFinishAndFigures) {
    const nlohmann::json& recorded = recording_->report["level"];
    ASSERT_EQ(recorded["panel"], "complete");
    const double finish = recorded["finishTime"].get<double>();

    // Within 4 KB a recorded minute.
    const auto loaded = replay::load(file());
    ASSERT_TRUE(loaded.replay) << loaded.error;
    // Scales the size to a minute of riding: 1500 bytes for a 30 second ride count as 3000, under
    // the 4096 allowed.
    EXPECT_LE(double(fs::file_size(file())) * 60.0 / finish, 4096.0);
    EXPECT_EQ(loaded.replay->outcome.kind, replay::Outcome::Finished);
    // Compared without tolerance: the finish time must come through both the replay file and the
    // JSON report unrounded.
    EXPECT_EQ(loaded.replay->outcome.seconds, finish);

    const test::GameRun verify = test::runBinary("replay verify '" + file() + "'");
    EXPECT_EQ(verify.code, 0) << verify.output;
    EXPECT_NE(verify.output.find("mode 0 level 3, Moto2: finished in " + twoDecimals(finish)),
              std::string::npos)
        << verify.output;

    expectPlaysBackTheSame(file(), recorded);
}

TEST_F(RecordedRide, InfoPrintsTheHeaderAsJson) {
    const test::GameRun info = test::runBinary("replay info '" + file() + "'");
    ASSERT_EQ(info.code, 0) << info.output;
    // With exceptions turned off, bad JSON gives a discarded value that is not an object, so the
    // next check fails and prints the output.
    const auto j = nlohmann::json::parse(info.output, nullptr, false);
    ASSERT_TRUE(j.is_object()) << info.output;
    EXPECT_EQ(j["mode"], 0);
    EXPECT_EQ(j["level"], 3);
    EXPECT_EQ(j["bike"], "Moto2");
    EXPECT_EQ(j["gameVersion"], FLIP_VERSION);
    // An exact comparison with a double. A float 0.02 widened to double is about 0.0199999996 and
    // would not match.
    EXPECT_EQ(j["physics"]["fixedDeltaTime"], 0.02);
    EXPECT_EQ(j["outcome"]["kind"], "finished");
    EXPECT_TRUE(j["tuning"].contains("airSpin"));
}

// Each case spoils one thing in a good recording, or replaces the file outright, and must be
// refused for that reason and not for another.
TEST_F(RecordedRide, BrokenForeignNewerAndAlteredFilesAreRefusedWithExitOne) {
    const std::string good = readAll(file());
    replay::Replay r = *replay::load(file()).replay;
    replay::Replay otherGame = r, otherPhysics = r, altered = r;
    otherGame.header.gameVersion = "0.0.1-elsewhere";
    otherPhysics.header.solverIterations = 7;
    // One flipped bit in a stored hash, encoded again afterwards, leaves a well-formed file, so
    // only riding it can show the difference.
    altered.hashes[3] ^= 1; // the state after step 200 no longer matches
    std::string newer = good;
    // The version byte is patched in finished bytes, yet the answer must be "newer", so the
    // version has to be judged before any damage.
    newer[4] = char(replay::kFormatVersion + 1);
    std::string damaged = good;
    // Flips one bit in the middle and keeps the length, which sets this case apart from the
    // truncated one.
    damaged[good.size() / 2] ^= 0x10;
    struct Case {
        const char* what;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"a damaged byte", damaged, "damaged"},
        {"truncated", good.substr(0, good.size() * 2 / 3), "truncated"},
        {"a newer format", newer, "newer"},
        {"a foreign file", "{\"not\": \"a replay\"}", "not a replay"},
        {"another game version", replay::encode(otherGame), "game version 0.0.1-elsewhere"},
        {"other physics settings", replay::encode(otherPhysics), "physics settings"},
        {"a different ride", replay::encode(altered), "physics step 200"},
    };
    for (const Case& c : cases) {
        const std::string path = dir_->file("bad.rpl");
        writeAll(path, c.bytes);
        const test::GameRun v = test::runBinary("replay verify '" + path + "'");
        EXPECT_EQ(v.code, 1) << c.what << ": " << v.output;
        EXPECT_NE(v.output.find(c.says), std::string::npos) << c.what << ": " << v.output;
    }
    const test::GameRun missing = test::runBinary("replay verify '" + dir_->file("none.rpl") + "'");
    EXPECT_EQ(missing.code, 1) << missing.output;

    // Playing one back is refused the same way, before any frame runs.
    writeAll(dir_->file("old.rpl"), replay::encode(otherGame));
    const test::GameRun play = test::runHeadless("--replay '" + dir_->file("old.rpl") + "'");
    EXPECT_NE(play.code, 0);
    EXPECT_NE(play.output.find("recorded by game version 0.0.1-elsewhere"), std::string::npos) << play.output;
}

// Covers missing and surplus arguments, an unknown subcommand and options that exclude each other.
// The named files need not exist: verifying a missing file exits with 1, so 2 shows the arguments
// themselves were refused.
TEST(ReplayCommand, WrongUsageExitsWithTwo) {
    NEED_GAME_BINARY();
    for (const char* args :
         {"replay", "replay verify", "replay info", "replay verify a b", "replay play x.rpl",
          "--replay x.rpl --autopilot --headless", "--replay x.rpl --record y.rpl --headless"}) {
        const test::GameRun r = test::runBinary(args);
        EXPECT_EQ(r.code, 2) << args << ": " << r.output;
    }
}

TEST(ReplayCommand, ARideEnteredFromTheMenuIsKeptAsBestAndVerifies) {
    NEED_GAME_BINARY();
    TempDir dir("menu");
    const test::GameRun run =
        test::runBinary("--headless --autopilot --seed 3 --seconds 600 --save-dir '" + dir.path.string() +
                        "' --script '" FLIP_SOURCE_DIR "/tests/scenarios/whole_flow.script'");
    ASSERT_EQ(run.code, 0) << test::tail(run.output);
    std::vector<fs::path> kept;
    // An absent replays folder makes the iterator throw, which fails the test.
    for (const auto& e : fs::directory_iterator(dir.path / "replays"))
        kept.push_back(e.path());
    ASSERT_EQ(kept.size(), 1u) << "one finished ride, one best ride";
    const test::GameRun v = test::runBinary("replay verify '" + kept[0].string() + "'");
    EXPECT_EQ(v.code, 0) << v.output;
    EXPECT_NE(v.output.find("finished in"), std::string::npos) << v.output;
}

TEST(ReplayCommand, ARideRespawnedAtACheckpointVerifiesAndPlaysBackTheSame) {
    // A crash past the checkpoint of 1:1, C, and on to the finish (the script expects the
    // respawn): the crashed bike goes and a new one rides from the checkpoint, and the
    // recording must follow it there.
    NEED_GAME_BINARY();
    TempDir dir("respawn");
    const std::string file = dir.file("respawn.rpl");
    const test::GameRun run = test::runHeadless(
        "--level 1:1 --bike Moto1 --autopilot --seconds 120 --record '" + file +
        "' --script '" FLIP_SOURCE_DIR "/tests/scenarios/replay_checkpoint_respawn.script'");
    ASSERT_EQ(run.code, 0) << test::tail(run.output);
    const nlohmann::json& recorded = run.report["level"];
    ASSERT_EQ(recorded["panel"], "complete");

    const auto loaded = replay::load(file);
    ASSERT_TRUE(loaded.replay) << loaded.error;
    EXPECT_EQ(loaded.replay->outcome.kind, replay::Outcome::Finished);
    // Proves the ride passed a checkpoint; without this, a plain ride to the finish would satisfy
    // the other checks.
    EXPECT_FALSE(loaded.replay->outcome.checkpointSeconds.empty());
    const test::GameRun verify = test::runBinary("replay verify '" + file + "'");
    EXPECT_EQ(verify.code, 0) << verify.output;
    EXPECT_NE(verify.output.find("mode 1 level 1, Moto1: finished in " +
                                 twoDecimals(recorded["finishTime"].get<double>())),
              std::string::npos)
        << verify.output;
    expectPlaysBackTheSame(file, recorded);
}

// This ride has no finish to reach: the 12 second limit stops it, so the outcome is Ended and not
// Finished. No bike is given, and the verify line shows Moto1.
TEST(ReplayCommand, AFreeRideRecordsUntilTheRunEndsAndVerifies) {
    NEED_GAME_BINARY();
    TempDir dir("free");
    const test::GameRun run =
        test::runHeadless("--scene scene2 --autopilot --seconds 12 --record '" + dir.file("free.rpl") + "'");
    ASSERT_EQ(run.code, 0) << test::tail(run.output);
    const auto loaded = replay::load(dir.file("free.rpl"));
    ASSERT_TRUE(loaded.replay) << loaded.error;
    EXPECT_EQ(loaded.replay->header.scene, "scene2");
    EXPECT_EQ(loaded.replay->outcome.kind, replay::Outcome::Ended);
    const test::GameRun v = test::runBinary("replay verify '" + dir.file("free.rpl") + "'");
    EXPECT_EQ(v.code, 0) << v.output;
    EXPECT_NE(v.output.find("scene2, Moto1: ended after"), std::string::npos) << v.output;
}

} // namespace
