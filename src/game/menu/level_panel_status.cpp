#include "game/menu/level_panel_status.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/progress/save_keys.h"
#include "platform/panel_anim/panel_anim.h"
#include "platform/pref_store.h"

#include <algorithm>

using namespace engine;
using platform::PrefStore;

int LevelPanelStatus::levelsOf(int mode) {
    return mode == 0 ? 10 : mode == 1 ? 20 : 15;
}

void LevelPanelStatus::PanelActivator() {
    for (auto& b : levelsButtons)
        if (b) b->setActive(false);
    for (auto& b : backNextButtons)
        if (b) b->setActive(false);
    const int m = PrefStore::getInt(SaveKeys::Mode);
    const int passed = PrefStore::getInt(SaveKeys::LevelPassed(m));
    levelNumber = levelsOf(m);
    for (int i = 0; i < levelNumber && i < int(levelsButtons.size()); ++i)
        if (levelsButtons[size_t(i)]) levelsButtons[size_t(i)]->setActive(true);
    if (m != 0)
        for (auto& b : backNextButtons)
            if (b) b->setActive(true);
    // The page that holds the newest open level: with every level passed that is the
    // mode's last level, never a page past the mode's end.
    const int progress = std::min(passed, levelNumber);
    Ref<PanelAnim> page = progress < 11 ? panel1 : progress < 20 ? panel2 : panel3;
    startRoutine(PanelAnimatorIn(page));
}

void LevelPanelStatus::PanelAnimIn(Ref<PanelAnim> panel) {
    startRoutine(PanelAnimatorIn(panel));
}

void LevelPanelStatus::PanelAnimOut(Ref<PanelAnim> panel) {
    startRoutine(PanelAnimatorOut(panel));
}

Routine LevelPanelStatus::PanelAnimatorIn(Ref<PanelAnim> panel) {
    if (!panel) co_return;
    panel->gameObject().setActive(true);
    co_await wait::seconds(kShowWait);
    if (panel) panel->playIn();
}

Routine LevelPanelStatus::PanelAnimatorOut(Ref<PanelAnim> panel) {
    if (!panel) co_return;
    panel->playOut();
    co_await wait::seconds(kHideWait);
    if (panel) panel->gameObject().setActive(false);
}

void LevelStatus::onEnable() {
    modeNumber = PrefStore::getInt(SaveKeys::Mode);
    const bool locked = PrefStore::getInt(SaveKeys::LevelPassed(modeNumber)) < levelNumber;
    if (levelButton) levelButton->interactable = !locked;
    LockArtwork{lockIcon, circle, BG, lightsIcons, borderIcons, upperBorder}.apply(locked, activeColor,
                                                                                   inActiveColor);
    if (levelName) levelName->setText(locked ? std::string() : "Level" + std::to_string(levelNumber));
}
