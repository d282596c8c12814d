/*
 * Declares a component whose two public calls switch a group's input flags and start the private
 * FadeUI routine towards alpha 1 or 0; a null group is ignored.
 */
#pragma once
// Fades a UI group in or out over 1.05 s.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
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
