#include "game/replay/frame_coding.h"

#include "engine/core/frame_time.h"
#include "game/replay/ride_controls.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

namespace {

using namespace replay;

constexpr std::uint32_t kMs = 1440;      // ticks in a millisecond
constexpr std::uint32_t k60Hz = 24000;   // ticks in 1/60 s
constexpr std::uint32_t kClamp = 480000; // the longest game frame, 1/3 s
constexpr std::uint32_t kMax = std::numeric_limits<std::uint32_t>::max();

Frame steady(std::uint32_t dt) {
    return {dt, dt, 0, 127, 0};
}

// A window with nothing pacing it: measured frames of `meanMs` spread evenly by +-`spreadMs`,
// through the engine's own window clock and time scale, throttle held and the lean moved
// twice a second.
std::vector<Frame> windowRide(double meanMs, double spreadMs, double seconds, unsigned seed,
                              double timeScale = 1.0) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> jitter(-spreadMs, spreadMs);
    std::vector<Frame> frames;
    std::int64_t carry = 0;
    double scaledCarry = 0.0, t = 0.0;
    while (t < seconds) {
        const double measured = std::max(engine::kShortestWindowFrame, (meanMs + jitter(rng)) / 1000.0);
        const std::int64_t real = engine::windowFrameTicks(measured, 0.0, carry);
        const std::int64_t game = engine::scaledTicks(real, 1.0 / 3.0, timeScale, scaledCarry);
        t += double(real) / double(engine::kTicksPerSecond);
        const std::int8_t lean = std::int64_t(t * 2) % 3 == 0 ? 0 : std::int64_t(t * 2) % 3 == 1 ? 127 : -127;
        frames.push_back({std::uint32_t(game), std::uint32_t(real), lean, 127, 0});
    }
    return frames;
}

TEST(FrameCoding, EdgeCasesComeBackExactlyAndInLittleRoom) {
    struct Case {
        const char* what;
        std::vector<Frame> frames;
        std::size_t maxBytes;
    };
    std::vector<Case> cases;
    cases.push_back({"no frames at all", {}, 8});
    cases.push_back({"one frame: the clamp's 1/3 s first", {steady(kClamp)}, 16});
    cases.push_back({"a first frame of nothing", {{0, 0, 0, 0, 0}, steady(k60Hz)}, 16});
    cases.push_back({"a long run: an hour at 60 Hz", std::vector<Frame>(216'000, steady(k60Hz)), 48});
    {
        std::vector<Frame> f;
        for (std::uint32_t dt :
             {0u, kMax, 1u, kClamp, 0u, kMax - 1, 255 * kMs, 256 * kMs, kMs - 1, kMs + 1, 2u})
            f.push_back(steady(dt));
        cases.push_back({"big jumps: 0, the largest time, whole ms and just beside", f, 64});
    }
    {
        // Paused: the game gets 2-3 ticks a frame while the real clock runs on.
        std::vector<Frame> f(100, steady(k60Hz));
        for (int i = 0; i < 300; ++i)
            f.push_back({std::uint32_t(2 + i % 3 / 2), k60Hz, 0, 0, 0});
        f.push_back({k60Hz, 17 * kMs, 0, 0, 0}); // real apart, and a change of it
        cases.push_back({"a pause: real time apart from game time", f, 160});
    }
    {
        std::vector<Frame> f;
        for (int i = -128; i <= 127; ++i)
            f.push_back({k60Hz, k60Hz, std::int8_t(i), std::int8_t(-i - 1), std::uint8_t(i & kButtonMask)});
        cases.push_back({"every lean and throttle, all buttons", f, 800});
    }
    cases.push_back({"a minute in a window at 40 fps, frames 10-60 ms", windowRide(35, 25, 60, 1), 1700});
    cases.push_back({"a minute in a window at 60 fps, +-10 %", windowRide(16.7, 1.7, 60, 2), 1400});
    cases.push_back({"a minute at the unpaced window's 200 fps", windowRide(5.0, 0.0, 60, 3), 400});
    cases.push_back({"a minute at 200 fps and up to 1 ms late", windowRide(5.5, 0.5, 60, 4), 2000});
    cases.push_back({"a paused minute at 200 fps", windowRide(5.5, 0.5, 60, 6, 0.0001), 3200});
    cases.push_back({"a paused minute at 40 fps", windowRide(35, 25, 60, 6, 0.0001), 2400});

    for (const Case& c : cases) {
        const std::string bytes = encodeFrames(c.frames);
        std::vector<Frame> back;
        std::string error;
        ASSERT_TRUE(decodeFrames(bytes, c.frames.size(), back, error)) << c.what << ": " << error;
        EXPECT_EQ(back, c.frames) << c.what;
        EXPECT_LE(bytes.size(), c.maxBytes) << c.what << " (" << c.frames.size() << " frames)";
    }
}

TEST(FrameCoding, AMinuteInTheBusiestWindowFitsIn4KBWithItsStateHashes) {
    // The most frames an unpaced window gives (200 a second), each up to 1 ms late, so the
    // times wander between 5 and 6 ms: riding (a state hash every second) and paused (the game
    // gets a tick or none a frame, and no physics step runs).
    struct Case {
        const char* what;
        double timeScale;
        std::size_t hashes;
    } cases[] = {{"riding", 1.0, 60}, {"paused", 0.0001, 0}};
    for (const Case& c : cases) {
        Replay r;
        r.header.gameVersion = "1.0.0";
        r.header.scene = "scene2";
        r.header.bike = "Moto1";
        r.frames = windowRide(5.5, 0.5, 60, 5, c.timeScale);
        r.hashes.assign(c.hashes, 0x9e3779b97f4a7c15ull);
        r.outcome.frames = r.frames.size();
        EXPECT_LE(encode(r).size(), 4096u) << c.what;
    }
}

TEST(FrameCoding, BytesThatDoNotHoldTheFramesAreRefused) {
    const std::vector<Frame> frames = windowRide(20, 5, 5, 7);
    const std::string good = encodeFrames(frames);
    struct Case {
        const char* what;
        std::string bytes;
        std::uint64_t count;
    } cases[] = {
        {"nothing", "", frames.size()},
        {"cut in half", good.substr(0, good.size() / 2), frames.size()},
        {"a byte too many", good + "x", frames.size()},
        {"more frames claimed than coded", good, frames.size() * 4},
        {"fewer frames claimed than coded", good, frames.size() / 2},
    };
    for (const Case& c : cases) {
        std::vector<Frame> back;
        std::string error;
        EXPECT_FALSE(decodeFrames(c.bytes, c.count, back, error)) << c.what;
        EXPECT_NE(error.find("damaged"), std::string::npos) << c.what << ": " << error;
    }
}

} // namespace
