#pragma once
// The clip player: plays one of its clips on its object (and named descendants) with
// scaled time. play() plays the default clip; play(name) a named one from its start.
#include "engine/anim/clip.h"
#include "engine/core/component.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Animation : public Cloneable<Animation> {
public:
    std::vector<std::shared_ptr<const AnimationClip>> clips;
    std::string defaultClip; // empty: the first clip
    bool playAutomatically = false;
    float speed = 1.0f;

    bool play();
    bool play(const std::string& clipName); // false when there is no such clip
    void stop();
    bool isPlaying() const { return rt_.playing != nullptr; }
    bool isPlaying(const std::string& clipName) const;
    float time() const { return rt_.time; }
    const AnimationClip* clip(const std::string& clipName) const;
    // Advances by `seconds` (before speed) and poses the object.
    void advance(float seconds);

    void onStart() override;
    void onUpdate() override;

private:
    struct Runtime {
        Runtime() = default;
        Runtime(const Runtime&) {}
        Runtime& operator=(const Runtime&) { return *this; }
        const AnimationClip* playing = nullptr;
        float time = 0.0f;
    };
    Runtime rt_;
};

} // namespace engine
