#pragma once
// Loading screens. LoadingScene loads a scene in the background behind a progress bar and a
// percentage; LoadingPanel and Loading_Bar_Animation are timed bars that track no real load
// (the first one swaps a menu panel out and back in around it); LoadingText and
// TextAnimator animate a "Loading" caption with dots.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "platform/panel_anim/panel_anim.h"
#include <string>

class LoadingScene : public engine::Cloneable<LoadingScene> {
public:
    int whichScene = 0;
    engine::Ref<engine::Slider> loadingSlider;
    engine::Ref<engine::Text> progressText;

    static constexpr float kStartWait = 3.0f;
    // The engine reports a finished background load as 0.9.
    static constexpr float kLoadedProgress = 0.9f;

    // "06%" for a progress of 0.05; 0.9 and above read "100%".
    static std::string percentOf(float progress);
    static float barOf(float progress);

    void onEnable() override;

private:
    engine::Routine LoadAsynchronously(int sceneIndex);
};

class LoadingPanel : public engine::Cloneable<LoadingPanel> {
public:
    engine::Ref<PanelAnim> targetPanel;
    engine::Ref<engine::Slider> _bar;
    float Fill_Speed = 0.0f;
    bool startFilling = false;

    static constexpr float kIdle = 2.0f;

    void onEnable() override;
    void onUpdate() override;
    void ChangeBool() { startFilling = true; }
};

class Loading_Bar_Animation : public engine::Cloneable<Loading_Bar_Animation> {
public:
    engine::Ref<engine::Slider> _bar;
    float Fill_Speed = 0.0f;
    bool startFilling = false;

    static constexpr float kIdle = 2.0f;

    void onEnable() override;
    void onUpdate() override;
    void ChangeBool() { startFilling = true; }
};

class LoadingText : public engine::Cloneable<LoadingText> {
public:
    engine::Ref<engine::Text> loadingText;
    static constexpr float kStep = 0.25f;
    void onStart() override;

private:
    engine::Routine Animate();
};

class TextAnimator : public engine::Cloneable<TextAnimator> {
public:
    engine::Ref<engine::Text> loadingText;
    static constexpr float kStep = 0.25f;
    void onStart() override;

private:
    engine::Routine AnimateText();
};
