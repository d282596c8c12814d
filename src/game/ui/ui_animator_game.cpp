/*
 * Runs the level screen's panel transitions: each public call builds its panel's routine through a
 * private method and starts it on this component. That private method adds the panel and its wait,
 * and animate turns the direction word into a show or hide routine.
 */
#include "game/ui/ui_animator_game.h"

#include "engine/core/game_object.h"
#include "game/ui/panel_routines.h"

using namespace engine;

namespace {

// Seconds between switching a panel on and playing it in. The short wait serves the pause, fail
// and control panels, the long one the complete and info panels; hiding waits kOut for all five.
constexpr double kShortIn = 0.0001;
constexpr double kLongIn = 1.0;
constexpr double kOut = 2.0;

} // namespace

// The match is exact, so "In" falls through to an empty routine, which the callers still hand to
// startRoutine.
Routine UIAnimatorGame::animate(Ref<PanelAnim> panel, std::string direction, double inWait) {
    if (direction == "in") return panelroutine::show(std::move(panel), inWait);
    if (direction == "out") return panelroutine::hide(std::move(panel), kOut);
    return {};
}

Routine UIAnimatorGame::PasuePanelAnimatorRoutine(std::string direction) {
    return animate(pausePanel, std::move(direction), kShortIn);
}
Routine UIAnimatorGame::FailPanelAnimatorRoutine(std::string direction) {
    return animate(failPanel, std::move(direction), kShortIn);
}
Routine UIAnimatorGame::CompletePanelAnimatorRoutine(std::string direction) {
    return animate(completePanel, std::move(direction), kLongIn);
}
Routine UIAnimatorGame::InfoPanelAnimatorRoutine(std::string direction) {
    return animate(infoPanel, std::move(direction), kLongIn);
}
Routine UIAnimatorGame::ControlPanelAnimatorRoutine(std::string direction) {
    return animate(controlPanel, std::move(direction), kShortIn);
}

void UIAnimatorGame::PausePanelAnimator(const std::string& direction) {
    startRoutine(PasuePanelAnimatorRoutine(direction));
}
void UIAnimatorGame::FailPanelAnimator(const std::string& direction) {
    startRoutine(FailPanelAnimatorRoutine(direction));
}
void UIAnimatorGame::CompletePanelAnimator(const std::string& direction) {
    startRoutine(CompletePanelAnimatorRoutine(direction));
}
void UIAnimatorGame::InfoPanelAnimator(const std::string& direction) {
    startRoutine(InfoPanelAnimatorRoutine(direction));
}
void UIAnimatorGame::ControlPanelAnimator(const std::string& direction) {
    startRoutine(ControlPanelAnimatorRoutine(direction));
}
