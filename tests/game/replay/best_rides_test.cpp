/*
 * Checks the store that keeps the fastest finished ride for each mode, level and bike. One test
 * offers a chain of rides to a single directory and reads the stored one back after each, covering
 * speed, outcome and changed rules. The other kills a process while it keeps replacing large
 * rides, to show that a reader still gets a complete one.
 */
#include "game/replay/best_rides.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace replay;
namespace fs = std::filesystem;

// Only removes the directory, before and after, and does not create it, so the first offer has to
// work without one.
struct TempDir {
    fs::path path =
        fs::temp_directory_path() / ("flipride_best_" + std::to_string(::getpid()) + "_" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    TempDir() { fs::remove_all(path); }
    ~TempDir() { fs::remove_all(path); }
};

// Builds a ride on mode 1, level 4; only the time, bike and length vary. The controls cycle
// through -1 to 1 and -2 to 2.
Replay finish(double seconds, const std::string& bike = "Moto1", std::size_t frames = 10) {
    Replay r;
    r.header.gameVersion = "1";
    r.header.scene = "Level";
    r.header.mode = 1;
    r.header.level = 4;
    r.header.bike = bike;
    // Varying controls so a long ride makes a big file (a write that takes a while).
    for (std::size_t i = 0; i < frames; ++i)
        r.frames.push_back({24000, 24000, std::int8_t(int(i % 3) - 1), std::int8_t(int(i % 5) - 2), 0});
    r.outcome.kind = Outcome::Finished;
    r.outcome.seconds = seconds;
    r.outcome.frames = r.frames.size();
    return r;
}

TEST(BestRides, KeepsTheFasterFinishPerLevelAndBike) {
    TempDir dir;
    using O = BestRides::Offer;
    struct Step {
        const char* what;
        Replay ride;
        O expected;
        double storedAfter;
    };
    Replay failed = finish(10.0);
    failed.outcome.kind = Outcome::Failed;
    Replay freeRide = finish(5.0);
    freeRide.header.scene = "scene2";
    // Slower rides under rules the stored one no longer matches: it cannot be re-simulated
    // any more, so it must not keep them out.
    Replay newPhysics = finish(28.0);
    newPhysics.header.solverIterations += 1;
    // Each ride copies the one before and so keeps its changes. When its turn comes it differs
    // from the stored ride by one new rule change, which must be enough to replace it.
    Replay newLevelFile = newPhysics;
    newLevelFile.header.levelHash = 0x1234;
    newLevelFile.outcome.seconds = 29.0;
    Replay newGame = newLevelFile;
    newGame.header.gameVersion = "2";
    newGame.outcome.seconds = 31.0;
    Replay slowerSameRules = newGame;
    slowerSameRules.outcome.seconds = 32.0;
    // The order matters, because each step meets the ride left by the earlier ones. An equal time
    // does not replace: 25.0 against 25.0 counts as slower. The stored time is always that of
    // Moto1, so the Moto2 ride leaves it at 31.0.
    const Step steps[] = {
        {"first finish", finish(30.0), O::Kept, 30.0},
        {"faster", finish(25.0), O::Kept, 25.0},
        {"slower", finish(27.0), O::Slower, 25.0},
        {"as fast", finish(25.0), O::Slower, 25.0},
        {"a failed ride", failed, O::NotAFinish, 25.0},
        {"a free ride", freeRide, O::NotAFinish, 25.0},
        {"slower, other physics settings", newPhysics, O::Kept, 28.0},
        {"slower, a changed level file", newLevelFile, O::Kept, 29.0},
        {"slower, another game version", newGame, O::Kept, 31.0},
        {"slower under the same rules again", slowerSameRules, O::Slower, 31.0},
        {"another bike", finish(40.0, "Moto2"), O::Kept, 31.0},
    };
    for (const Step& s : steps) {
        std::string error;
        EXPECT_EQ(BestRides::offer(dir.path, s.ride, error), s.expected) << s.what << " " << error;
        const auto best = BestRides::best(dir.path, 1, 4, "Moto1");
        ASSERT_TRUE(best) << s.what;
        EXPECT_EQ(best->outcome.seconds, s.storedAfter) << s.what;
    }
    ASSERT_TRUE(BestRides::best(dir.path, 1, 4, "Moto2"));
    EXPECT_EQ(BestRides::best(dir.path, 1, 4, "Moto2")->outcome.seconds, 40.0);
    EXPECT_FALSE(BestRides::best(dir.path, 1, 5, "Moto1"));

    // A stored file that no longer loads counts as none and is replaced.
    std::ofstream(BestRides::pathFor(dir.path, 1, 4, "Moto1"), std::ios::trunc) << "FRPL broken";
    std::string error;
    // 99 s is slower than the 31 s stored before, so it is kept only because the damaged file no
    // longer counts.
    EXPECT_EQ(BestRides::offer(dir.path, finish(99.0), error), O::Kept);
    EXPECT_EQ(BestRides::best(dir.path, 1, 4, "Moto1")->outcome.seconds, 99.0);
}

TEST(BestRides, AKillMidWriteLeavesAWholeRide) {
    TempDir dir;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    // The child leaves only through _exit or the kill, so it never returns into the test or
    // removes the directory that the parent still needs.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Faster and faster big rides, each replacing the last, until killed.
        ::close(ready[0]);
        std::string error;
        for (int i = 0;; ++i) {
            // Each ride is 0.001 s faster than the last (1000.000, 999.999, ...), so every offer
            // should replace the file.
            if (BestRides::offer(dir.path, finish(1000.0 - i * 0.001, "Moto1", 400'000), error) !=
                BestRides::Offer::Kept)
                ::_exit(3);
            if (i == 0 && ::write(ready[1], "1", 1) != 1) ::_exit(4);
        }
    }
    ::close(ready[1]);
    char c = 0;
    // With the parent's write end closed, a child that dies early makes this read return 0 and the
    // test fails instead of hanging.
    ASSERT_EQ(::read(ready[0], &c, 1), 1); // the first ride is stored; the next is being written
    ::close(ready[0]);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child that left through _exit(3) or _exit(4) was not ended by a signal, so a failed offer
    // or pipe write is reported here.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with " << WEXITSTATUS(status);

    const auto kept = BestRides::best(dir.path, 1, 4, "Moto1");
    ASSERT_TRUE(kept) << "the stored ride was lost or left half-written";
    // How many rides were replaced before the kill is not known, so the time has only an upper
    // bound, but each of them has this many frames.
    EXPECT_EQ(kept->frames.size(), 400'000u);
    EXPECT_LE(kept->outcome.seconds, 1000.0);
    // Whatever the kill left beside it does not stop the next faster ride from being kept.
    std::string error;
    EXPECT_EQ(BestRides::offer(dir.path, finish(1.0), error), BestRides::Offer::Kept) << error;
    EXPECT_EQ(BestRides::best(dir.path, 1, 4, "Moto1")->outcome.seconds, 1.0);
}

} // namespace
