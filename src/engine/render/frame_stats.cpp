/*
 * Keeps frame times in two stores, a long history for percentiles and a short ring for the current
 * frame rate, and times the physics steps. Two subsystem hooks do the timing: one stamps a shared
 * start time, the other adds the elapsed milliseconds to a static total, which moves to the
 * last-frame figure when the next frame begins.
 */
#include "engine/render/frame_stats.h"

#include "engine/backend/backend.h"
#include "engine/core/engine.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace engine {

void FrameStats::addFrame(double ms) {
    last_ = ms;
    // The history stops growing at a million frames, so later ones no longer affect the
    // percentiles.
    if (all_.size() < 1000000) all_.push_back(ms);
    if (recent_.size() < 60)
        recent_.push_back(ms);
    else
        recent_[next_] = ms;
    // Advances while the ring is still filling too, so after 60 frames it is back at 0, the oldest
    // entry.
    next_ = (next_ + 1) % 60;
}

// Sorts a copy, leaving the history in arrival order, and interpolates between the two nearest
// ranks. For 10, 20, 30, 40 and p = 50 the rank is 1.5, giving 25.
double FrameStats::percentileMs(double p) const {
    if (all_.empty()) return 0.0;
    std::vector<double> v = all_;
    std::sort(v.begin(), v.end());
    const double rank = std::clamp(p, 0.0, 100.0) / 100.0 * static_cast<double>(v.size() - 1);
    const auto lo = static_cast<std::size_t>(std::floor(rank));
    // At p = 100 lo is already the last index, so hi must not pass it.
    const auto hi = std::min(lo + 1, v.size() - 1);
    return v[lo] + (v[hi] - v[lo]) * (rank - static_cast<double>(lo));
}

double FrameStats::medianMs() const {
    return percentileMs(50.0);
}

double FrameStats::averageFps() const {
    if (recent_.empty()) return 0.0;
    double sum = 0.0;
    for (double ms : recent_)
        sum += ms;
    // Divides frames by total time rather than averaging rates: 10 ms and 30 ms give 2000 / 40 =
    // 50.
    return sum > 0.0 ? 1000.0 * static_cast<double>(recent_.size()) / sum : 0.0;
}

namespace {

// Brackets the physics steps of all subsystems: the first subsystem's step starts the
// clock, the last one's stops it.
using Clock = std::chrono::steady_clock;
Clock::time_point g_stepStart;

struct StepBegin : Subsystem {
    void frameBegin() override {
        FrameStats::physicsMsLastFrame = FrameStats::physicsMsThisFrame;
        FrameStats::physicsMsThisFrame = 0.0;
    }
    void physicsStep(double) override { g_stepStart = Clock::now(); }
};
struct StepEnd : Subsystem {
    void physicsStep(double) override {
        // Adds up, since a frame may run several steps.
        FrameStats::physicsMsThisFrame +=
            std::chrono::duration<double, std::milli>(Clock::now() - g_stepStart).count();
    }
};

// Headless runs never read the clock: they have no overlay to show the figure on.
const SubsystemRegistration stepBegin{"physics timing begin", -1000000,
                                      [](Engine& e) -> std::unique_ptr<Subsystem> {
                                          if (e.backend().headless()) return nullptr;
                                          return std::make_unique<StepBegin>();
                                      }};
const SubsystemRegistration stepEnd{"physics timing end", 1000000,
                                    [](Engine& e) -> std::unique_ptr<Subsystem> {
                                        if (e.backend().headless()) return nullptr;
                                        return std::make_unique<StepEnd>();
                                    }};

} // namespace

} // namespace engine
