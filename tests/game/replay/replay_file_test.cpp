/*
 * Turns rides into bytes with encode and back with decode, and checks that nothing is lost on the
 * way and that altered bytes yield an error instead of a ride. sampleRide supplies the ride most
 * tests start from, and expectSame compares two rides field by field. The damage tests edit the
 * encoded bytes directly, so their offsets depend on the layout and on what sampleRide holds. The
 * last test stands apart and checks how control axes are rounded to the small integers a frame
 * stores.
 */
#include "game/replay/replay_file.h"

#include "game/replay/ride_controls.h"

#include <gtest/gtest.h>

namespace {

using namespace replay;

// A short ride: a long steady run, pauses (real time apart from game time), lean changes,
// a jump press, and a run longer than fits in the run byte.
Replay sampleRide() {
    Replay r;
    Header& h = r.header;
    h.gameVersion = "9.8.7";
    h.scene = "Level";
    h.mode = 2;
    h.level = 11;
    h.levelHash = 0x0123456789abcdefull;
    h.bike = "Moto3";
    h.bikeSlot = 2;
    h.speed = 38.0f;
    h.acceleration = 1.2f;
    h.airSpin = 16.5f;
    h.wheelie = 34.0f;
    h.seed = 77;
    h.startTime = 12.345;
    h.startRealTime = 13.5;
    h.startFixedTime = 12.34;
    // One sixtieth of a second in ticks: the minute in the size test below is 3600 frames of this
    // length.
    const std::uint32_t f = 24000;
    // 300 equal frames are more than the 255 a byte can count, so the run has to be split and
    // joined again.
    for (int i = 0; i < 300; ++i)
        r.frames.push_back({f, f, 0, 127, 0});
    for (int i = 0; i < 5; ++i)
        r.frames.push_back({2, f, -127, 127, kFire});
    // A single frame unlike both neighbours, with different game and real times and two flags set
    // at once.
    r.frames.push_back({f, 30000, 64, -127, std::uint8_t(kCheckpoint | kRestart)});
    // Each of these differs from the one before by a tick and a lean step (-1, 0, 1), so none can
    // be folded into a run.
    for (int i = 0; i < 3; ++i)
        r.frames.push_back({f + std::uint32_t(i), f + std::uint32_t(i), std::int8_t(i - 1), 0, kTiltLeft});
    // The middle hash has all 64 bits set, which shows up any narrowing on the way through the
    // file.
    r.hashes = {1, 0xffffffffffffffffull, 42};
    r.outcome.kind = Outcome::Finished;
    r.outcome.seconds = 5.1;
    r.outcome.checkpointSeconds = {1.25, 3.5};
    // Has to follow the last push_back, since it copies the count and does not track later
    // changes.
    r.outcome.frames = r.frames.size();
    return r;
}

// Floating-point fields are compared exactly, not within a tolerance: a replay that came back
// slightly rounded would no longer start from the same state.
void expectSame(const Replay& a, const Replay& b) {
    const Header &x = a.header, &y = b.header;
    EXPECT_EQ(x.gameVersion, y.gameVersion);
    EXPECT_EQ(x.scene, y.scene);
    EXPECT_EQ(x.mode, y.mode);
    EXPECT_EQ(x.level, y.level);
    EXPECT_EQ(x.levelHash, y.levelHash);
    EXPECT_EQ(x.bike, y.bike);
    EXPECT_EQ(x.bikeSlot, y.bikeSlot);
    EXPECT_EQ(x.speed, y.speed);
    EXPECT_EQ(x.acceleration, y.acceleration);
    EXPECT_EQ(x.airSpin, y.airSpin);
    EXPECT_EQ(x.wheelie, y.wheelie);
    EXPECT_EQ(x.seed, y.seed);
    EXPECT_EQ(x.startTime, y.startTime);
    EXPECT_EQ(x.startRealTime, y.startRealTime);
    EXPECT_EQ(x.startFixedTime, y.startFixedTime);
    EXPECT_EQ(x.fixedDeltaTime, y.fixedDeltaTime);
    EXPECT_EQ(x.internalStep, y.internalStep);
    EXPECT_EQ(x.solverIterations, y.solverIterations);
    EXPECT_EQ(a.frames, b.frames);
    EXPECT_EQ(a.hashes, b.hashes);
    EXPECT_EQ(a.outcome.kind, b.outcome.kind);
    EXPECT_EQ(a.outcome.seconds, b.outcome.seconds);
    EXPECT_EQ(a.outcome.checkpointSeconds, b.outcome.checkpointSeconds);
    EXPECT_EQ(a.outcome.frames, b.outcome.frames);
}

TEST(ReplayFile, EveryFieldAndFrameComesBackAsWritten) {
    const Replay r = sampleRide();
    const LoadResult back = decode(encode(r));
    ASSERT_TRUE(back.replay) << back.error;
    expectSame(r, *back.replay);

    // No frames, no hashes and mostly default or empty fields: lists of length zero must decode as
    // a valid ride, not as a cut file.
    Replay empty;
    empty.header.scene = "scene2";
    empty.outcome.kind = Outcome::Quit;
    const LoadResult none = decode(encode(empty));
    ASSERT_TRUE(none.replay) << none.error;
    expectSame(empty, *none.replay);
}

TEST(ReplayFile, SteadyFramesTakeAlmostNoRoom) {
    // A minute at 60 frames a second of one held control is a handful of bytes, far under
    // the 4 KB a recorded minute may take with its 60 state hashes.
    Replay r = sampleRide();
    r.frames.assign(3600, {24000, 24000, 0, 127, 0});
    r.outcome.frames = r.frames.size();
    const std::size_t steady = encode(r).size();
    // Encoding the same ride without frames and subtracting leaves the cost of the frames alone.
    // The limit allows less than a byte for every 225 frames.
    r.frames.clear();
    r.outcome.frames = 0;
    EXPECT_LT(steady - encode(r).size(), 16u);
}

TEST(ReplayFile, DamagedTruncatedForeignOlderAndNewerFilesAreRefusedWithAReason) {
    const std::string good = encode(sampleRide());
    struct Case {
        const char* what;
        std::string bytes;
        const char* says;
    };
    // Entries 2 to 6 start as good bytes and are damaged by index below, so a case inserted before
    // them shifts those indices. The "older" text spells out formats 1 and 2 and has to change
    // along with kFormatVersion.
    std::vector<Case> cases = {
        {"empty", "", "not a replay"},
        {"foreign", "PK\x03\x04 some zip file that is long enough", "not a replay"},
        {"newer", good, "newer"},
        {"older", good, "made by an older game (replay format 1; this game reads 2)"},
        {"last byte of the checksum", good, "damaged"},
        {"a byte in the header", good, "damaged"},
        {"a byte in the frames", good, "damaged"},
        {"cut after the magic", good.substr(0, 5), "truncated"},
        {"cut in the middle", good.substr(0, good.size() / 2), "damaged or truncated"},
        {"one byte short", good.substr(0, good.size() - 1), "damaged or truncated"},
        {"a byte too many", good + "x", "damaged"},
    };
    // Byte 4 is the first after the four-byte magic and holds the version. The checksum is left as
    // it was, and the version must still be the reason given.
    cases[2].bytes[4] = char(kFormatVersion + 1);
    cases[3].bytes[4] = char(kFormatVersion - 1);
    cases[4].bytes.back() ^= 0x01;
    cases[5].bytes[20] ^= 0x40;
    // Counted back from the end, so where it lands depends on how much sampleRide stores. Flipping
    // bits with ^= guarantees that the byte really changes.
    cases[6].bytes[good.size() - 60] ^= 0x08;
    for (const Case& c : cases) {
        const LoadResult r = decode(c.bytes);
        EXPECT_FALSE(r.replay) << c.what;
        EXPECT_NE(r.error.find(c.says), std::string::npos) << c.what << ": " << r.error;
    }
}

TEST(ReplayFile, NoCutOrFlippedByteCrashesTheReader) {
    const std::string good = encode(sampleRide());
    // Stops one short of the full size, since the uncut bytes are a valid replay.
    for (std::size_t n = 0; n < good.size(); ++n)
        EXPECT_FALSE(decode(good.substr(0, n)).replay) << "cut at " << n;
    for (std::size_t i = 0; i < good.size(); ++i) {
        std::string bad = good;
        // The mask is not zero, so every byte tried really differs from the good one.
        bad[i] = char(bad[i] ^ 0xa5);
        EXPECT_FALSE(decode(bad).replay) << "byte " << i;
    }
}

TEST(RideControls, AxesQuantiseToInt8Steps) {
    // Steps are 1/127. 0.5 * 127 = 63.5 rounds away from zero to 64, and -0.5 mirrors it to -64.
    // 0.003 * 127 = 0.38 falls to 0. Input beyond the range is held at 127 or -127, and NaN
    // becomes 0 because converting it to an integer directly is undefined.
    struct Case {
        float in;
        std::int8_t out;
    } cases[] = {{0.0f, 0},   {1.0f, 127},   {-1.0f, -127},
                 {0.5f, 64},  {-0.5f, -64},  {0.003f, 0},
                 {2.0f, 127}, {-9.0f, -127}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const Case& c : cases)
        EXPECT_EQ(RideControls::quantise(c.in), c.out) << c.in;
    // A quantised value reads back as itself.
    for (int i = -127; i <= 127; ++i)
        EXPECT_EQ(RideControls::quantise(float(i) / 127.0f), i);
}

} // namespace
