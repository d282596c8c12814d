/*
 * Plays one clip at a time on its object. Starting a clip poses its first frame at once, and each
 * update then moves the time on and poses again; a null rt_.playing means nothing is playing.
 */
#include "engine/anim/animation.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

const AnimationClip* Animation::clip(const std::string& clipName) const {
    for (const auto& c : clips)
        if (c && c->name == clipName) return c.get();
    return nullptr;
}

bool Animation::play() {
    if (defaultClip.empty()) {
        if (clips.empty() || !clips.front()) return false;
        return play(clips.front()->name);
    }
    return play(defaultClip);
}

bool Animation::play(const std::string& clipName) {
    const AnimationClip* c = clip(clipName);
    // An unknown name leaves the clip already playing untouched.
    if (!c) {
        Log::warning("Animation on " + gameObject().name + ": no clip named '" + clipName + "'");
        return false;
    }
    // A plain pointer that owns nothing, so the clip must stay alive elsewhere, as in clips, while
    // it plays.
    rt_.playing = c;
    rt_.time = 0.0f;
    c->apply(transform(), 0.0f);
    return true;
}

void Animation::stop() {
    rt_.playing = nullptr;
}

bool Animation::isPlaying(const std::string& clipName) const {
    return rt_.playing && rt_.playing->name == clipName;
}

void Animation::advance(float seconds) {
    const AnimationClip* c = rt_.playing;
    if (!c) return;
    rt_.time += seconds * speed;
    // Posed before the end check, so the step that finishes a one-shot clip still shows.
    c->apply(transform(), rt_.time);
    if (!c->loop && rt_.time >= c->duration()) rt_.playing = nullptr;
}

void Animation::onStart() {
    if (playAutomatically) play();
}

void Animation::onUpdate() {
    advance(Time::deltaTime());
}

} // namespace engine
