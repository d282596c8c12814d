#pragma once
// Frame-time figures for the F3 overlay and the report: real frame times of windowed runs,
// draw calls per frame and the time physics steps took.
#include <cstddef>
#include <vector>

namespace engine {

class FrameStats {
public:
    void addFrame(double ms);
    double medianMs() const;
    double percentileMs(double p) const; // p in [0, 100]
    double lastMs() const { return last_; }
    double averageFps() const; // over the recent frames
    std::size_t count() const { return all_.size(); }
    void addDrawCalls(int n) {
        drawCallSum_ += n;
        ++drawCallFrames_;
    }
    double drawCallsPerFrame() const {
        return drawCallFrames_ ? static_cast<double>(drawCallSum_) / static_cast<double>(drawCallFrames_)
                               : 0.0;
    }

    // Time spent in physics steps during the current frame (filled by the timing hooks).
    static inline double physicsMsThisFrame = 0.0;
    static inline double physicsMsLastFrame = 0.0;

private:
    std::vector<double> all_;
    std::vector<double> recent_; // ring of the last 60 frames
    std::size_t next_ = 0;
    double last_ = 0.0;
    long long drawCallSum_ = 0;
    long long drawCallFrames_ = 0;
};

} // namespace engine
