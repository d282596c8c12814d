#pragma once
// Frame times in whole ticks, so a ride's clock can be written down and added up again to the
// same doubles. A tick is 1/1,440,000 s: the physics step and every common refresh interval
// (1/30, 1/50, 1/60, 1/75, 1/90, 1/120, 1/144, 1/240 s) are whole ticks, so a 1/60 s frame
// comes out as exactly the double 1.0 / 60.0.
#include <cstdint>

namespace engine {

inline constexpr std::int64_t kTicksPerSecond = 1'440'000;

// Rounded to the nearest tick; negative times read 0.
std::int64_t toTicks(double seconds);
inline double ticksToSeconds(std::int64_t ticks) {
    return double(ticks) / double(kTicksPerSecond);
}

// A measured window frame's ticks. One within a tenth of an interval of 1 to 4 refresh
// intervals is taken as exactly that many: vsync jitter goes away, and runs of equal frames
// record compactly. Any other (no refresh known, 0, or a frame between intervals) goes onto
// whole milliseconds, and what is left over is carried into the next frame, so the game's
// clock never drifts from the real one; frame times then repeat often enough to record in
// little room. A run's loop keeps unpaced window frames at least kShortestWindowFrame long
// (Backend::waitOutShortFrame), so such a frame is never 0 ms.
inline constexpr std::int64_t kWindowGridTicks = kTicksPerSecond / 1000;
inline constexpr double kShortestWindowFrame = 1.0 / 200.0;
std::int64_t windowFrameTicks(double measuredSeconds, double refreshSeconds, std::int64_t& carryTicks);

// The game's frame ticks from real ones: min(real, maximum) times the time scale, in whole
// ticks. The fraction left over is carried into the next frame, so under a small scale (the
// pause) scaled time still runs at its true rate and scaled waits end when they should.
std::int64_t scaledTicks(std::int64_t realTicks, double maximumSeconds, double timeScale, double& carry);

// Frame times that come from elsewhere than the backend (a recorded ride played back).
struct FrameTicks {
    std::int64_t game = 0; // scaled: what Time::deltaTime() reads
    std::int64_t real = 0; // unscaled
};

class FrameTimeSource {
public:
    virtual ~FrameTimeSource() = default;
    // The next frame's times; false when the source has none left (the backend's again).
    virtual bool nextFrame(FrameTicks& out) = 0;
};

} // namespace engine
