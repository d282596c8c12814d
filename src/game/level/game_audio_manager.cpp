#include "game/level/game_audio_manager.h"

#include "game/progress/save_keys.h"
#include "platform/pref_store.h"

using namespace engine;
using platform::PrefStore;

void Game_AudioManager::onStart() {
    Instance = this;
    auto applyStored = [this] {
        if (soundsAudio) soundsAudio->volume = PrefStore::getFloat(SaveKeys::SVolume);
        if (fxAudio) fxAudio->volume = PrefStore::getFloat(SaveKeys::FXVolume);
    };
    applyStored();
    const int firstRun = PrefStore::getInt(SaveKeys::FirstRun);
    if (firstRun == 0) {
        // Only the flag is written: the menu owns the volume keys.
        if (soundsAudio) soundsAudio->volume = 0.5f;
        if (fxAudio) fxAudio->volume = 1.0f;
        PrefStore::setInt(SaveKeys::FirstRun, 1);
    } else if (firstRun == 1) {
        applyStored();
    }
    if (soundsAudio) {
        soundsAudio->clip = gameMusic;
        soundsAudio->play();
        soundsAudio->loop = true;
    }
}

void Game_AudioManager::playEffect(const AudioClipPtr& clip) {
    if (!fxAudio) return;
    fxAudio->clip = clip;
    fxAudio->play();
}

void Game_AudioManager::FailSoundEffects() {
    playEffect(failSound);
}

void Game_AudioManager::WinSoundEffects() {
    playEffect(victorySound);
}

void Game_AudioManager::ButtonPressSoundEffects() {
    playEffect(buttonClick);
    if (fxAudio) fxAudio->loop = false;
}
