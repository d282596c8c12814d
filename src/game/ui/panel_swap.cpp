/*
 * Queues pairs of panels and lets a single routine work through them; running_ keeps a second one
 * from starting.
 */
#include "game/ui/panel_swap.h"

#include "engine/core/game_object.h"

using namespace engine;

void PanelSwap::Swap(Ref<PanelAnim> from, Ref<PanelAnim> to) {
    pending_.emplace_back(from, to);
    if (!running_) startRoutine(run());
}

Routine PanelSwap::run() {
    running_ = true;
    while (!pending_.empty()) {
        auto [from, to] = pending_.front();
        pending_.pop_front();
        // A first panel that is null or already off skips the play-out and its wait.
        if (from && from->gameObject().activeSelf()) {
            from->playOut();
            co_await wait::seconds(outWait);
            if (from) from->gameObject().setActive(false);
        }
        if (to) {
            to->gameObject().setActive(true);
            to->playIn();
            co_await wait::seconds(inWait);
        }
    }
    running_ = false;
}
