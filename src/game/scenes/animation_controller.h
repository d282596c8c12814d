#pragma once
// The menu view's moves between the main view, the garage and the level selection: four
// named states of the garage's animation state machine, always at half speed.
#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "game/menu/menu_run.h"

class AnimationController : public engine::Cloneable<AnimationController> {
public:
    static inline engine::Ref<AnimationController>& Instance = run::menu.animationController;
    engine::Ref<engine::Animator> garageAnimator;

    static constexpr float kSpeed = 0.5f;

    void GoToGarage();
    void BackToMain();
    void GoToLevels();
    void BackToGarage();

    void onCreate() override;

private:
    void playState(const char* state);
};
