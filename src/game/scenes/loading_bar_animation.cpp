/*
 * Fills a slider at a steady rate once an idle wait has passed; enabling restarts it, and the flag
 * set by ChangeBool gates the per-frame filling.
 */
#include "game/scenes/loading_bar_animation.h"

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

void Loading_Bar_Animation::onEnable() {
    startFilling = false;
    invoke(&Loading_Bar_Animation::ChangeBool, kIdle);
    if (_bar) _bar->setValue(0.0f);
}

void Loading_Bar_Animation::onUpdate() {
    if (!startFilling || !_bar) return;
    // A Fill_Speed of 0.5 fills the bar in about 2 s of scaled time.
    if (_bar->value() < 1.0f)
        _bar->setValue(_bar->value() + Fill_Speed * Time::deltaTime());
    else
        startFilling = false;
}
