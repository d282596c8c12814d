/*
 * Fades a group with a coroutine that starts from its current alpha, while the input flags switch
 * at once.
 */
#include "game/ui/ui_fader.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_group.h"
#include <algorithm>
#include <cmath>

using namespace engine;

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
    // Tested again after each wait, so the fade stops if the group is gone.
    while (cg) {
        // Progress follows elapsed time, not frames: 0.525 s into a 1.05 s fade gives t = 0.5, so
        // a fade from 0.4 to 1 stands at 0.7.
        const float t = float((Time::time() - began) / double(lerpTime));
        cg->alpha = start + (end - start) * std::clamp(t, 0.0f, 1.0f);
        if (t >= 1.0f) co_return;
        co_await wait::endOfFrame();
    }
}
