/*
 * Each routine takes a request number before its wait and compares it afterwards, so a newer
 * request on the panel cancels the older one's last step.
 */
#include "game/ui/panel_routines.h"

#include "engine/core/game_object.h"

using namespace engine;

namespace panelroutine {

Routine show(Ref<PanelAnim> panel, double seconds) {
    if (!panel) co_return;
    const unsigned mine = panel->request();
    panel->gameObject().setActive(true);
    co_await wait::seconds(seconds);
    // The panel is tested again, since it may be gone after the wait.
    if (panel && panel->isLatest(mine)) panel->playIn();
}

Routine hide(Ref<PanelAnim> panel, double seconds) {
    if (!panel) co_return;
    const unsigned mine = panel->request();
    panel->playOut();
    co_await wait::seconds(seconds);
    if (panel && panel->isLatest(mine)) panel->gameObject().setActive(false);
}

} // namespace panelroutine
