/*
 * Runs coroutines and delayed calls on the game's clock. startRoutine runs a routine to its first
 * wait and keeps its shared state in routines_; resumeRoutines, called at several points of a
 * frame, then resumes those whose wait is over in that phase. Routines end through finishRoutine,
 * which also wakes whoever awaited them. Delayed calls lie in delayed_ until they are due. Both
 * lists can change while they are walked, so entries are first marked as finished or ownerless and
 * erased after the walk.
 */
#include "engine/core/engine.h"

#include "engine/core/log.h"

#include <algorithm>

namespace engine {

// ---------------------------------------------------------------------------------------
// Routines

RoutineHandle Engine::startRoutine(Component& owner, Routine routine) {
    // The engine owns the coroutine handle from here on and has to destroy it on each way out.
    auto h = routine.release();
    if (!h) return {};
    auto state = h.promise().state;
    state->owner = &owner;
    // A routine of a component that is going away never starts.
    if (owner.destroyMarked_ || !owner.owner_ || !owner.owner_->activeInHierarchy()) {
        Log::warning("A routine could not start because its object '" +
                     (owner.owner_ ? owner.owner_->name : std::string()) +
                     "' is inactive or being destroyed");
        h.destroy();
        state->handle = {};
        state->done = true;
        return RoutineHandle(state);
    }
    owner.ownedRoutines_ = true;
    // Listed before its first run, so that stopRoutinesOf can find it even from inside its own
    // body.
    routines_.push_back(state);
    resume(state); // runs to its first wait, like a plain call
    return RoutineHandle(state);
}

void Engine::resume(const std::shared_ptr<RoutineState>& s) {
    if (s->done || !s->handle) return;
    s->wait = WaitKind::None;
    // While this is set, stopRoutine just marks the routine as cancelled: destroying a coroutine
    // that is executing is undefined behaviour. The check after the resume then finishes it.
    s->running = true;
    s->handle.resume();
    s->running = false;
    if (s->cancelled || s->handle.done()) finishRoutine(s);
}

void Engine::finishRoutine(const std::shared_ptr<RoutineState>& s) {
    if (s->done) return;
    // Set before waking others, so a stop or finish that comes back here returns at once.
    s->done = true;
    if (s->handle && !s->running) {
        s->handle.destroy();
        s->handle = {};
    }
    s->until = nullptr;
    s->awaited.reset();
    // Whoever awaited this routine goes on: it ended, or it was cancelled.
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        // A copy of the pointer, not a reference: resuming a routine can start others, and the
        // list may reallocate.
        auto w = routines_[i];
        if (!w->done && w->wait == WaitKind::Routine && w->awaited == s && !w->running) resume(w);
    }
}

void Engine::stopRoutine(const std::shared_ptr<RoutineState>& s) {
    if (!s || s->done) return;
    s->cancelled = true;
    if (!s->running) finishRoutine(s); // a running one ends when it next suspends
}

void Engine::stopRoutinesOf(const Component& owner) {
    if (!owner.ownedRoutines_) return;
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        auto s = routines_[i];
        if (s->owner == &owner && !s->done) stopRoutine(s);
    }
}

void Engine::resumeRoutines(WaitKind phase) {
    auto& t = time_;
    // Routines started during this walk lie beyond n and are not looked at until a later call.
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n && i < routines_.size(); ++i) {
        auto s = routines_[i];
        if (s->done || s->running) continue;
        bool ready = false;
        switch (s->wait) {
        case WaitKind::PhysicsStep:
            ready = phase == WaitKind::PhysicsStep && t.physicsSteps > s->physicsStep;
            break;
        case WaitKind::EndOfFrame:
            ready = phase == WaitKind::EndOfFrame;
            break;
        case WaitKind::Frame:
            ready = phase == WaitKind::Frame && t.frameCount > s->frame;
            break;
        case WaitKind::Seconds:
            // Needs a later frame as well as the time, so a wait of 0 s still lasts until the next
            // frame. The 1e-9 lets a sum that falls just short of the target count as reached.
            ready = phase == WaitKind::Frame && t.frameCount > s->frame && t.time >= s->target - 1e-9;
            break;
        case WaitKind::Realtime:
            ready = phase == WaitKind::Frame && t.frameCount > s->frame && t.unscaledTime >= s->target - 1e-9;
            break;
        case WaitKind::Until:
            ready = phase == WaitKind::Frame && t.frameCount > s->frame && s->until && s->until();
            break;
        case WaitKind::Routine:
            // Ready in any phase. finishRoutine normally wakes the awaiter directly, but it skips
            // one that is running at that moment, which is then picked up here.
            ready = !s->awaited || s->awaited->done;
            break;
        case WaitKind::None:
            break;
        }
        if (ready) resume(s);
    }
    if (phase == WaitKind::Frame) {
        routines_.erase(
            std::remove_if(routines_.begin(), routines_.end(), [](const auto& s) { return s->done; }),
            routines_.end());
    }
}

void Engine::addDelayedCall(Component& owner, std::string name, std::function<void()> fn, double delay) {
    if (owner.destroyMarked_) return;
    owner.ownedDelayedCalls_ = true;
    // The frame number keeps a call from running in the frame that added it: with delay 0 in frame
    // 10 it runs in frame 11 at the earliest. Negative delays count as 0.
    delayed_.push_back(
        {&owner, std::move(name), std::move(fn), time_.time + std::max(0.0, delay), time_.frameCount});
}

void Engine::cancelDelayedCalls(const Component& owner) {
    if (!owner.ownedDelayedCalls_) return;
    // Entries are only disowned here, because this may be called from a delayed call while
    // runDelayedCalls is walking the list.
    for (auto& d : delayed_)
        if (d.owner == &owner) d.owner = nullptr;
}

bool Engine::hasDelayedCalls(const Component& owner) const {
    if (!owner.ownedDelayedCalls_) return false;
    return std::any_of(delayed_.begin(), delayed_.end(), [&](const auto& d) { return d.owner == &owner; });
}

void Engine::runDelayedCalls() {
    const std::size_t n = delayed_.size();
    for (std::size_t i = 0; i < n && i < delayed_.size(); ++i) {
        if (!delayed_[i].owner || delayed_[i].frame >= time_.frameCount ||
            time_.time < delayed_[i].due - 1e-9)
            continue;
        // Moved out and disowned before it runs: the call may add others and reallocate delayed_,
        // and hasDelayedCalls no longer counts it.
        auto fn = std::move(delayed_[i].fn);
        delayed_[i].owner = nullptr;
        fn();
    }
    delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(), [](const auto& d) { return !d.owner; }),
                   delayed_.end());
}

void Engine::cancelOwned(Component& c) {
    stopRoutinesOf(c);
    cancelDelayedCalls(c);
}

} // namespace engine
