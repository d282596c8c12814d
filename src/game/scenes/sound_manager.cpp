/*
 * Seeds the saved volumes on a first run, loads them into the sliders and audio sources, then
 * starts the looping music. From then on a slider change updates its source and the save together.
 * The values travel from save to slider to source, and the listeners are attached after that.
 */
#include "game/scenes/sound_manager.h"

#include "engine/audio/audio_source.h"
#include "engine/ui/slider.h"
#include "game/progress/save_keys.h"
#include "platform/pref_store.h"

using namespace engine;
using platform::PrefStore;

void SoundManager::onStart() {
    Instance = this;
    const bool firstRun = PrefStore::getInt(SaveKeys::FirstRun) == 0;
    // A level played first sets the flag without volumes; the defaults still belong here.
    if (firstRun || !PrefStore::hasKey(SaveKeys::SVolume))
        PrefStore::setFloat(SaveKeys::SVolume, kFirstMusicVolume);
    if (firstRun || !PrefStore::hasKey(SaveKeys::FXVolume))
        PrefStore::setFloat(SaveKeys::FXVolume, kFirstFxVolume);
    // Written after both defaults, so a run cut short before this point still counts as the first
    // one next time.
    if (firstRun) PrefStore::setInt(SaveKeys::FirstRun, 1);
    // Set without notifying, because loading a saved value is not a change that needs handling or
    // saving again.
    if (soundVolume) soundVolume->setValueWithoutNotify(PrefStore::getFloat(SaveKeys::SVolume));
    if (fxVolume) fxVolume->setValueWithoutNotify(PrefStore::getFloat(SaveKeys::FXVolume));
    // With no slider assigned, the source keeps the volume it already has.
    if (soundsAudio && soundVolume) soundsAudio->volume = soundVolume->value();
    if (fxAudio && fxVolume) fxAudio->volume = fxVolume->value();
    if (soundVolume) soundVolume->onValueChanged.addListener([this](float) { SoundsVolumeValueCheck(); });
    if (fxVolume) fxVolume->onValueChanged.addListener([this](float) { FXVolumeValueCheck(); });
    if (soundsAudio) {
        soundsAudio->clip = musicClip;
        soundsAudio->play();
        soundsAudio->loop = true;
    }
}

void SoundManager::SoundsVolumeValueCheck() {
    if (!soundVolume) return;
    if (soundsAudio) soundsAudio->volume = soundVolume->value();
    PrefStore::setFloat(SaveKeys::SVolume, soundVolume->value());
}

void SoundManager::FXVolumeValueCheck() {
    if (!fxVolume) return;
    if (fxAudio) fxAudio->volume = fxVolume->value();
    PrefStore::setFloat(SaveKeys::FXVolume, fxVolume->value());
}

void SoundManager::SoundButtonPress() {
    if (!fxAudio) return;
    fxAudio->clip = buttonClickSound;
    fxAudio->play();
}
