/*
 * Holds the playback state of one sound and works out its gain. Most calls only set flags and a
 * position, which the audio system picks up when it advances and syncs its sources; stop() and
 * onDisable() also give the voice back at once. The system keeps a raw pointer to a registered
 * source, so the destructor and onDisable() both take it off the list.
 */
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Playback state, voice and system link keep their defaults, so a copy starts silent and
// unregistered and two sources never own the same voice.
AudioSource::AudioSource(const AudioSource& o)
    : Cloneable<AudioSource>(o), clip(o.clip), volume(o.volume), loop(o.loop), playOnAwake(o.playOnAwake),
      mute(o.mute), ignoreListenerPause(o.ignoreListenerPause), spatialBlend(o.spatialBlend),
      minDistance(o.minDistance), maxDistance(o.maxDistance), rolloffMode(o.rolloffMode), pitch_(o.pitch_) {}

AudioSource::~AudioSource() {
    detach();
}

void AudioSource::detach() {
    if (system_) system_->remove(*this);
}

void AudioSource::setPitch(float p) {
    pitch_ = std::isfinite(p) ? std::clamp(p, -3.0f, 3.0f) : 1.0f;
}

void AudioSource::play() {
    if (!isActiveAndEnabled()) {
        Log::warning("Cannot play a disabled audio source on '" + gameObject().name + "'");
        return;
    }
    if (!system_) {
        if (auto* audio = AudioSystem::current()) audio->add(*this);
    }
    playing_ = clip && clip->valid();
    playingClip_ = playing_ ? clip : nullptr;
    paused_ = false;
    position_ = 0.0;
    // A restarted clip may still have a voice at its old offset; this makes the next sync move it.
    seek_ = true;
}

void AudioSource::stop() {
    playingClip_ = nullptr;
    playing_ = false;
    paused_ = false;
    position_ = 0.0;
    if (system_) system_->release(*this);
}

void AudioSource::pause() {
    if (playing_) paused_ = true;
}

void AudioSource::unPause() {
    paused_ = false;
}

void AudioSource::setTime(double seconds) {
    const double length = clip ? clip->length() : 0.0;
    if (!std::isfinite(seconds) || length <= 0.0) seconds = 0.0;
    // Just short of the end, so a written end still plays its last sample rather than wrapping.
    position_ = std::clamp(seconds, 0.0, std::max(0.0, length - 1e-6));
    seek_ = true;
}

float AudioSource::rolledOffGain(const glm::vec3& listener) const {
    if (mute) return 0.0f;
    const float v = std::clamp(volume, 0.0f, 1.0f);
    const float blend = std::clamp(spatialBlend, 0.0f, 1.0f);
    if (blend <= 0.0f) return v;
    const float d = glm::length(transform().position() - listener);
    const float lo = std::max(minDistance, 1e-4f);
    const float hi = std::max(maxDistance, lo);
    float att;
    if (rolloffMode == RolloffMode::Linear) {
        // With distances 1 to 5, a listener at 3 gets 1 - 2/4 = 0.5. Equal distances would divide
        // by zero, so they become a hard edge.
        att = hi > lo ? 1.0f - (std::clamp(d, lo, hi) - lo) / (hi - lo) : (d <= lo ? 1.0f : 0.0f);
    } else {
        // With a minimum of 1, distance 4 gives 0.25; past the maximum the gain stays at lo / hi
        // instead of reaching zero.
        att = lo / std::clamp(d, lo, hi);
    }
    return v * (1.0f - blend + blend * att);
}

void AudioSource::onEnable() {
    if (auto* audio = AudioSystem::current()) audio->add(*this);
    if (playOnAwake && clip) play();
}

void AudioSource::onDisable() {
    playingClip_ = nullptr;
    playing_ = false;
    paused_ = false;
    position_ = 0.0;
    detach();
}

} // namespace engine
