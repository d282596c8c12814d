#pragma once
// A scene object: a name, a tag, a layer, an active flag, a transform, children and the
// components that give it behaviour. Scenes own their objects.
#include "engine/core/component.h"
#include "engine/core/transform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class Scene;

class GameObject final : public std::enable_shared_from_this<GameObject> {
public:
    GameObject(std::string name, Scene* scene);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    bool activeSelf() const { return active_; }
    // Active itself and through every parent, and living in a running scene (templates never are).
    // Remembered until the structure changes (see structureChanged).
    bool activeInHierarchy() const;
    void setActive(bool active);
    // Called whenever objects or components come or go (or are marked for it), or an active
    // flag, a parent or a scene changes. Whatever is remembered about the structure (each
    // activeInHierarchy(), Engine::activeComponents) is worked out again on its next read.
    static void structureChanged() { ++structureEpoch_; }
    static std::uint64_t structureEpoch() { return structureEpoch_; }
    bool markedForDestroy() const { return destroyMarked_; }
    bool compareTag(const std::string& t) const { return tag == t; }
    void setLayerByName(const std::string& layerName);
    std::string layerName() const;

    template <class T, class... Args> T& addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_shared<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }

    template <class T> T* getComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->markedForDestroy()) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> getComponents() const {
        std::vector<T*> out;
        getComponents<T>(out);
        return out;
    }
    // Appends to `out`.
    template <class T> void getComponents(std::vector<T*>& out) const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->markedForDestroy()) out.push_back(t);
    }
    // This object first, then its descendants depth first.
    template <class T> T* getComponentInChildren(bool includeInactive = false) {
        if (!includeInactive && !activeInHierarchy() && scene_ && !isTemplate()) return nullptr;
        if (auto* t = getComponent<T>()) return t;
        for (auto* c : transform_.children())
            if (auto* t = c->gameObject().getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) {
        if (!includeInactive && !activeInHierarchy() && !isTemplate()) return;
        for (auto* t : getComponents<T>())
            out.push_back(t);
        for (auto* c : transform_.children())
            c->gameObject().getComponentsInChildren<T>(out, includeInactive);
    }
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) {
        std::vector<T*> out;
        getComponentsInChildren<T>(out, includeInactive);
        return out;
    }
    // This object first, then its parents.
    template <class T> T* getComponentInParent() {
        for (Transform* t = &transform_; t; t = t->parent())
            if (auto* c = t->gameObject().getComponent<T>()) return c;
        return nullptr;
    }

    // Attaches a component made elsewhere (instantiate uses it for copies).
    void addComponentShared(std::shared_ptr<Component> c) { attach(std::move(c)); }
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

    // A path of names from the scene root ("Canvas/MainPanel/Play").
    std::string path() const;
    bool isTemplate() const;

private:
    friend class Transform;
    friend class Scene;
    friend class Engine;
    void attach(std::shared_ptr<Component> c);
    void onParentChanged();

    Transform transform_;
    Scene* scene_;
    bool active_ = true;
    bool destroyMarked_ = false;
    std::vector<std::shared_ptr<Component>> components_;
    static inline std::uint64_t structureEpoch_ = 1;
    mutable std::uint64_t activeEpoch_ = 0; // the epoch activeCached_ belongs to
    mutable bool activeCached_ = false;
    std::size_t sceneSlot_ = 0; // where scene_->objects_ holds this object
};

} // namespace engine
