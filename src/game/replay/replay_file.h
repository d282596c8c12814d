#pragma once
// A recorded ride (docs/replays.md): the header that says what was ridden and how, every
// engine frame's time and controls, a hash of the bike's state every kHashEvery physics
// steps, and how the ride ended. Rides are a pure function of these, so playing the frames
// back re-simulates the ride and the hashes prove it went the same way.
//
// The file is binary, little-endian: "FRPL", the format version, the header, the frames
// (game/replay/frame_coding.h), the hashes, the outcome and a CRC-32 over everything before it.
#include "engine/core/frame_time.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace replay {

// 1: frames in runs of equal ones; 2: frames range-coded in three streams. A file of another
// format is refused.
inline constexpr std::uint16_t kFormatVersion = 2;
inline constexpr int kHashEvery = 50;                                    // physics steps per state hash
inline constexpr std::int64_t kTicksPerSecond = engine::kTicksPerSecond; // frame time unit

struct Header {
    std::uint16_t formatVersion = kFormatVersion;
    std::string gameVersion;
    // Physics settings the ride ran with.
    double fixedDeltaTime = 0.02;
    double internalStep = 0.0025;
    std::int32_t solverIterations = 10;
    std::int64_t ticksPerSecond = kTicksPerSecond;
    // What was ridden: the scene ("level" scene or "scene2"), the level and its file's hash
    // (0 outside the level scene), the bike by name and by the save's bike slot.
    std::string scene;
    std::int32_t mode = 0, level = 0;
    std::uint64_t levelHash = 0;
    std::string bike;
    std::int32_t bikeSlot = 0;
    // The bike's tuning when the ride began.
    float speed = 0.0f, acceleration = 0.0f, airSpin = 0.0f, wheelie = 0.0f;
    std::uint64_t seed = 0;
    // The engine's clocks when the ride's scene was built, so playback adds the same doubles.
    double startTime = 0.0, startRealTime = 0.0, startFixedTime = 0.0;
};

struct Frame {
    std::uint32_t dtTicks = 0;   // the frame's game time (after the clamp and the time scale)
    std::uint32_t realTicks = 0; // its real time (differs from dtTicks while paused or frozen)
    std::int8_t h = 0, v = 0;
    std::uint8_t buttons = 0; // replay::Button bits
    bool operator==(const Frame&) const = default;
};

struct Outcome {
    enum Kind : std::uint8_t { Finished, Failed, Quit, Ended } kind = Ended;
    // Finished: ride seconds when the finish was crossed; otherwise the ride's length.
    double seconds = 0.0;
    std::vector<double> checkpointSeconds; // ride seconds at each checkpoint reached
    std::uint64_t frames = 0;
};

struct Replay {
    Header header;
    std::vector<Frame> frames;
    std::vector<std::uint64_t> hashes; // after physics steps kHashEvery, 2 * kHashEvery, ...
    Outcome outcome;
};

struct LoadResult {
    std::optional<Replay> replay;
    std::string error; // what is wrong with the file, when replay is empty
};

std::string encode(const Replay& r);
LoadResult decode(std::string_view bytes);
LoadResult load(const std::filesystem::path& path);
// Written whole or not at all (a temporary file renamed over the old one).
bool save(const std::filesystem::path& path, const Replay& r, std::string& error);

const char* kindName(Outcome::Kind kind); // "finished", "failed", "quit", "ended"
// Why this build cannot re-simulate the ride (another game version or physics settings), or
// "" when it can.
std::string incompatibility(const Header& h);
// The header of a ride that starts now in this build (version, physics settings, clocks).
Header headerForNow();

// FNV-1a, 64 bits: level files and bike states.
std::uint64_t hashBytes(const void* data, std::size_t size, std::uint64_t seed = 14695981039346656037ull);

} // namespace replay
