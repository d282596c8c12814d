#pragma once
// AudioListener: the ears of the scene, usually on the camera. The first enabled one is
// used. The static members are the global pause and master volume of the current engine.
#include "engine/core/component.h"

namespace engine {

class AudioListener : public Cloneable<AudioListener> {
public:
    void onEnable() override;
    void onDisable() override;
    ~AudioListener() override;

    // Every source holds still while paused (except those that ignore it). The pause
    // survives scene loads.
    static void setPaused(bool paused);
    static bool paused();
    // Master volume, 0 to 1, over every source.
    static void setVolume(float volume);
    static float volume();
};

} // namespace engine
