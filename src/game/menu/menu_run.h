#pragma once
// The menus' class-wide state in one place: the word the level leaves for the menu, the
// classic menu music's position, the save notice the player tapped away, and the single
// components of the menu, its screens and the consent panel. UIManager::isNext,
// MainMenuController::PLaybackTime, SaveNotice::dismissedSerial and the Instance fields are
// references into this object.
#include "engine/core/ref.h"

class UIManager;
class PlayerScroller;
class AnimationController;
class SoundManager;
class Settings;
class UIAnimator;
class UIAnimatorGame;
class GDPRCompliance;

struct MenuRun {
    bool isNext = false;          // open on the mode panel
    bool isBikeChanger = false;   // open in the garage
    float PLaybackTime = 0.0f;    // the classic menu music's position
    unsigned dismissedNotice = 0; // the save notice the player tapped away (menu and level strip)
    engine::Ref<UIManager> uiManager;
    engine::Ref<PlayerScroller> playerScroller;
    engine::Ref<AnimationController> animationController;
    engine::Ref<SoundManager> soundManager;
    engine::Ref<Settings> settings;
    engine::Ref<UIAnimator> uiAnimator;
    engine::Ref<UIAnimatorGame> uiAnimatorGame;
    engine::Ref<GDPRCompliance> consent;

    // Back to the values of a fresh run.
    void reset() { *this = MenuRun{}; }
};

namespace run {
inline MenuRun menu;
} // namespace run
