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

    // Hooks.
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onStart() {}
    virtual void onUpdate() {}
    virtual void onFixedUpdate() {}
    virtual void onLateUpdate() {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onCollisionExit(const Collision&) {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onApplicationQuit() {}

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
