/*
 * Sends the target panel out on enable, fills a bar after an idle wait, then sends this object's
 * own panel out and the target back in. The UI manager does the panel work; without one the bar
 * still runs.
 */
#include "game/scenes/loading_panel.h"

#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/ads/ads_controller.h"
#include "game/menu/ui_manager.h"
#include "game/ui/panel_anim.h"
#include <algorithm>
#include <cmath>

using namespace engine;

void LoadingPanel::onEnable() {
    if (UIManager* ui = UIManager::Instance.get()) ui->PanelAnimOut(targetPanel);
    startFilling = false;
    invoke(&LoadingPanel::ChangeBool, kIdle);
    if (_bar) _bar->setValue(0.0f);
}

void LoadingPanel::onUpdate() {
    if (!startFilling || !_bar) return;
    if (_bar->value() < 1.0f) {
        _bar->setValue(_bar->value() + Fill_Speed * Time::deltaTime());
        return;
    }
    // Cleared before the swap, so later frames return early and each fill asks for the swap once.
    startFilling = false;
    if (UIManager* ui = UIManager::Instance.get()) {
        ui->PanelAnimOut(gameObject().getComponent<PanelAnim>());
        ui->PanelAnimIn(targetPanel);
    }
}
