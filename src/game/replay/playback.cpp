#include "game/replay/playback.h"

#include <algorithm>
#include <cmath>

namespace replay {

namespace {
Playback* g_current = nullptr;
} // namespace

Playback* Playback::current() {
    return g_current;
}

void Playback::setCurrent(Playback* p) {
    g_current = p;
}

Playback::Playback(std::vector<double> frameSeconds, std::function<void()> restart)
    : dts_(std::move(frameSeconds)), restart_(std::move(restart)) {
    ends_.reserve(dts_.size());
    double t = 0.0;
    for (double dt : dts_)
        ends_.push_back(t += std::max(0.0, dt));
}

std::size_t Playback::advance(std::size_t due) {
    next_ += due;
    played_ = next_ ? ends_[next_ - 1] : 0.0;
    return due;
}

void Playback::faster() {
    speedIndex_ = std::min(speedIndex_ + 1, kSpeeds.size() - 1);
}

void Playback::slower() {
    speedIndex_ = speedIndex_ > 0 ? speedIndex_ - 1 : 0;
}

void Playback::setSpeed(double s) {
    std::size_t best = 0;
    for (std::size_t i = 1; i < kSpeeds.size(); ++i)
        if (std::abs(kSpeeds[i] - s) < std::abs(kSpeeds[best] - s)) best = i;
    speedIndex_ = best;
}

std::size_t Playback::frameAt(double seconds) const {
    return std::size_t(std::upper_bound(ends_.begin(), ends_.end(), seconds + 1e-9) - ends_.begin());
}

double Playback::target() const {
    return seekPending_ ? (seekTo_ ? ends_[seekTo_ - 1] : 0.0) : played_;
}

void Playback::seek(double seconds) {
    seekTo_ = frameAt(std::clamp(seconds, 0.0, length()));
    seekPending_ = true;
}

std::size_t Playback::framesDue(double realSeconds) {
    if (seekPending_) {
        seekPending_ = false;
        if (seekTo_ < next_) {
            // Back: from the start again. The restart builds the ride's scene now, before
            // this display frame's game frames.
            restart_();
            next_ = 0;
            played_ = 0.0;
        }
        clock_ = seekTo_ ? ends_[seekTo_ - 1] : 0.0;
        return advance(seekTo_ - next_);
    }
    if (paused_ || atEnd()) return 0;
    clock_ += realSeconds * speed();
    std::size_t due = 0;
    while (next_ + due < ends_.size() && ends_[next_ + due] <= clock_ + 1e-9 && due < kMostPerDisplayFrame)
        ++due;
    // A display frame that ran nothing while the clock got ahead (a long pause) catches up
    // only as far as the frames let it.
    if (next_ + due >= ends_.size()) clock_ = std::min(clock_, length());
    return advance(due);
}

} // namespace replay
