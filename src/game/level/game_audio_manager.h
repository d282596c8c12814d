#pragma once
// The level's music and effect sounds. On the very first level start of an installation,
// and for as long as the menu has stored no volumes, the music plays at half volume and
// effects at full; afterwards the volumes the menu stored apply.
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

class Game_AudioManager : public engine::Cloneable<Game_AudioManager> {
public:
    engine::Ref<engine::AudioSource> soundsAudio; // music
    engine::Ref<engine::AudioSource> fxAudio;     // effects
    engine::AudioClipPtr buttonClick, gameMusic, victorySound, failSound;
    static inline engine::Ref<Game_AudioManager> Instance;
    static constexpr float kFirstRunMusicVolume = 0.5f;
    static constexpr float kFirstRunEffectsVolume = 1.0f;

    void onStart() override;
    void FailSoundEffects();
    void WinSoundEffects();
    void ButtonPressSoundEffects();

private:
    void playEffect(const engine::AudioClipPtr& clip);
};
