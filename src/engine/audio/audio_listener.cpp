/*
 * Registers listeners with the current audio system and forwards the global pause and volume to
 * it. Without a system, setters do nothing, paused() is false and volume() is 1.
 */
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_system.h"

namespace engine {

void AudioListener::onEnable() {
    if (auto* audio = AudioSystem::current()) audio->add(*this);
}

void AudioListener::onDisable() {
    if (auto* audio = AudioSystem::current()) audio->remove(*this);
}

AudioListener::~AudioListener() {
    // Also removes the listener on destruction, so the system does not depend on onDisable having
    // run first.
    if (auto* audio = AudioSystem::current()) audio->remove(*this);
}

void AudioListener::setPaused(bool paused) {
    if (auto* audio = AudioSystem::current()) audio->setPaused(paused);
}

bool AudioListener::paused() {
    auto* audio = AudioSystem::current();
    return audio && audio->paused();
}

void AudioListener::setVolume(float volume) {
    if (auto* audio = AudioSystem::current()) audio->setVolume(volume);
}

float AudioListener::volume() {
    auto* audio = AudioSystem::current();
    return audio ? audio->volume() : 1.0f;
}

} // namespace engine
