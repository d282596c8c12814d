#pragma once
// The level panel of the chosen mode: as many level buttons as the mode has levels, page
// buttons for the two larger modes, and the page that holds the player's progress.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/menu/lock_artwork.h"
#include "game/ui/panel_anim.h"
#include <vector>

class LevelPanelStatus : public engine::Cloneable<LevelPanelStatus> {
public:
    engine::Ref<PanelAnim> panel1, panel2, panel3;
    int levelNumber = 0;
    int modeNumber = 0; // not used
    std::vector<engine::Ref<engine::GameObject>> levelsButtons;
    std::vector<engine::Ref<engine::GameObject>> backNextButtons;

    static constexpr float kShowWait = 0.5f;
    static constexpr float kHideWait = 1.0f;

    void PanelActivator();
    void PanelAnimIn(engine::Ref<PanelAnim> panel);
    void PanelAnimOut(engine::Ref<PanelAnim> panel);
    engine::Routine PanelAnimatorIn(engine::Ref<PanelAnim> panel);
    engine::Routine PanelAnimatorOut(engine::Ref<PanelAnim> panel);
    // Levels per mode: 10 in mode 0, 20 in mode 1, 15 in any other.
    static int levelsOf(int mode);

    void onEnable() override { PanelActivator(); }
};
