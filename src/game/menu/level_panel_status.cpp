/*
 * Rebuilds the level panel from the stored mode and progress each time it is enabled, then starts
 * the routine that shows the matching page. The public in and out calls start the same show and
 * hide routines for a page given by the caller.
 */
#include "game/menu/level_panel_status.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/progress/save_keys.h"
#include "game/ui/panel_anim.h"
#include "game/ui/panel_routines.h"
#include "platform/pref_store.h"

#include <algorithm>

using namespace engine;
using platform::PrefStore;

int LevelPanelStatus::levelsOf(int mode) {
    return mode == 0 ? 10 : mode == 1 ? 20 : 15;
}

void LevelPanelStatus::PanelActivator() {
    // Everything goes off first, because the panel can reopen for a smaller mode: after mode 1's
    // 20 buttons, mode 0 must show only 10.
    for (auto& b : levelsButtons)
        if (b) b->setActive(false);
    for (auto& b : backNextButtons)
        if (b) b->setActive(false);
    const int m = PrefStore::getInt(SaveKeys::Mode);
    const int passed = PrefStore::getInt(SaveKeys::LevelPassed(m));
    levelNumber = levelsOf(m);
    for (int i = 0; i < levelNumber && i < int(levelsButtons.size()); ++i)
        if (levelsButtons[size_t(i)]) levelsButtons[size_t(i)]->setActive(true);
    // Mode 0 needs no page buttons, since its progress stops at 10 and that stays on panel1.
    if (m != 0)
        for (auto& b : backNextButtons)
            if (b) b->setActive(true);
    // The page that holds the newest open level: with every level passed that is the
    // mode's last level, never a page past the mode's end.
    const int progress = std::min(passed, levelNumber);
    // In mode 2 a stored 17 is cut to 15, which picks panel2; a progress of 10 picks panel1.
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
    return panelroutine::show(std::move(panel), kShowWait);
}

Routine LevelPanelStatus::PanelAnimatorOut(Ref<PanelAnim> panel) {
    return panelroutine::hide(std::move(panel), kHideWait);
}
