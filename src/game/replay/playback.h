#pragma once
// Watching a recorded ride: pause, 0.25x to 4x and seeking. The ride is re-simulated frame by
// frame (never shown from stored poses), so the playback only decides how many recorded
// frames run in each display frame (engine::FramePacer): at 0.25x a frame runs every fourth
// display frame and the ones between are held (drawn, the game standing still); at 4x
// several run per display frame. Seeking forward runs the frames up to the target without
// drawing them; seeking back starts the ride over and does the same from its start.
#include "engine/core/engine.h"

#include <array>
#include <cstddef>
#include <functional>
#include <vector>

namespace replay {

class Playback : public engine::FramePacer {
public:
    static constexpr std::array<double, 5> kSpeeds{0.25, 0.5, 1.0, 2.0, 4.0};
    // Most frames run in one display frame while playing (a long run of paused frames, which
    // take no game time, spreads over several); a seek runs all it needs at once.
    static constexpr std::size_t kMostPerDisplayFrame = 240;

    // `frameSeconds`: each recorded frame's game time. `restart`: puts the ride back to
    // before its first frame (a fresh scene and the clocks it started with).
    Playback(std::vector<double> frameSeconds, std::function<void()> restart);

    // The frames due are counted as run (the engine runs them all unless the game quits).
    std::size_t framesDue(double realSeconds) override;

    bool paused() const { return paused_; }
    void setPaused(bool p) { paused_ = p; }
    void togglePause() { paused_ = !paused_; }
    double speed() const { return kSpeeds[speedIndex_]; }
    void faster();
    void slower();
    void setSpeed(double speed); // the nearest of kSpeeds

    // The ride's seconds shown now, and its whole length.
    double position() const { return played_; }
    double length() const { return ends_.empty() ? 0.0 : ends_.back(); }
    std::size_t framesPlayed() const { return next_; }
    std::size_t frameCount() const { return ends_.size(); }
    bool atEnd() const { return next_ >= ends_.size(); }
    // Goes to `seconds` into the ride (clamped), landing on the last frame that ends there.
    void seek(double seconds);
    void seekBy(double seconds) { seek(target() + seconds); }

    // The playback of this run, if one is going (the bar and script commands use it).
    static Playback* current();
    static void setCurrent(Playback* p);

private:
    double target() const;
    std::size_t advance(std::size_t due);
    std::size_t frameAt(double seconds) const; // frames that end at or before `seconds`

    std::vector<double> dts_, ends_; // each frame's time and the ride time it ends at
    std::function<void()> restart_;
    std::size_t next_ = 0;
    double played_ = 0.0; // ride time of the frames run
    double clock_ = 0.0;  // ride time the display has reached
    std::size_t speedIndex_ = 2;
    bool paused_ = false;
    std::size_t seekTo_ = 0;
    bool seekPending_ = false;
};

} // namespace replay
