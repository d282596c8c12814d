#pragma once
// The one place a ride's controls come from. The bike reads the frame's throttle, lean,
// jump, respawn and restart here, never from Input directly: in live play they are sampled
// from Input once per frame (the axes in int8 steps of 1/127, as a recording keeps them);
// while a recorded ride plays back they are the recorded frame's.
#include <cstdint>

namespace replay {

enum Button : std::uint8_t {
    kFire = 1 << 0,       // "Fire1" held (jump)
    kCheckpoint = 1 << 1, // back to the last checkpoint: its action went down, or one finger down
    kRestart = 1 << 2,    // ride again: its action went down, or two fingers with the first one 0
    kTiltLeft = 1 << 3,   // landscape device tilted past the lean threshold, either side
    kTiltRight = 1 << 4,
    kButtonMask = 0x1f,
};

struct RideControls {
    std::int8_t h = 0; // "Horizontal": -127 lean back .. 127 lean forward
    std::int8_t v = 0; // "Vertical": -127 brake .. 127 throttle
    std::uint8_t buttons = 0;

    float horizontal() const { return float(h) / 127.0f; }
    float vertical() const { return float(v) / 127.0f; }
    bool has(Button b) const { return (buttons & b) != 0; }
    bool operator==(const RideControls&) const = default;

    // -1..1 into int8 steps, rounded; outside values clamp.
    static std::int8_t quantise(float axis);
    // What Input holds right now.
    static RideControls sample();
    // This frame's controls: the recorded ones while a ride plays back, else Input's,
    // sampled at the first read of the frame so every reader in it sees the same.
    static const RideControls& current();
    // Playback: the controls of the frame about to run (until the next call or stopFeeding).
    static void feed(const RideControls& c);
    static void stopFeeding();
    static bool feeding();
};

} // namespace replay
