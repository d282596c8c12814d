/*
 * Moves the menu view by playing animation states directly by name. Creation publishes the
 * instance, even without an animator, and clears the four flags of the state machine; after that
 * each move goes through playState, which does nothing while no animator is set.
 */
#include "game/scenes/animation_controller.h"

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"

using namespace engine;

void AnimationController::onCreate() {
    Instance = this;
    if (!garageAnimator) return;
    for (const char* p : {"main", "grg", "level", "lvlgrg"})
        garageAnimator->setBool(p, false);
}

void AnimationController::playState(const char* state) {
    if (!garageAnimator) return;
    garageAnimator->speed = kSpeed;
    garageAnimator->play(state);
}

void AnimationController::GoToGarage() {
    playState("MainToGarage");
}

void AnimationController::BackToMain() {
    playState("GarageToMain");
}

void AnimationController::GoToLevels() {
    playState("GarageToLevels");
}

void AnimationController::BackToGarage() {
    playState("LevelsToGarage");
}
