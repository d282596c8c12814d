/*
 * Steps a caption from no dots to four, then starts a new routine for the next round instead of
 * looping inside one.
 */
#include "game/scenes/text_animator.h"

#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/ads/ads_controller.h"
#include "game/ui/panel_anim.h"
#include <algorithm>
#include <cmath>

using namespace engine;

void TextAnimator::onStart() {
    startRoutine(AnimateText());
}

Routine TextAnimator::AnimateText() {
    static const char* const kCaptions[] = {"Loading", "Loading.", "Loading..", "Loading...", "Loading...."};
    // Five captions of 0.25 s make a round of 1.25 s; a null text skips the write but keeps the
    // timing.
    for (const char* caption : kCaptions) {
        if (loadingText) loadingText->setText(caption);
        co_await wait::seconds(kStep);
    }
    // A fresh copy of itself, so the captions repeat.
    startRoutine(AnimateText());
}
