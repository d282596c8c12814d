/*
 * Passes a component's requests for routines and delayed calls to the current engine with the
 * component as their owner, so they can be stopped by owner later.
 */
#include "engine/core/component.h"

#include "engine/core/engine.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Reached only on a real change. Without an owner or an engine the flag is simply kept.
    if (owner_ && Engine::exists()) Engine::current().componentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyMarked_ && owner_ && owner_->activeInHierarchy();
}

RoutineHandle Component::startRoutine(Routine routine) { return Engine::current().startRoutine(*this, std::move(routine)); }

void Component::stopRoutine(const RoutineHandle& handle) {
    // An empty handle, or one for another component's routine, is ignored: a component stops only
    // its own.
    if (handle.state() && handle.state()->owner == this) Engine::current().stopRoutine(handle.state());
}

void Component::stopAllRoutines() { Engine::current().stopRoutinesOf(*this); }

void Component::invokeFunction(std::string name, std::function<void()> fn, double delaySeconds) {
    Engine::current().addDelayedCall(*this, std::move(name), std::move(fn), delaySeconds);
}

void Component::cancelInvoke() { Engine::current().cancelDelayedCalls(*this); }

bool Component::isInvoking() const { return Engine::current().hasDelayedCalls(*this); }

} // namespace engine
