#include "game/level/game_audio_manager.h"

#include "game/progress/save_keys.h"
#include "platform/pref_store.h"

using namespace engine;
using platform::PrefStore;

void Game_AudioManager::onStart() {
    Instance = this;
    // The menu owns the volume keys; until it has stored them the first-run volumes apply,
    // so a level played before the menu ever saved a volume is never silent by accident.
    auto stored = [](std::string_view key, float firstRun) {
        return PrefStore::hasKey(key) ? PrefStore::getFloat(key) : firstRun;
    };
    const float music = stored(SaveKeys::SVolume, kFirstRunMusicVolume);
    const float effects = stored(SaveKeys::FXVolume, kFirstRunEffectsVolume);
    const bool firstRun = PrefStore::getInt(SaveKeys::FirstRun) == 0;
    if (soundsAudio) soundsAudio->volume = firstRun ? kFirstRunMusicVolume : music;
    if (fxAudio) fxAudio->volume = firstRun ? kFirstRunEffectsVolume : effects;
    if (firstRun) PrefStore::setInt(SaveKeys::FirstRun, 1); // only the flag: the volumes are the menu's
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
