#pragma once
// AudioSystem: the engine part that owns the sound device and every playing source. At the
// start of a frame it advances each playing source by the real frame time × its pitch
// (unless paused); after onLateUpdate it tells the device what to play.
#include "engine/audio/audio_device.h"
#include "engine/core/engine.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioSource;
class AudioListener;

class AudioSystem : public Subsystem {
public:
    explicit AudioSystem(Engine& engine);
    ~AudioSystem() override;

    // The current engine's audio system, or null.
    static AudioSystem* current();
    // "silent", "openal" or "auto" (OpenAL, falling back to silent with a warning).
    static std::unique_ptr<AudioDevice> openDevice(const std::string& kind);

    AudioDevice& device() { return *device_; }
    // Swaps the output; playing sources carry on from where they are on the new one.
    void useDevice(std::unique_ptr<AudioDevice> device);

    void setPaused(bool paused) { paused_ = paused; }
    bool paused() const { return paused_; }
    void setVolume(float volume);
    float volume() const { return volume_; }

    std::size_t sourceCount() const { return sources_.size(); }
    AudioListener* listener() const { return listeners_.empty() ? nullptr : listeners_.front(); }

    void frameBegin() override;
    void lateUpdate() override;
    void frameEnd() override;
    void sceneUnloading(Scene& scene) override;
    void sceneLoaded(Scene& scene) override; // lets go of the sounds the last scene left behind
    void shutdown() override;

    // Used by the components.
    void add(AudioSource& s);
    void remove(AudioSource& s);
    void add(AudioListener& l);
    void remove(AudioListener& l);
    void release(AudioSource& s); // closes the source's voice now

private:
    void advance(AudioSource& s, double realSeconds);
    static void stopTracking(AudioSource& s);
    void sync(AudioSource& s, const glm::vec3& listenerPos);

    Engine& engine_;
    std::unique_ptr<AudioDevice> device_;
    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_;
    bool paused_ = false;
    float volume_ = 1.0f;
    int reportToken_ = 0;
};

} // namespace engine
