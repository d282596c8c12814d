#pragma once
// A timed bar that tracks no real load; it swaps a menu panel out and back in around it.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/ui/panel_anim.h"
#include <string>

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
