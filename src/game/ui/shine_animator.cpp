/*
 * Drives a repeating sweep from two sides that share travelTime. The update advances the clock and
 * places the object between the markers; the routine waits for the clock to reach one second,
 * hides the object, pauses, then resets the clock for the next sweep.
 */
#include "game/ui/shine_animator.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_group.h"
#include <algorithm>
#include <cmath>

using namespace engine;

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
    // Markers give only x and y, so the object's own depth is kept.
    glm::vec3 lp = go.transform().localPosition();
    go.transform().setLocalPosition({p.x, p.y, lp.z});
}

} // namespace

void ShineAnimator::onStart() {
    startRoutine(Shiner());
}

void ShineAnimator::onUpdate() {
    if (travelTime >= 1.0) return;
    travelTime += Time::deltaTime();
    if (!shineObject || !startPos || !endPos || timeInterval == 0.0f) return;
    // With timeInterval 0.5, a travelTime of 0.25 is halfway, and the object rests at the end from
    // 0.5 on.
    const float f = std::clamp(float(travelTime) / timeInterval, 0.0f, 1.0f);
    const glm::vec2 a = markerPosition(*startPos), b = markerPosition(*endPos);
    place(*shineObject, a + (b - a) * f);
}

Routine ShineAnimator::Shiner() {
    for (;;) {
        co_await wait::until([this] { return std::floor(travelTime) == 1.0; });
        if (shineObject) shineObject->setActive(false);
        co_await wait::seconds(pauseTimer);
        // Dropping the clock below 1 is what lets onUpdate move the object again.
        travelTime = 0.0;
        if (shineObject) shineObject->setActive(true);
    }
}
