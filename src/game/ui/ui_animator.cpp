/*
 * Turns a direction word into the shared show or hide routine and runs it on one panel. The public
 * methods differ only in the panel they pass. When an in and an out overlap on the same panel, the
 * request numbers in those routines settle which one finishes.
 */
#include "game/ui/ui_animator.h"

#include "engine/core/game_object.h"
#include "game/ui/panel_anim.h"
#include "game/ui/panel_routines.h"

using namespace engine;

// Not a coroutine itself: it picks a routine and returns it for the caller to start. The match is
// exact, so "In" counts as neither word.
Routine UIAnimator::animate(Ref<PanelAnim> panel, std::string direction) {
    if (direction == "in") return panelroutine::show(std::move(panel), kInWait);
    if (direction == "out") return panelroutine::hide(std::move(panel), kOutWait);
    // Other words give an empty routine, and no panel is touched.
    return {};
}

void UIAnimator::MainAnimator(const std::string& d) {
    // animate takes its own copy of the Ref, so moving it onward leaves mainPanel set.
    startRoutine(animate(mainPanel, d));
}
void UIAnimator::ModeAnimator(const std::string& d) {
    startRoutine(animate(modePanel, d));
}
void UIAnimator::GarageAnimator(const std::string& d) {
    startRoutine(animate(garagePanel, d));
}
void UIAnimator::PrivacyAnimator(const std::string& d) {
    startRoutine(animate(privacyPanel, d));
}
void UIAnimator::SpeedLevelAnimator(const std::string& d) {
    startRoutine(animate(speedLevelPanel, d));
}
void UIAnimator::StuntLevelAnimator(const std::string& d) {
    startRoutine(animate(stuntLevelPanel, d));
}
void UIAnimator::ScificLevelAnimator(const std::string& d) {
    startRoutine(animate(scificLevelPanel, d));
}
void UIAnimator::LavaLevelAnimator(const std::string& d) {
    startRoutine(animate(LavaLevelPanel, d));
}
void UIAnimator::LoadingAnimator(const std::string& d) {
    startRoutine(animate(loadingPanel, d));
}
void UIAnimator::ConsentAnimator(const std::string& d) {
    startRoutine(animate(withdrawConsentPanel, d));
}
void UIAnimator::OutOfCashAnimator(const std::string& d) {
    startRoutine(animate(outOfCashPanel, d));
}
void UIAnimator::SettingsAnimator(const std::string& d) {
    startRoutine(animate(setingsPanel, d));
}
// The panel behind this one is creditsPanel.
void UIAnimator::InfoAnimator(const std::string& d) {
    startRoutine(animate(creditsPanel, d));
}
void UIAnimator::BonusAnimator(const std::string& d) {
    startRoutine(animate(BonusLevelPanel, d));
}
void UIAnimator::LevelAnimator(const std::string& d) {
    startRoutine(animate(levelPanel, d));
}
void UIAnimator::GiftAnimator(const std::string& d) {
    startRoutine(animate(giftsPanel, d));
}
