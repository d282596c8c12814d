#pragma once
// The one show and hide routine every panel owner uses, each owner with its own waits (of
// scaled time): show switches the panel on, waits, then plays it in; hide plays it out, waits,
// then switches it off. A later show or hide of the same panel supersedes the last step of one
// still waiting, so a quick back and forth always ends the way the player last asked.
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/ui/panel_anim.h"

namespace panelroutine {

engine::Routine show(engine::Ref<PanelAnim> panel, double seconds);
engine::Routine hide(engine::Ref<PanelAnim> panel, double seconds);

} // namespace panelroutine
