/*
 * Moves, scales and fades a panel between its authored layout and an out pose derived from it.
 * Playing in or out starts a tween on each PanelAnim found under the object; startTween fixes the
 * two end poses, and the per-frame update blends them by eased progress.
 */
#include "game/ui/panel_anim.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_group.h"

#include <algorithm>

using namespace engine;

float PanelAnim::ease(Ease e, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (e) {
    case Ease::Linear:
        return t;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad:
        // Two halves that meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
        return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::OutCubic:
        return 1 - (1 - t) * (1 - t) * (1 - t);
    case Ease::OutBack: {
        const float c1 = 1.70158f, c3 = c1 + 1;
        // u runs from -1 to 0, so the curve starts at 1 - c3 + c1 = 0, rises past 1 and settles
        // back on 1.
        const float u = t - 1;
        return 1 + c3 * u * u * u + c1 * u * u;
    }
    }
    return t;
}

void PanelAnim::playIn() {
    for (auto* p : gameObject().getComponentsInChildren<PanelAnim>())
        p->startTween(true);
}

void PanelAnim::playOut() {
    for (auto* p : gameObject().getComponentsInChildren<PanelAnim>())
        p->startTween(false);
}

PanelAnim::Pose PanelAnim::current() const {
    Pose p;
    if (auto* rt = gameObject().getComponent<RectTransform>()) p.position = rt->anchoredPosition;
    // Scale is treated as uniform: x is read for both axes, and apply writes it to x and y.
    p.scale = gameObject().transform().localScale().x;
    if (auto* g = gameObject().getComponent<UiGroup>()) p.alpha = g->alpha;
    return p;
}

PanelAnim::Pose PanelAnim::outPose() const {
    Pose p = authored_;
    switch (slideFrom) {
    case Side::None:
        break;
    case Side::Left:
        p.position.x -= slideDistance;
        break;
    case Side::Right:
        p.position.x += slideDistance;
        break;
    case Side::Top:
        p.position.y += slideDistance;
        break;
    case Side::Bottom:
        p.position.y -= slideDistance;
        break;
    }
    p.scale = authored_.scale * scaleFrom;
    if (fade) p.alpha = 0.0f;
    return p;
}

void PanelAnim::apply(const Pose& p) {
    if (auto* rt = gameObject().getComponent<RectTransform>()) rt->anchoredPosition = p.position;
    const glm::vec3 s = gameObject().transform().localScale();
    gameObject().transform().setLocalScale({p.scale, p.scale, s.z});
    if (fade) {
        auto* g = gameObject().getComponent<UiGroup>();
        // The group that carries the alpha is added on first need; without fade, alpha is left
        // alone.
        if (!g) g = &gameObject().addComponent<UiGroup>();
        g->alpha = p.alpha;
    }
}

void PanelAnim::capture() {
    // The layout the panel had when it first played is the one it returns to.
    if (captured_) return;
    authored_ = current();
    captured_ = true;
}

void PanelAnim::startTween(bool in) {
    // Must come before outPose and apply: the first reads authored_, the second overwrites the
    // layout.
    capture();
    in_ = in;
    // A play-in cut short turns back from where it stands, while a play-in jumps to the out pose
    // first.
    from_ = in ? outPose() : current();
    to_ = in ? authored_ : outPose();
    elapsed_ = 0.0;
    playing_ = true;
    apply(from_);
    // With no duration the panel lands on its target at once, without waiting for an update.
    if (duration <= 0.0f) {
        apply(to_);
        playing_ = false;
    }
}

float PanelAnim::progress() const {
    if (duration <= 0.0f) return 1.0f;
    return std::clamp(float(elapsed_ / double(duration)), 0.0f, 1.0f);
}

void PanelAnim::onUpdate() {
    if (!playing_) return;
    elapsed_ += unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    const float k = ease(easing, progress());
    Pose p;
    p.position = glm::mix(from_.position, to_.position, k);
    p.scale = from_.scale + (to_.scale - from_.scale) * k;
    // OutBack takes k past 1, so a fade from 0 to 1 would overshoot without the clamp.
    p.alpha = std::clamp(from_.alpha + (to_.alpha - from_.alpha) * k, 0.0f, 1.0f);
    if (progress() >= 1.0f) {
        p = to_;
        playing_ = false;
    }
    apply(p);
}
