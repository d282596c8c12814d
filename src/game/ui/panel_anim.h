#pragma once
// The tween a panel carries: how it comes into view and leaves it (slide from a side by a
// distance, scale from a factor, fade from transparent), its length and easing. playIn()
// and playOut() run it on the panel and on every child that carries its own PanelAnim.
// Play-in starts from the "out" pose and ends on the authored layout; play-out goes from
// where the panel is to the "out" pose. Tweens advance with scaled time.
#include "engine/core/component.h"

#include <glm/glm.hpp>

class PanelAnim : public engine::Cloneable<PanelAnim> {
public:
    enum class Side { None, Left, Right, Top, Bottom };
    enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutCubic, OutBack };

    Side slideFrom = Side::None;
    float slideDistance = 1280.0f; // reference units
    float scaleFrom = 1.0f;        // 1: no scaling
    bool fade = false;
    float duration = 0.4f; // seconds of scaled time
    Ease easing = Ease::OutCubic;
    // Panels shown while the game is paused (time scale 0.0001) tween on real time, or they
    // would take hours to arrive.
    bool unscaledTime = false;

    // On this panel and every active child with its own PanelAnim.
    void playIn();
    void playOut();

    // This component's own tween.
    void startTween(bool in);
    bool isPlaying() const { return playing_; }
    bool isOut() const { return !playing_ && !in_; }
    float progress() const; // 0..1 through the current or last tween

    static float ease(Ease e, float t);

    // Show and hide requests. Each one supersedes the ones before it on this panel: a hide
    // routine still waiting must not switch off a panel that was asked back in meanwhile, nor
    // a show routine play in a panel that was asked out meanwhile.
    unsigned request() { return ++requests_; }
    bool isLatest(unsigned request) const { return request == requests_; }

    void onUpdate() override;

private:
    struct Pose {
        glm::vec2 position{0.0f};
        float scale = 1.0f;
        float alpha = 1.0f;
    };
    bool captured_ = false;
    Pose authored_;
    Pose from_, to_;
    bool playing_ = false;
    bool in_ = true;
    double elapsed_ = 0.0;
    unsigned requests_ = 0;

    Pose current() const;
    Pose outPose() const;
    void apply(const Pose& p);
    void capture();
};
