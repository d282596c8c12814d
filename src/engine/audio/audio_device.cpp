/*
 * Keeps the last requested state of each voice and hands changes to the concrete device through
 * hooks. A voice is opened, synced repeatedly and then closed; unknown ids are ignored.
 */
#include "engine/audio/audio_device.h"

namespace engine {

int AudioDevice::openVoice() {
    const int id = nextId_++;
    voices_.emplace(id, VoiceState{});
    synced_[id] = false;
    voiceOpened(id);
    return id;
}

void AudioDevice::syncVoice(int id, const VoiceState& state) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    const bool first = !synced_[id];
    // Applied before the new state is stored, so the device can compare it with the previous one.
    applyVoice(id, first ? nullptr : &it->second, state);
    it->second = state;
    // A seek is a one-time request, so it is not kept as part of the remembered state.
    it->second.seek = false;
    synced_[id] = true;
}

void AudioDevice::closeVoice(int id) {
    if (voices_.erase(id) == 0) return;
    synced_.erase(id);
    voiceClosed(id);
}

const VoiceState* AudioDevice::voice(int id) const {
    auto it = voices_.find(id);
    return it == voices_.end() ? nullptr : &it->second;
}

AudioDevice::Output AudioDevice::output(int id) const {
    const VoiceState* v = voice(id);
    if (!v || !v->clip) return Output::None;
    return v->paused ? Output::Held : Output::Sounding;
}

double AudioDevice::outputPosition(int id) const {
    const VoiceState* v = voice(id);
    return v ? v->position : 0.0;
}

} // namespace engine
