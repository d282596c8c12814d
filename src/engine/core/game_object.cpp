/*
 * Implements a node of the scene tree: its active state, its components and its move between
 * scenes. Whether an object is active depends on its ancestors and its scene, so the answer is
 * cached and stays valid while structureEpoch_ is unchanged. Code that alters the tree, an active
 * flag or an object's scene therefore has to call structureChanged(). The engine is told of
 * attached components and of real changes in activity, if it exists.
 */
#include "engine/core/game_object.h"

#include "engine/core/engine.h"
#include "engine/core/layers.h"
#include "engine/core/scene.h"

#include <algorithm>

namespace engine {

GameObject::GameObject(std::string n, Scene* scene) : name(std::move(n)), transform_(*this), scene_(scene) {}

GameObject::~GameObject() = default;

bool GameObject::isTemplate() const {
    return scene_ && scene_->kind() == Scene::Kind::Templates;
}

bool GameObject::activeInHierarchy() const {
    if (activeEpoch_ == structureEpoch_) return activeCached_;
    // Objects without a scene and templates are never active, whatever their own flags say.
    bool active = scene_ && !isTemplate();
    for (const Transform* t = &transform_; active && t; t = t->parent())
        if (!t->gameObject().active_) active = false;
    activeEpoch_ = structureEpoch_;
    activeCached_ = active;
    return active;
}

void GameObject::setActive(bool active) {
    if (active_ == active) return;
    // Read before the flag changes. Under an inactive parent both readings are false, so the
    // engine hears nothing.
    const bool wasActive = activeInHierarchy();
    active_ = active;
    structureChanged();
    const bool nowActive = activeInHierarchy();
    if (!Engine::exists() || wasActive == nowActive) return;
    if (nowActive)
        Engine::current().objectActivated(*this);
    else
        Engine::current().objectDeactivated(*this);
}

void GameObject::setLayerByName(const std::string& layerName) {
    layer = Layers::nameToLayer(layerName);
}

std::string GameObject::layerName() const {
    return Layers::layerToName(layer);
}

std::string GameObject::path() const {
    std::string p = name;
    for (const Transform* t = transform_.parent(); t; t = t->parent())
        p = t->gameObject().name + "/" + p;
    return p;
}

void GameObject::attach(std::shared_ptr<Component> c) {
    c->owner_ = this;
    components_.push_back(c);
    structureChanged();
    if (Engine::exists()) Engine::current().componentAttached(*c);
}

void GameObject::onParentChanged() {
    // A child lives in its parent's scene.
    Transform* p = transform_.parent();
    if (p && p->gameObject().scene_ != scene_ && Engine::exists()) {
        Scene* to = p->gameObject().scene_;
        // The whole subtree is collected before anything moves, since descendants belong to the
        // same scene as their parent.
        std::vector<GameObject*> subtree;
        std::vector<Transform*> stack{&transform_};
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            subtree.push_back(&t->gameObject());
            for (auto* c : t->children())
                stack.push_back(c);
        }
        for (GameObject* go : subtree) {
            auto moved = go->scene_->take(*go);
            // An object its scene doesn't list is left where it is.
            if (!moved) continue;
            go->scene_->compact();
            to->add(std::move(moved));
            go->scene_ = to;
            structureChanged();
        }
    }
}

} // namespace engine
