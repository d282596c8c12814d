/*
 * Links a coroutine to a shared RoutineState and records in it what the suspended routine waits
 * for. The awaiters only store a condition and the clock readings at that moment; they resume
 * nothing. A Routine owns its coroutine frame and destroys it unless release() has handed the
 * handle over.
 */
#include "engine/core/routine.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

#include <exception>

namespace engine {

Routine Routine::promise_type::get_return_object() {
    state = std::make_shared<RoutineState>();
    auto h = Handle::from_promise(*this);
    state->handle = h;
    return Routine(h);
}

void Routine::promise_type::unhandled_exception() noexcept {
    try {
        // Rethrowing the current exception lets the handlers sort it by type. It ends here, so the
        // coroutine goes on to its final suspend point.
        throw;
    } catch (const std::exception& e) {
        Log::error(std::string("A routine stopped with an exception: ") + e.what());
    } catch (...) {
        Log::error("A routine stopped with an unknown exception");
    }
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    // A routine that was never started is simply dropped.
    if (handle_) handle_.destroy();
}

void wait::Awaiter::await_suspend(Routine::Handle h) {
    auto& st = *h.promise().state;
    auto& t = Engine::current().time();
    st.wait = kind;
    st.frame = t.frameCount;
    st.physicsStep = t.physicsSteps;
    st.until = std::move(pred);
    // Targets are absolute: seconds(0.5) awaited at time 3.0 stores 3.5.
    if (kind == WaitKind::Seconds) st.target = t.time + amount;
    if (kind == WaitKind::Realtime) st.target = t.unscaledTime + amount;
}

void RoutineHandle::await_suspend(Routine::Handle h) const {
    auto& st = *h.promise().state;
    st.wait = WaitKind::Routine;
    // Sharing the state keeps its done flag readable after the awaited routine's frame is gone.
    st.awaited = state_;
    st.frame = Engine::current().time().frameCount;
}

} // namespace engine
