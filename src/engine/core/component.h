#pragma once
// Component: the base of every behaviour attached to a scene object. Override the hooks you
// need; the engine calls them in the frame order documented in docs/architecture.md.
#include "engine/core/ref.h"
#include "engine/core/routine.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;

class Component : public std::enable_shared_from_this<Component> {
public:
    Component() = default;
    // Copies made by instantiate() take the field values, never the runtime state.
    Component(const Component& other) : std::enable_shared_from_this<Component>(), enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool markedForDestroy() const { return destroyMarked_; }

    // Hooks, in the order of a component's life (docs/architecture.md has the whole frame).
    // Once, when its object first becomes active in a running scene; while a scene is built
    // or a template copied it waits until the whole tree exists, so neighbours may be looked up.
    virtual void onCreate() {}
    // Each time it becomes enabled with its object active (first right after onCreate).
    virtual void onEnable() {}
    // Once, in the frame's start pass before its first onUpdate: every neighbour has been created.
    virtual void onStart() {}
    // Every frame after the physics steps; Time::deltaTime() is the scaled frame time.
    virtual void onUpdate() {}
    // Every physics step, before the simulation step; Time::deltaTime() is the fixed step.
    virtual void onFixedUpdate() {}
    // Every frame after every onUpdate, routine and due delayed call: follow the final poses here.
    virtual void onLateUpdate() {}
    // After the simulation step of a physics step, for a trigger volume this collider entered.
    // Callbacks may destroy or deactivate anything; the engine checks each handle again.
    virtual void onTriggerEnter(Collider&) {}
    // After the simulation step, when that overlap ended (or the other side went away).
    virtual void onTriggerExit(Collider&) {}
    // After the simulation step, when a solid contact began; same rules as onTriggerEnter.
    virtual void onCollisionEnter(const Collision&) {}
    // After the simulation step, when that contact ended.
    virtual void onCollisionExit(const Collision&) {}
    // When it is disabled or its object deactivated, and before onDestroy; its routines end.
    virtual void onDisable() {}
    // Once, at the end of the frame it was destroyed in, children first; routines and delayed
    // calls are already cancelled, other objects may already be gone.
    virtual void onDestroy() {}
    // Once, when the game quits, for every active component, before anything is torn down.
    virtual void onApplicationQuit() {}
    // A held frame (Engine::setPacer) draws without advancing the game: only components that
    // answer true here get their onUpdate and onLateUpdate in it (the UI's routing and tints,
    // a playback bar), so nothing that changes the ride runs.
    virtual bool updatesInHeldFrames() const { return false; }

    // The copy used by instantiate(). Components derive from Cloneable<Self> to get it.
    virtual std::shared_ptr<Component> clone() const = 0;

    // Routines and delayed calls owned by this component.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(const RoutineHandle& handle);
    void stopAllRoutines();
    template <class C> void invoke(void (C::*method)(), double delaySeconds) {
        C* self = static_cast<C*>(this);
        invokeFunction(
            std::string(), [self, method] { (self->*method)(); }, delaySeconds);
    }
    void invokeFunction(std::string name, std::function<void()> fn, double delaySeconds);
    void cancelInvoke();
    bool isInvoking() const;

private:
    friend class GameObject;
    friend class Engine;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool enabledCalled_ = false; // onEnable ran and onDisable has not yet
    bool destroyMarked_ = false;
    bool registered_ = false;
    // Ever started a routine or queued a delayed call: only such a component makes its
    // destroy look through the engine's lists of them.
    bool ownedRoutines_ = false;
    bool ownedDelayedCalls_ = false;
    std::size_t liveIndex_ = 0; // where the engine's live list holds this component
};

// CRTP helper that gives a component its copy for instantiate().
template <class Self, class Base = Component> class Cloneable : public Base {
public:
    using Base::Base;
    std::shared_ptr<Component> clone() const override {
        return std::make_shared<Self>(static_cast<const Self&>(*this));
    }
};

} // namespace engine
