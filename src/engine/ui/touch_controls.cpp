/*
 * Feeds on-screen buttons and a stick into Input, and switches the controls and their labels with
 * the device in use. Each button or stick writes its axes under a source name built from its own
 * address, which keeps two controls on one axis apart. What a control has fed stays set until it
 * writes again, so release and disabling both write zeros.
 */
#include "engine/ui/touch_controls.h"

#include "engine/core/game_object.h"
#include "engine/core/user_settings.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_group.h"

#include <algorithm>
#include <cmath>

namespace engine {

void TouchButton::onUpdate() {
    const bool held = isHeld() && isInteractable();
    // Input is written when the state flips, not on every update; losing interactability while
    // held counts as a release.
    if (held == feeding_) return;
    feeding_ = held;
    if (!axis.empty()) Input::setAxisSource(axis, source(), held ? value : 0.0f);
    if (!key.empty()) Input::setKey(key, held);
}

void TouchButton::onDisable() {
    Selectable::onDisable();
    // Updates can no longer send the release, so it is sent here, and only if this button was
    // feeding.
    if (feeding_) {
        if (!axis.empty()) Input::setAxisSource(axis, source(), 0.0f);
        if (!key.empty()) Input::setKey(key, false);
    }
    feeding_ = false;
}

bool TouchControlsShown::wanted() {
    const std::string mode = UserSettings::getString("touchControls", "auto");
    if (mode == "on") return true;
    if (mode == "off") return false;
    // Reached for "auto" and for any unknown setting.
    return Input::deviceInUse() == InputDevice::Touch;
}

void TouchControlsShown::apply() {
    const bool want = wanted();
    // applied_ forces the first pass through, since shown_ starts true before any group has been
    // set.
    if (applied_ && want == shown_) return;
    applied_ = true;
    shown_ = want;
    auto* g = gameObject().getComponent<UiGroup>();
    if (!g) g = &gameObject().addComponent<UiGroup>();
    g->alpha = want ? 1.0f : 0.0f;
    g->interactable = want;
    g->blocksRaycasts = want;
}

void ControlsText::apply() {
    auto* t = gameObject().getComponent<Text>();
    if (!t) return;
    const InputDevice d = Input::deviceInUse();
    const std::string& want = d == InputDevice::Touch        ? touch
                              : d == InputDevice::Controller ? controller
                                                             : keyboard;
    if (t->text != want) t->setText(want);
}

void TouchStick::setValue(glm::vec2 v, float scale) {
    const float len = glm::length(v);
    // Keeps the direction while limiting the length to 1: (3, 4) becomes (0.6, 0.8).
    if (len > 1.0f) v /= len;
    // The dead zone affects the axes but not the knob: with the default 0.15, a push of 0.1 moves
    // the knob while both axes stay 0.
    value_ = len < deadZone ? glm::vec2(0.0f) : v;
    if (knob) knob->anchoredPosition = v * scale;
    Input::setAxisSource(horizontalAxis, source(), value_.x);
    Input::setAxisSource(verticalAxis, source(), value_.y);
}

void TouchStick::pointerDown(int id, glm::vec2 pos, const UiNode& node) {
    if (owner_ != -100) return; // one finger at a time
    // Must be set before the call below, which ignores fingers other than the owner.
    owner_ = id;
    pointerDrag(id, pos, node);
}

void TouchStick::pointerDrag(int id, glm::vec2 pos, const UiNode& node) {
    if (id != owner_) return;
    const glm::vec2 half = (node.max - node.min) * 0.5f;
    // The shorter side sets the reach: a 200 by 160 pixel stick has radius 80, which at scale 2 is
    // 40 units of knob travel. The floor of 1 avoids dividing by zero.
    const float r = std::max(1.0f, std::min(half.x, half.y));
    // Knob offset in the stick's own reference units.
    setValue((pos - node.center()) / r, r / std::max(node.scale, 1e-4f));
}

void TouchStick::pointerUp(int id, glm::vec2, const UiNode&) {
    if (id != owner_) return;
    owner_ = -100;
    setValue({0, 0}, 0);
}

void TouchStick::onDisable() {
    Selectable::onDisable();
    // Frees the stick for a new finger even if the old one's release never arrives.
    owner_ = -100;
    value_ = {0, 0};
    Input::setAxisSource(horizontalAxis, source(), 0.0f);
    Input::setAxisSource(verticalAxis, source(), 0.0f);
}

} // namespace engine
