// Pose tracks: what a ghost is drawn from. A damaged hand-over file must be refused with a
// reason (never a crash or a half-read ghost), poses between frames are blended, and the HUD's
// gap text reads the right way round.
#include "game/replay/pose_track.h"

#include "scratch_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <unistd.h>

using replay::PoseTrack;

namespace {

// Two parts over three frames: part 0 moves along x, part 1 stays put.
PoseTrack smallTrack() {
    // Poses lie frame by frame with the parts in order inside each frame, so part p of frame f is
    // poses[f * parts + p]. Three frames of two parts make six poses. A change to the times has to
    // be matched in the pose loop, or the two lists stop agreeing.
    PoseTrack t;
    t.bike = "Moto2";
    t.parts = 2;
    t.scales = {{1, 1, 1}, {0.5f, 0.5f, 0.5f}};
    t.times = {0.0, 0.5, 1.0};
    for (float x : {0.0f, 1.0f, 3.0f}) {
        t.poses.push_back({{x, 0, 0}, {1, 0, 0, 0}});
        t.poses.push_back({{0, 2, 0}, {1, 0, 0, 0}});
    }
    t.checkpointSeconds = {0.4};
    t.finishSeconds = 0.9;
    return t;
}

std::string bytesOf(const std::filesystem::path& p) {
    // Binary mode keeps every byte as stored. The damage cases cut and overwrite at fixed offsets,
    // which a newline translation would shift.
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::filesystem::path& p, const std::string& b) {
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // the caller loads it. Truncating matters because the damage cases reuse one file name, and a
    // shorter case must not keep the tail of a longer one.
    std::ofstream(p, std::ios::binary | std::ios::trunc).write(b.data(), std::streamsize(b.size()));
}

} // namespace

TEST(PoseTrack, SavedTrackLoadsBackWhole) {
    const auto path = replaytest::scratchFile("whole.bin");
    std::string error;
    ASSERT_TRUE(smallTrack().save(path, error)) << error;
    EXPECT_TRUE(PoseTrack::isTrackFile(path));
    const auto back = PoseTrack::load(path, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->bike, "Moto2");
    EXPECT_EQ(back->frames(), 3u);
    EXPECT_EQ(back->scales[1], glm::vec3(0.5f));
    // Index 4 is frame 2 of part 0 (2 * 2 + 0), the last x the track was given.
    EXPECT_EQ(back->poses[4].position, glm::vec3(3, 0, 0));
    EXPECT_EQ(back->checkpointSeconds, std::vector<double>{0.4});
    EXPECT_EQ(back->finishSeconds, 0.9);
}

TEST(PoseTrack, DamagedFilesAreRefusedWithAReason) {
    const auto good = replaytest::scratchFile("good.bin");
    std::string error;
    ASSERT_TRUE(smallTrack().save(good, error)) << error;
    const std::string bytes = bytesOf(good);
    struct Case {
        const char* name;
        std::function<std::string(std::string)> damage;
        const char* says;
    };
    // Each case damages its own copy of the good bytes. The huge count is written at offset 25 (4
    // + 4 + 4 + 5 + 8), so a bike name of another length in smallTrack would move it. Its bytes
    // are the largest signed 64-bit value, low byte first, and the load has to refuse it by its
    // sizes.
    const Case cases[] = {
        {"empty", [](std::string) { return std::string(); }, "not a pose track"},
        {"a replay's magic", [](std::string b) { return b.replace(0, 4, "FRPL"); }, "not a pose track"},
        {"newer version", [](std::string b) { return b.replace(4, 1, 1, char(9)); }, "unknown version"},
        {"cut in the poses", [](std::string b) { return b.substr(0, b.size() / 2); }, "cut off"},
        {"cut before the finish", [](std::string b) { return b.substr(0, b.size() - 4); }, "finish"},
        {"huge frame count",
         [](std::string b) {
             // bike name "Moto2" (5) after magic, version and its length: parts then frames.
             return b.replace(4 + 4 + 4 + 5 + 8, 8, std::string("\xff\xff\xff\xff\xff\xff\xff\x7f", 8));
         },
         "sizes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = replaytest::scratchFile("damaged.bin");
        writeBytes(path, c.damage(bytes));
        // Cleared so that a message left by the case before cannot satisfy the search below.
        error.clear();
        EXPECT_FALSE(PoseTrack::load(path, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    // scratchFile makes the folder but not the file, so this load meets a path that does not
    // exist.
    error.clear();
    EXPECT_FALSE(PoseTrack::load(replaytest::scratchFile("absent.bin"), error));
    EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
}

TEST(PoseTrack, PosesBetweenFramesAreBlendedAndHeldAtTheEnds) {
    const PoseTrack t = smallTrack();
    struct Case {
        double at;
        float x;
    };
    // x runs 0, 1, 3 at 0, 0.5 and 1 s. At 0.75 s, halfway through the second gap, it is 1 + (3 -
    // 1) / 2 = 2. Times before the first frame or after the last take the pose at that end.
    for (const Case c : {Case{-1.0, 0.0f}, Case{0.0, 0.0f}, Case{0.25, 0.5f}, Case{0.5, 1.0f},
                         Case{0.75, 2.0f}, Case{1.0, 3.0f}, Case{5.0, 3.0f}}) {
        SCOPED_TRACE(c.at);
        EXPECT_NEAR(t.poseAt(0, c.at).position.x, c.x, 1e-5f);
        // Part 1 never moves, so a lookup that mixed up the parts would show here.
        EXPECT_NEAR(t.poseAt(1, c.at).position.y, 2.0f, 1e-5f);
    }
    // The last frame's own time still counts as covered. Past it poseAt goes on returning the held
    // pose, so only covers tells a caller that the track has run out.
    EXPECT_TRUE(t.covers(1.0));
    EXPECT_FALSE(t.covers(1.01));
}

TEST(PoseTrack, GapTextIsPlayerAgainstGhost) {
    struct Case {
        double player, ghost;
        const char* shown;
    };
    // The gap is player minus ghost: 10 - 8.75 gives +1.25, and a player ahead gets a minus. 5 -
    // 5.004 rounds to zero at two decimals and has to lose its sign too, not read "-0.00 s".
    for (const Case c : {Case{10.0, 8.75, "+1.25 s"}, Case{8.0, 8.4, "-0.40 s"}, Case{5.0, 5.0, "0.00 s"},
                         Case{5.0, 5.004, "0.00 s"}, Case{65.5, 60.0, "+5.50 s"}}) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(replay::gapText(c.player, c.ghost), c.shown);
    }
}
