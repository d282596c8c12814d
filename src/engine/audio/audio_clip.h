#pragma once
// AudioClip: a piece of PCM sound in memory, mono or stereo, as 16-bit samples (stereo
// frames interleaved left, right): what the sound device plays and a WAV file holds, at half
// the memory of floats. Clips are immutable once made and shared between sources, so a
// worker thread may build one while the main thread plays another.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    // Samples are interleaved when channels is 2. A bad shape (no channels, odd stereo
    // count, rate 0) is reported by valid() and plays as silence. Float samples in [-1, 1]
    // are rounded to 16 bits (beyond that range they clip).
    AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples);
    AudioClip(std::string name, int channels, int sampleRate, std::vector<std::int16_t> pcm);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return rate_; }
    std::size_t frames() const { return channels_ > 0 ? pcm_.size() / std::size_t(channels_) : 0; }
    // Length in seconds.
    double length() const { return rate_ > 0 ? double(frames()) / rate_ : 0.0; }
    const std::vector<std::int16_t>& pcm() const { return pcm_; }
    // The samples as floats in [-1, 1] (a copy, for checks and tools).
    std::vector<float> samples() const;
    static std::int16_t toPcm(float sample);
    bool valid() const;
    // Largest absolute sample value.
    float peak() const;
    // A number unique to this clip for the life of the process (device caches key on it).
    std::uint64_t id() const { return id_; }

private:
    std::string name_;
    int channels_;
    int rate_;
    std::vector<std::int16_t> pcm_;
    std::uint64_t id_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

} // namespace engine
