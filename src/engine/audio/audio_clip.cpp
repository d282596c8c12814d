/*
 * Holds sound as 16-bit samples and converts from and to floats. The float constructor converts
 * its samples and delegates to the 16-bit one, which normalises a bad shape and assigns the id.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>

namespace engine {

namespace {
// Atomic so that clips built on different threads get distinct ids.
std::atomic<std::uint64_t> g_nextClipId{1};
}

AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples)
    : AudioClip(std::move(name), channels, sampleRate, [&samples] {
          std::vector<std::int16_t> pcm(samples.size());
          std::transform(samples.begin(), samples.end(), pcm.begin(), toPcm);
          std::vector<float>().swap(samples); // the floats go before the next clip is made
          return pcm;
      }()) {}

AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::vector<std::int16_t> pcm)
    : name_(std::move(name)), channels_(channels), rate_(sampleRate), pcm_(std::move(pcm)),
      id_(g_nextClipId.fetch_add(1)) {
    // An unsupported channel count becomes 0, which makes valid() false and frames() 0 without
    // dividing by it.
    if (channels_ != 1 && channels_ != 2) channels_ = 0;
    if (rate_ < 0) rate_ = 0;
}

std::int16_t AudioClip::toPcm(float s) {
    // NaN is replaced first because clamp would let it through. The scale is symmetric: -1 gives
    // -32767, 1 gives 32767 and 0.5 gives 16384.
    return std::int16_t(std::lround(std::clamp(std::isnan(s) ? 0.0f : s, -1.0f, 1.0f) * 32767.0f));
}

std::vector<float> AudioClip::samples() const {
    std::vector<float> out(pcm_.size());
    std::transform(pcm_.begin(), pcm_.end(), out.begin(), [](std::int16_t v) { return float(v) / 32767.0f; });
    return out;
}

bool AudioClip::valid() const {
    return channels_ > 0 && rate_ > 0 && !pcm_.empty() && pcm_.size() % std::size_t(channels_) == 0;
}

float AudioClip::peak() const {
    int p = 0;
    for (std::int16_t s : pcm_)
        p = std::max(p, std::abs(int(s)));
    return float(p) / 32767.0f;
}

} // namespace engine
