#include "engine/audio/audio_clip.h"

#include <atomic>
#include <cmath>

namespace engine {

namespace {
std::atomic<std::uint64_t> g_nextClipId{1};
}

AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)), channels_(channels), rate_(sampleRate), samples_(std::move(samples)),
      id_(g_nextClipId.fetch_add(1)) {
    if (channels_ != 1 && channels_ != 2) channels_ = 0;
    if (rate_ < 0) rate_ = 0;
}

bool AudioClip::valid() const {
    return channels_ > 0 && rate_ > 0 && !samples_.empty() && samples_.size() % std::size_t(channels_) == 0;
}

float AudioClip::peak() const {
    float p = 0.0f;
    for (float s : samples_)
        p = std::max(p, std::fabs(s));
    return p;
}

} // namespace engine
