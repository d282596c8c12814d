#pragma once
// The menu's sound: the looping menu music, the music and effects volume sliders (kept in
// the save), the first-run volume defaults and the button click.
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

#include "engine/audio/audio_source.h"
#include "engine/ui/slider.h"
#include "game/menu/menu_run.h"
#include <memory>

class SoundManager : public engine::Cloneable<SoundManager> {
public:
    engine::Ref<engine::Slider> fxVolume;
    engine::Ref<engine::Slider> soundVolume;
    engine::Ref<engine::AudioSource> soundsAudio;
    engine::Ref<engine::AudioSource> fxAudio;
    std::shared_ptr<const engine::AudioClip> musicClip;
    std::shared_ptr<const engine::AudioClip> buttonClickSound;
    static inline engine::Ref<SoundManager>& Instance = run::menu.soundManager;

    static constexpr float kFirstMusicVolume = 0.5f;
    static constexpr float kFirstFxVolume = 1.0f;

    void SoundsVolumeValueCheck();
    void FXVolumeValueCheck();
    void SoundButtonPress();

    void onStart() override;
};
