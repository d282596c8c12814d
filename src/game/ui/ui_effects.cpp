/*
 * Drives a group's alpha, a moving shine and a two-colour blink by three different means. A fade
 * runs as a coroutine started per call. The shine splits its work between onUpdate, which advances
 * travelTime and moves the object, and the Shiner routine, which hides the object and resets that
 * clock. The blink has two methods that keep scheduling each other.
 */
#include "game/ui/ui_effects.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_group.h"

#include <algorithm>
#include <cmath>

using namespace engine;

// Input switches on at once, not when the fade ends. The fade starts from the current alpha, so a
// half-faded group doesn't jump.
void UIFader::Fade_In_UI(Ref<UiGroup> uiElement) {
    if (!uiElement) return;
    startRoutine(FadeUI(uiElement, uiElement->alpha, 1.0f, kLerpTime));
    uiElement->interactable = true;
    uiElement->blocksRaycasts = true;
}

void UIFader::Fade_Out_UI(Ref<UiGroup> uiElement) {
    if (!uiElement) return;
    startRoutine(FadeUI(uiElement, uiElement->alpha, 0.0f, kLerpTime));
    uiElement->interactable = false;
    uiElement->blocksRaycasts = false;
}

Routine UIFader::FadeUI(Ref<UiGroup> cg, float start, float end, float lerpTime) {
    const double began = Time::time();
    while (cg) {
        const float t = float((Time::time() - began) / double(lerpTime));
        cg->alpha = start + (end - start) * std::clamp(t, 0.0f, 1.0f);
        // t is tested unclamped and after the write, so the last frame leaves alpha at end.
        if (t >= 1.0f) co_return;
        co_await wait::endOfFrame();
    }
}

namespace {

// UI markers are laid out by their rect; others by their transform.
glm::vec2 markerPosition(Transform& t) {
    if (auto* rt = t.gameObject().getComponent<RectTransform>()) return rt->anchoredPosition;
    return glm::vec2(t.localPosition());
}

void place(GameObject& go, glm::vec2 p) {
    if (auto* rt = go.getComponent<RectTransform>()) {
        rt->anchoredPosition = p;
        return;
    }
    // Keep z, so that moving the object doesn't change its depth.
    glm::vec3 lp = go.transform().localPosition();
    go.transform().setLocalPosition({p.x, p.y, lp.z});
}

} // namespace

void ShineAnimator::onStart() {
    startRoutine(Shiner());
}

void ShineAnimator::onUpdate() {
    // The clock halts here at 1 s until Shiner resets it. timeInterval only scales the movement:
    // at 0.5 the shine arrives after half a second and rests at endPos.
    if (travelTime >= 1.0) return;
    travelTime += Time::deltaTime();
    if (!shineObject || !startPos || !endPos || timeInterval == 0.0f) return;
    const float f = std::clamp(float(travelTime) / timeInterval, 0.0f, 1.0f);
    const glm::vec2 a = markerPosition(*startPos), b = markerPosition(*endPos);
    place(*shineObject, a + (b - a) * f);
}

Routine ShineAnimator::Shiner() {
    for (;;) {
        co_await wait::until([this] { return std::floor(travelTime) == 1.0; });
        if (shineObject) shineObject->setActive(false);
        co_await wait::seconds(pauseTimer);
        travelTime = 0.0;
        if (shineObject) shineObject->setActive(true);
    }
}

void ColorAnimator::paint(glm::vec4 colour) {
    if (auto* img = gameObject().getComponent<Image>()) img->color = colour;
}

void ColorAnimator::StartColor() {
    paint(startColor);
    invoke(&ColorAnimator::EndColor, timeInterval);
}

void ColorAnimator::EndColor() {
    paint(endColor);
    invoke(&ColorAnimator::StartColor, timeInterval);
}
