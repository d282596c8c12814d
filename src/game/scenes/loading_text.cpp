/*
 * Cycles a caption from no dots to three in a routine that loops without an end of its own.
 */
#include "game/scenes/loading_text.h"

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

void LoadingText::onStart() {
    // Replaces an assigned reference with the Text found on this same object.
    loadingText = gameObject().getComponent<Text>();
    startRoutine(Animate());
}

Routine LoadingText::Animate() {
    static const char* const kCaptions[] = {"Loading", "Loading.", "Loading..", "Loading..."};
    for (;;) {
        // Four captions of 0.25 s each make a round of one second.
        for (const char* caption : kCaptions) {
            if (loadingText) loadingText->setText(caption);
            co_await wait::seconds(kStep);
        }
    }
}
