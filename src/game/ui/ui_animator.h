#pragma once
// Shows and hides the main menu's panels from its buttons, one operation per panel: "in"
// switches the panel on, waits 1 s, plays it in; "out" plays it out, waits 2 s, switches it
// off. Any other word does nothing. A later call on a panel supersedes the last step of an
// earlier one still waiting (game/ui/panel_routines.h): "out" then "in" within 2 s leaves the
// panel up.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

#include "game/menu/menu_run.h"
#include "game/ui/panel_anim.h"
#include <string>

class UIAnimator : public engine::Cloneable<UIAnimator> {
public:
    engine::Ref<PanelAnim> loadingPanel;
    engine::Ref<PanelAnim> privacyPanel;
    engine::Ref<PanelAnim> withdrawConsentPanel;
    engine::Ref<PanelAnim> outOfCashPanel;
    engine::Ref<PanelAnim> mainPanel;
    engine::Ref<PanelAnim> creditsPanel;
    engine::Ref<PanelAnim> giftsPanel;
    engine::Ref<PanelAnim> garagePanel;
    engine::Ref<PanelAnim> modePanel;
    engine::Ref<PanelAnim> speedLevelPanel;
    engine::Ref<PanelAnim> stuntLevelPanel;
    engine::Ref<PanelAnim> scificLevelPanel;
    engine::Ref<PanelAnim> LavaLevelPanel;
    engine::Ref<PanelAnim> BonusLevelPanel;
    engine::Ref<PanelAnim> levelPanel;
    engine::Ref<PanelAnim> setingsPanel;
    static inline engine::Ref<UIAnimator>& Instance = run::menu.uiAnimator;

    static constexpr float kInWait = 1.0f;
    static constexpr float kOutWait = 2.0f;

    void MainAnimator(const std::string& direction);
    void ModeAnimator(const std::string& direction);
    void GarageAnimator(const std::string& direction);
    void PrivacyAnimator(const std::string& direction);
    void SpeedLevelAnimator(const std::string& direction);
    void StuntLevelAnimator(const std::string& direction);
    void ScificLevelAnimator(const std::string& direction);
    void LavaLevelAnimator(const std::string& direction);
    void LoadingAnimator(const std::string& direction);
    void ConsentAnimator(const std::string& direction);
    void OutOfCashAnimator(const std::string& direction);
    void SettingsAnimator(const std::string& direction);
    void InfoAnimator(const std::string& direction);
    void BonusAnimator(const std::string& direction);
    void LevelAnimator(const std::string& direction);
    void GiftAnimator(const std::string& direction);

    void onCreate() override { Instance = this; }

private:
    // Every panel routine has this one shape; only the panel differs.
    engine::Routine animate(engine::Ref<PanelAnim> panel, std::string direction);
};
