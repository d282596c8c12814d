#pragma once
// The consent screen of the first scene. On the first start it shows the consent panel and
// waits; once the player agrees, or on any start after that, it swaps in the main panel and
// starts the ad networks. The answer lives under "Privacy" (1 = agreed); withdrawing it tells
// the second network and goes back to the first scene, which asks again.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/menu/menu_run.h"
#include "game/ui/panel_anim.h"

#include <string>

class GDPRCompliance : public engine::Cloneable<GDPRCompliance> {
public:
    static inline engine::Ref<GDPRCompliance>& Instance = run::menu.consent;
    engine::Ref<PanelAnim> gdprPanel;
    engine::Ref<PanelAnim> mainPanel;

    static constexpr double panelInWait = 0.5;  // scaled seconds between activating and playing in
    static constexpr double panelOutWait = 1.0; // scaled seconds between playing out and deactivating

    void FirstRun();
    void ConsentGiven();
    void ConsentWithDrawn();
    void Loading();
    void OrvexGDPRCompliance();
    void OrvexConsentWithDrawn();
    void PanelAnimIn(engine::Ref<PanelAnim> panel);
    void PanelAnimOut(engine::Ref<PanelAnim> panel);
    engine::Routine PanelAnimatorIn(engine::Ref<PanelAnim> panel);
    engine::Routine PanelAnimatorOut(engine::Ref<PanelAnim> panel);
    void OpenURL(const std::string& url);

    void onCreate() override;
    void onStart() override;
};
