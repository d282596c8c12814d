#pragma once
// Small decorations: a UI group that fades in or out over 1.05 s, a shine that sweeps along
// a line with a pause between sweeps, and an image that blinks between two colours.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

#include "engine/core/game_object.h"
#include "engine/ui/ui_group.h"
#include <glm/glm.hpp>

class UIFader : public engine::Cloneable<UIFader> {
public:
    static constexpr float kLerpTime = 1.05f;
    void Fade_In_UI(engine::Ref<engine::UiGroup> uiElement);
    void Fade_Out_UI(engine::Ref<engine::UiGroup> uiElement);

private:
    engine::Routine FadeUI(engine::Ref<engine::UiGroup> cg, float start, float end, float lerpTime);
};

class ShineAnimator : public engine::Cloneable<ShineAnimator> {
public:
    engine::Ref<engine::GameObject> shineObject;
    float timeInterval = 0.0f;
    float pauseTimer = 0.0f;
    engine::Ref<engine::Transform> startPos;
    engine::Ref<engine::Transform> endPos;
    double travelTime = 0.0; // the sweep's clock, in seconds

    void onStart() override;
    void onUpdate() override;

private:
    engine::Routine Shiner();
};

class ColorAnimator : public engine::Cloneable<ColorAnimator> {
public:
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f};
    float timeInterval = 0.0f;

    void onStart() override { StartColor(); }
    void StartColor();
    void EndColor();

private:
    void paint(glm::vec4 colour);
};
