#pragma once
// AudioSource: plays a clip from its object. Playback is tracked by the audio system from
// real frame time × pitch, so it keeps going while the game's time scale is slowed and
// stops only for pause() or the global pause (AudioListener::setPaused).
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

#include <glm/glm.hpp>

namespace engine {

class AudioSystem;

enum class RolloffMode { Logarithmic, Linear };

class AudioSource : public Cloneable<AudioSource> {
public:
    AudioSource() = default;
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    // Authored fields. Putting another clip in stops the playback, as a designer expects
    // ("put the click in and play it").
    AudioClipPtr clip;
    float volume = 1.0f; // 0 to 1
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;
    // Keeps playing through the global pause (menu clicks on a paused screen).
    bool ignoreListenerPause = false;
    // 0: heard flat, wherever it is; 1: placed in the world and rolled off with distance.
    // The roll-off blends in between; the sound is panned from its place above 0.5.
    float spatialBlend = 0.0f;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    RolloffMode rolloffMode = RolloffMode::Logarithmic;

    float pitch() const { return pitch_; }
    // Kept within [-3, 3]; a pitch of zero or below holds the playback where it is.
    void setPitch(float p);

    // From the start of the clip, also when it is already playing.
    void play();
    // Back to the start, not playing.
    void stop();
    void pause();
    void unPause();
    // Playing and not paused by pause(); stays true through the global pause.
    bool isPlaying() const { return playing_ && !paused_ && clip == playingClip_; }
    bool isPaused() const { return playing_ && paused_ && clip == playingClip_; }
    // Playback position in seconds; writing moves the playback (kept within the clip).
    double time() const { return position_; }
    void setTime(double seconds);

    // Gain after the distance roll-off towards a listener at that point.
    float rolledOffGain(const glm::vec3& listener) const;
    // The device voice while playing (tests read what the device was told), else -1.
    int voiceId() const { return voice_; }

    void onEnable() override;
    void onDisable() override;

private:
    friend class AudioSystem;
    void detach();

    float pitch_ = 1.0f;
    AudioClipPtr playingClip_;
    bool playing_ = false;
    bool paused_ = false;
    bool seek_ = false;
    double position_ = 0.0;
    int voice_ = -1;
    AudioSystem* system_ = nullptr;
};

} // namespace engine
