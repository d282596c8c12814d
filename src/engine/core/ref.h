#pragma once
// Ref<T>: a weak handle to a scene object or component. It reads as empty once its target
// is destroyed, so "while X exists" is simply `if (x)`. Refs held by a component that is
// copied by instantiate() are re-pointed at the copies of their targets when the target
// is part of the copied tree, the way a designer expects a template to wire itself.
#include <memory>
#include <type_traits>
#include <vector>

namespace engine {

class GameObject;
class Component;
class Transform;

namespace detail {
// Collects every Ref copied while a tree is being cloned so it can be re-pointed afterwards.
struct CloneFixups {
    using Fixup = void (*)(void* ref, const void* ctx);
    std::vector<std::pair<void*, Fixup>> refs;
};
CloneFixups*& activeCloneFixups();
// Looks up the clone of an original (object, component or transform); null when the
// original is not part of the tree being cloned.
std::shared_ptr<GameObject> cloneOfObject(const void* ctx, const GameObject* original);
std::shared_ptr<Component> cloneOfComponent(const void* ctx, const Component* original);
std::shared_ptr<GameObject> ownerOfTransform(const Transform* t);
Transform* transformOf(GameObject* go);
std::weak_ptr<Component> weakOf(Component* c);
std::weak_ptr<GameObject> weakOf(GameObject* go);
} // namespace detail

template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { assign(target); }
    Ref(T& target) { assign(&target); }
    Ref(const std::shared_ptr<T>& target) : ptr_(target) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : ptr_(other.weak()) {
        noteCopy();
    }
    Ref(const Ref& other) : ptr_(other.ptr_) { noteCopy(); }
    Ref(Ref&&) noexcept = default;
    Ref& operator=(const Ref& other) {
        ptr_ = other.ptr_;
        return *this;
    }
    Ref& operator=(Ref&&) noexcept = default;
    Ref& operator=(T* target) {
        ptr_.reset();
        assign(target);
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        ptr_.reset();
        return *this;
    }

    T* get() const {
        auto s = ptr_.lock();
        return s.get(); // the owner keeps the target alive until its destroy is flushed
    }
    explicit operator bool() const { return !ptr_.expired(); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { ptr_.reset(); }
    const std::weak_ptr<T>& weak() const { return ptr_; }

private:
    void assign(T* target) {
        if (!target) return;
        if constexpr (std::is_same_v<T, Transform>) {
            auto owner = detail::ownerOfTransform(target);
            if (owner) ptr_ = std::shared_ptr<Transform>(owner, target);
        } else if constexpr (std::is_base_of_v<GameObject, T>) {
            ptr_ = std::static_pointer_cast<T>(detail::weakOf(static_cast<GameObject*>(target)).lock());
        } else {
            static_assert(std::is_base_of_v<Component, T>, "Ref<T> points at objects, transforms or components");
            auto base = detail::weakOf(static_cast<Component*>(target)).lock();
            if (base) ptr_ = std::shared_ptr<T>(base, target);
        }
    }

    void noteCopy() {
        if (auto* fix = detail::activeCloneFixups()) fix->refs.emplace_back(this, &Ref::fixup);
    }

    static void fixup(void* self, const void* ctx) {
        auto* ref = static_cast<Ref*>(self);
        T* original = ref->get();
        if (!original) return;
        if constexpr (std::is_same_v<T, Transform>) {
            auto owner = detail::ownerOfTransform(original);
            if (auto copy = detail::cloneOfObject(ctx, owner.get()))
                ref->ptr_ = std::shared_ptr<Transform>(copy, detail::transformOf(copy.get()));
        } else if constexpr (std::is_base_of_v<GameObject, T>) {
            if (auto copy = detail::cloneOfObject(ctx, original)) ref->ptr_ = std::static_pointer_cast<T>(copy);
        } else {
            if (auto copy = detail::cloneOfComponent(ctx, original)) {
                if (auto typed = std::dynamic_pointer_cast<T>(copy)) ref->ptr_ = typed;
            }
        }
    }

    std::weak_ptr<T> ptr_;
};

} // namespace engine
