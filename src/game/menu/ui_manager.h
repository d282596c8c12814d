#pragma once
// The main menu's manager: decides the opening panel, pays the welcome reward, stores the
// chosen level and bike, forwards upgrades and video requests, handles the back key, and
// shows and hides panels. It is also the menu's address book: the garage, the bike's
// upgrade component and the loading screens reach the menu's widgets through its fields.
//
// The level scene leaves word here before going back to the menu: open on the mode panel
// (isNext) or in the garage (isBikeChanger). The menu reads both when it starts and clears
// them.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/menu/menu_run.h"
#include "game/progress/currency_manager.h"
#include "game/ui/panel_anim.h"
#include <string>
#include <vector>

class UIManager : public engine::Cloneable<UIManager>, public OutOfCurrencyPanel {
public:
    engine::Ref<engine::GameObject> mainUiCanvas;
    std::vector<engine::Ref<engine::GameObject>> playerCars;
    engine::Ref<engine::GameObject> playerCarPos;
    engine::Ref<engine::Slider> speedOfBikeSlider, accelerationOfBikeSlider, inAirRotationOfBikeSlider,
        wheelieStrengthOfBikeSlider;
    engine::Ref<engine::Text> speedUpgradesIndicator, accUpgradesIndicator, inAirUpgradesIndicator,
        wheelUpgradesIndicator;
    engine::Ref<engine::Text> speedUpgradesIndicator2, accUpgradesIndicator2, inAirUpgradesIndicator2,
        wheelUpgradesIndicator2;
    engine::Ref<engine::Text> CostspeedUpgradesIndicator, CostaccUpgradesIndicator,
        CostinAirUpgradesIndicator, CostwheelUpgradesIndicator;
    engine::Ref<engine::GameObject> lockIcon, circle;
    engine::Ref<engine::GameObject> giftButton;
    engine::Ref<engine::GameObject> nextButton;
    engine::Ref<engine::GameObject> unlockButton;
    engine::Ref<PanelAnim> outOfCurrency;
    engine::Ref<PanelAnim> levelPanel;
    engine::Ref<PanelAnim> carPurchasePanel;
    engine::Ref<PanelAnim> modePurchasePanel;
    engine::Ref<PanelAnim> loadingPanel;
    engine::Ref<PanelAnim> loadingPanel2;
    engine::Ref<PanelAnim> modeLoadingPanel;
    bool escapeKey = false;
    static inline bool& isNext = run::menu.isNext;
    static inline bool& isBikeChanger = run::menu.isBikeChanger;
    static inline engine::Ref<UIManager>& Instance = run::menu.uiManager;

    static constexpr float kShowWait = 0.5f;
    static constexpr float kHideWait = 1.0f;
    static constexpr int kWelcomeCoins = 2000;
    // A copy's name is its template's followed by "(Clone)".
    static constexpr std::size_t kCopySuffix = 7;

    void TimeReset();
    void RewardChecker();
    void ClaimReward();
    void ShowRewarded(const std::string& rewardItem);
    void WithdrawConsent();
    void PanelAnimIn(engine::Ref<PanelAnim> panel);
    void PanelAnimOut(engine::Ref<PanelAnim> panel);
    engine::Routine PanelAnimatorIn(engine::Ref<PanelAnim> panel);
    engine::Routine PanelAnimatorOut(engine::Ref<PanelAnim> panel);
    engine::Routine latePanelAnimator(engine::Ref<PanelAnim> panelAnim, float waitTime,
                                      std::string direction);
    void SelectLevel(int level);
    void SelectVehicle();
    void UpgradeBike(const std::string& whichFeature);
    void SkipLevel();
    void OpenURL(const std::string& url);
    void Exit();

    // The PanelAnim of the canvas child with this name (inactive ones included), or null.
    PanelAnim* panelNamed(const std::string& name) const;
    // The template name of a copy: its name without the copy suffix.
    static std::string templateNameOf(const std::string& copyName);

    void onCreate() override;
    void onStart() override;
    void onUpdate() override;
    void showOutOfCurrencyPanel() override;
};
