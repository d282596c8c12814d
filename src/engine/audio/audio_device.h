#pragma once
// The sound output behind AudioSystem. The system tracks every source's playback itself
// and tells the device, once a frame, what each voice should be doing; the device only
// makes it heard. So playback position and end-of-clip are identical on the real OpenAL
// device and on the silent one used headless.
#include "engine/audio/audio_clip.h"

#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>

namespace engine {

// What one playing source asks of the device.
struct VoiceState {
    AudioClipPtr clip;
    bool paused = false; // held: source paused, global pause or a pitch of zero
    bool loop = false;
    float gain = 1.0f; // volume after distance roll-off, before the master volume
    float pitch = 1.0f;
    double position = 0.0; // seconds into the clip, as tracked by the system
    bool seek = false;     // position was set (play, time written) since the last sync
    bool spatial = false;  // panned from worldPosition; otherwise centred on the listener
    glm::vec3 worldPosition{0.0f};
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual std::string name() const = 0;
    virtual bool silent() const = 0;

    // A voice exists while its source plays (or is paused mid-clip).
    int openVoice();
    void syncVoice(int id, const VoiceState& state);
    void closeVoice(int id);
    // What the device was last told; null for an unknown voice.
    const VoiceState* voice(int id) const;
    std::size_t voiceCount() const { return voices_.size(); }

    // What the output itself is doing with a voice: sounding, held, or neither (finished or
    // never started), and where it is. The silent device reports what it was told.
    enum class Output { None, Sounding, Held };
    virtual Output output(int id) const;
    virtual double outputPosition(int id) const;

    virtual void setListener(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up) = 0;
    virtual void setMasterGain(float gain) = 0;
    // Read back from the output itself (the OpenAL listener gain on the real device).
    virtual float masterGain() const = 0;
    // Once a frame, after all syncs: free what no voice uses any more.
    virtual void housekeeping() {}

protected:
    virtual void voiceOpened(int /*id*/) {}
    // previous is null on the first sync of a voice.
    virtual void applyVoice(int id, const VoiceState* previous, const VoiceState& next) = 0;
    virtual void voiceClosed(int /*id*/) {}

private:
    std::map<int, VoiceState> voices_;
    std::map<int, bool> synced_;
    int nextId_ = 1;
};

// No output at all: remembers what it was told, so tests and headless runs can read it.
class SilentAudioDevice : public AudioDevice {
public:
    std::string name() const override { return "silent"; }
    bool silent() const override { return true; }
    void setListener(const glm::vec3& position, const glm::vec3& forward, const glm::vec3&) override {
        listenerPosition_ = position;
        listenerForward_ = forward;
    }
    void setMasterGain(float gain) override { master_ = gain; }
    float masterGain() const override { return master_; }
    glm::vec3 listenerPosition() const { return listenerPosition_; }

protected:
    void applyVoice(int, const VoiceState*, const VoiceState&) override {}

private:
    float master_ = 1.0f;
    glm::vec3 listenerPosition_{0.0f}, listenerForward_{0.0f, 0.0f, -1.0f};
};

// The OpenAL Soft device, or null (with the reason in why) when none opens.
std::unique_ptr<AudioDevice> openOpenAlDevice(std::string* why);

} // namespace engine
