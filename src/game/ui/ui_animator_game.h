#pragma once
// Shows and hides the level screen's panels from its buttons: "in" switches a panel on,
// waits, then plays it in; "out" plays it out, waits, then switches it off. Any other word
// does nothing. Waits are scaled time, so under the pause time scale they stretch.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/menu/menu_run.h"
#include "game/ui/panel_anim.h"

#include <string>

class UIAnimatorGame : public engine::Cloneable<UIAnimatorGame> {
public:
    static inline engine::Ref<UIAnimatorGame>& Instance = run::menu.uiAnimatorGame;
    engine::Ref<PanelAnim> playPanel; // no operation here animates it
    engine::Ref<PanelAnim> pausePanel;
    engine::Ref<PanelAnim> failPanel;
    engine::Ref<PanelAnim> completePanel;
    engine::Ref<PanelAnim> infoPanel;
    engine::Ref<PanelAnim> controlPanel;

    void onCreate() override { Instance = this; }

    void PausePanelAnimator(const std::string& direction);
    void FailPanelAnimator(const std::string& direction);
    void CompletePanelAnimator(const std::string& direction);
    void InfoPanelAnimator(const std::string& direction);
    void ControlPanelAnimator(const std::string& direction);

private:
    engine::Routine PasuePanelAnimatorRoutine(std::string direction);
    engine::Routine FailPanelAnimatorRoutine(std::string direction);
    engine::Routine CompletePanelAnimatorRoutine(std::string direction);
    engine::Routine InfoPanelAnimatorRoutine(std::string direction);
    engine::Routine ControlPanelAnimatorRoutine(std::string direction);
    static engine::Routine animate(engine::Ref<PanelAnim> panel, std::string direction, double inWait);
};
