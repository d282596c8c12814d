#pragma once
// Shows one menu panel in place of another: the shown one plays out and switches off, then
// the other switches on and plays in. Swaps asked for while one runs follow it in order, so
// a quick back and forth never leaves both panels up, or neither.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "platform/panel_anim/panel_anim.h"

#include <deque>
#include <utility>

class PanelSwap : public engine::Cloneable<PanelSwap> {
public:
    float outWait = 0.4f; // the panels' play-out length
    float inWait = 0.4f;  // and their play-in length, before the next swap may start

    void Swap(engine::Ref<PanelAnim> from, engine::Ref<PanelAnim> to);

private:
    std::deque<std::pair<engine::Ref<PanelAnim>, engine::Ref<PanelAnim>>> pending_;
    bool running_ = false;
    engine::Routine run();
};
