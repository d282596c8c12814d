/*
 * Keeps the life of game objects: it builds them, wakes and sleeps their components, clones trees
 * and takes them apart. Creation goes through a scene. Hooks run at once, or wait in
 * pendingActivation_ while an ActivationBatch is open. Destruction has two phases: destroy() marks
 * a subtree and queues it, and flushDestroys() later runs the closing hooks and frees it. The
 * flags created_, enabledCalled_ and destroyMarked_ on each component keep its hooks paired across
 * these paths. The free functions at the end act on the engine in g_current.
 */
#include "engine/core/engine.h"

#include "engine/backend/backend.h"
#include "engine/core/log.h"

#include <algorithm>
#include <cassert>
#include <unordered_map>

namespace engine {
namespace {

Engine* g_current = nullptr;

struct RegisteredSubsystem {
    std::string name;
    int order;
    SubsystemRegistration::Factory factory;
};

// A local static, so the list exists as soon as the first registration asks for it, even one made
// during static initialisation in another source file.
std::vector<RegisteredSubsystem>& subsystemFactories() {
    static std::vector<RegisteredSubsystem> f;
    return f;
}

// The map from originals to copies while instantiate() runs.
struct CloneContext {
    // Keyed by the original's address, with the copy held as a shared pointer so that fixups can
    // hand it out.
    std::unordered_map<const GameObject*, std::shared_ptr<GameObject>> objects;
    std::unordered_map<const Component*, std::shared_ptr<Component>> components;
    detail::CloneFixups fixups;
};

} // namespace

namespace detail {
// Returns the pointer by reference so that instantiate() can install its own list and put the
// former one back. Each thread has its own pointer.
CloneFixups*& activeCloneFixups() {
    static thread_local CloneFixups* active = nullptr;
    return active;
}
// ctx must be the CloneContext that instantiate() passes to the fixups. Null means the original
// was not part of the cloned tree.
std::shared_ptr<GameObject> cloneOfObject(const void* ctx, const GameObject* original) {
    const auto& m = static_cast<const CloneContext*>(ctx)->objects;
    auto it = m.find(original);
    return it == m.end() ? nullptr : it->second;
}
std::shared_ptr<Component> cloneOfComponent(const void* ctx, const Component* original) {
    const auto& m = static_cast<const CloneContext*>(ctx)->components;
    auto it = m.find(original);
    return it == m.end() ? nullptr : it->second;
}
// shared_from_this() needs an object that a shared pointer already owns; otherwise it throws
// std::bad_weak_ptr.
std::shared_ptr<GameObject> ownerOfTransform(const Transform* t) {
    return t->gameObject().shared_from_this();
}
Transform* transformOf(GameObject* go) {
    return &go->transform();
}
// Unlike shared_from_this(), this gives an empty weak pointer when nothing owns the component yet.
std::weak_ptr<Component> weakOf(Component* c) {
    return c->weak_from_this();
}
std::weak_ptr<GameObject> weakOf(GameObject* go) {
    return go->weak_from_this();
}
} // namespace detail

SubsystemRegistration::SubsystemRegistration(std::string name, int order, Factory factory) {
    auto& f = subsystemFactories();
    f.push_back({std::move(name), order, std::move(factory)});
    std::stable_sort(f.begin(), f.end(), [](const auto& a, const auto& b) { return a.order < b.order; });
}

// ---------------------------------------------------------------------------------------
// Construction

Engine::Engine(std::unique_ptr<Backend> backend) : backend_(std::move(backend)) {
    if (!backend_) backend_ = std::make_unique<HeadlessBackend>();
    // Engines stack: the one that was current comes back when this one ends, so they must be
    // destroyed in the reverse order of their creation.
    previous_ = g_current;
    g_current = this;
    // The cache in activeComponents() knows an engine by its address. A new engine may land on the
    // address of an old one, so the epoch has to move on as well.
    GameObject::structureChanged();
    active_ = std::make_unique<Scene>("", -1, Scene::Kind::Regular);
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", -1, Scene::Kind::Persistent);
    templates_ = std::make_unique<Scene>("Templates", -1, Scene::Kind::Templates);
    // Runs last, because a factory receives this engine and may already use its scenes or
    // Engine::current(). A factory that returns null adds nothing.
    for (auto& f : subsystemFactories())
        if (auto s = f.factory(*this)) subsystems_.push_back(std::move(s));
}

Engine::~Engine() {
    // Joined before anything is torn down; destroying a std::thread that is still joinable would
    // end the program.
    if (pendingAsync_ && pendingAsync_->worker_.joinable()) pendingAsync_->worker_.join();
    GameObject::structureChanged();
    // Tear down every object so components get onDisable/onDestroy while subsystems live.
    for (Scene* s : {active_.get(), persistent_.get()}) {
        // Marking only sets flags and queues; the objects leave their scene in flushDestroys(),
        // after this walk.
        for (GameObject* root : s->roots())
            markDestroy(*root), pendingDestroy_.push_back(root->weak_from_this());
    }
    flushDestroys();
    for (auto& s : subsystems_)
        s->shutdown();
    // Cleared after the hooks and shutdowns, which may still stop routines or cancel calls, and
    // before the scenes that hold the owners go.
    routines_.clear();
    delayed_.clear();
    live_.clear();
    active_.reset();
    persistent_.reset();
    templates_.reset();
    subsystems_.clear();
    // Restored last, so that code run by the teardown above still finds this engine as the current
    // one.
    g_current = previous_;
}

// Needs a living engine; ask exists() first where there may be none.
Engine& Engine::current() {
    assert(g_current && "no engine is running");
    return *g_current;
}

bool Engine::exists() {
    return g_current != nullptr;
}

// Goes to the end of the list, behind those the factories made, whatever their order number.
void Engine::addSubsystem(std::unique_ptr<Subsystem> s) {
    subsystems_.push_back(std::move(s));
}

// ---------------------------------------------------------------------------------------
// Activation

Engine::ActivationBatch::ActivationBatch(Engine& e) : e_(e) {
    ++e_.batchDepth_;
}

Engine::ActivationBatch::~ActivationBatch() {
    // Only the outermost batch wakes anything. With instantiate() called inside another batch the
    // depth goes 2 to 1 here, and the components keep waiting.
    if (--e_.batchDepth_ > 0) return;
    // Components queued while the tree was built wake in the order they were added.
    for (std::size_t i = 0; i < e_.pendingActivation_.size(); ++i)
        if (auto c = e_.pendingActivation_[i].lock()) e_.activateComponent(*c);
    e_.pendingActivation_.clear();
}

// Safe to call repeatedly: the flags let onCreate run once and onEnable once per enabling. A
// component with enabled_ false still gets onCreate; its onEnable follows when it is switched on.
void Engine::activateComponent(Component& c) {
    if (c.destroyMarked_ || !c.owner_->activeInHierarchy()) return;
    if (!c.created_) {
        // Set before the hook, so that a call coming back here from inside onCreate does not
        // create it twice.
        c.created_ = true;
        if (!c.registered_) {
            c.registered_ = true;
            c.liveIndex_ = live_.size();
            live_.push_back(&c);
        }
        c.onCreate();
        // onCreate may have destroyed the component or switched its object off, and then onEnable
        // must not follow.
        if (c.destroyMarked_ || !c.owner_->activeInHierarchy()) return;
    }
    if (c.enabled_ && !c.enabledCalled_) {
        c.enabledCalled_ = true;
        c.onEnable();
    }
}

void Engine::componentAttached(Component& c) {
    // On an inactive object nothing happens yet; activateSubtree() creates the component when the
    // object becomes active.
    if (!c.owner_->activeInHierarchy()) return;
    if (batchDepth_ > 0)
        pendingActivation_.push_back(c.weak_from_this());
    else
        activateComponent(c);
}

void Engine::activateSubtree(GameObject& go) {
    // A child that is switched off itself stays asleep along with everything below it, even when
    // its parent wakes.
    if (!go.active_) return;
    // Copy: hooks may add components or children.
    auto comps = go.components_;
    for (auto& c : comps) {
        if (batchDepth_ > 0)
            pendingActivation_.push_back(c);
        else
            activateComponent(*c);
    }
    auto children = go.transform().children();
    for (Transform* ch : children)
        activateSubtree(ch->gameObject());
}

void Engine::objectActivated(GameObject& go) {
    activateSubtree(go);
}

// created_ stays set, so waking the object again brings onEnable but no second onCreate.
void Engine::deactivateSubtree(GameObject& go) {
    auto comps = go.components_;
    for (auto& c : comps) {
        // Delayed calls survive deactivation; routines do not.
        stopRoutinesOf(*c);
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            c->onDisable();
        }
    }
    auto children = go.transform().children();
    // A child already switched off had its onDisable when that happened, so its branch is skipped.
    for (Transform* ch : children)
        if (ch->gameObject().active_) deactivateSubtree(ch->gameObject());
}

void Engine::objectDeactivated(GameObject& go) {
    deactivateSubtree(go);
}

void Engine::componentEnabledChanged(Component& c) {
    // On an inactive object only the enabled_ flag counts; activateComponent() reads it when the
    // object wakes.
    if (!c.owner_->activeInHierarchy() || c.destroyMarked_) return;
    if (c.enabled_) {
        activateComponent(c);
    } else if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        c.onDisable();
    }
}

// ---------------------------------------------------------------------------------------
// Objects

GameObject& Engine::createObject(const std::string& name, Transform* parent) {
    // A child lives in its parent's scene, so one made under a kept object is kept across scenes
    // too.
    Scene& s = parent ? *parent->gameObject().scene() : *active_;
    return s.createObject(name, parent);
}

GameObject& Engine::createTemplate(const std::string& name) {
    return templates_->createObject(name);
}

namespace {
// Copies parents before children, and so queues their components in that order. It relies on the
// caller's open ActivationBatch: without it, each component would wake as it is added, before its
// siblings and children exist.
GameObject& cloneTree(const GameObject& src, Scene& scene, Transform* parent, CloneContext& ctx) {
    GameObject& copy = scene.createObject(src.name);
    copy.tag = src.tag;
    copy.layer = src.layer;
    copy.setActive(src.activeSelf());
    if (parent) copy.transform().setParent(parent, false);
    copy.transform().setLocalPosition(src.transform().localPosition());
    copy.transform().setLocalRotation(src.transform().localRotation());
    copy.transform().setLocalScale(src.transform().localScale());
    ctx.objects[&src] = copy.shared_from_this();
    for (const auto& c : src.components()) {
        // A component waiting to be destroyed gets no copy and no entry in the map, so looking it
        // up gives null.
        if (c->markedForDestroy()) continue;
        auto cc = c->clone();
        ctx.components[c.get()] = cc;
        copy.addComponentShared(cc);
    }
    for (Transform* ch : src.transform().children())
        cloneTree(ch->gameObject(), scene, &copy.transform(), ctx);
    return copy;
}
} // namespace

GameObject& Engine::instantiate(const GameObject& original, Transform* parent) {
    // Declared first and therefore destroyed last: the hooks run after the fixups, the name and
    // the pose are done.
    ActivationBatch batch(*this);
    CloneContext ctx;
    auto*& active = detail::activeCloneFixups();
    // Saved and put back rather than set to null, so that an instantiate() nested in another
    // leaves the outer list in place.
    auto* previous = active;
    active = &ctx.fixups;
    Scene& scene = parent ? *parent->gameObject().scene() : *active_;
    GameObject* copy = nullptr;
    {
        // Build the copy detached first so that it is inactive while fields are fixed up.
        copy = &cloneTree(original, scene, nullptr, ctx);
    }
    active = previous;
    // Run only once the whole tree is copied, because a reference may point to an object cloned
    // later than the one holding it.
    for (auto& [ref, fix] : ctx.fixups.refs)
        fix(ref, &ctx);
    copy->name = original.name + "(Clone)";
    // With a parent the copy keeps its local pose, without one it takes the original's world pose.
    // Take an original at local (1,0,0) under a parent at (10,0,0), with no rotation or scale:
    // under a new parent at (5,0,0) the copy stands at (6,0,0), alone at (11,0,0).
    if (parent) {
        copy->transform().setParent(parent, false);
    } else {
        copy->transform().setPosition(original.transform().position());
        copy->transform().setRotation(original.transform().rotation());
    }
    return *copy; // the batch ends here: onCreate and onEnable of the copy run now
}

// Takes effect at once for lookups and activation, while the objects stay in memory until
// flushDestroys(). Pointers to them therefore hold until then.
void Engine::markDestroy(GameObject& go) {
    if (go.destroyMarked_) return;
    go.destroyMarked_ = true;
    GameObject::structureChanged();
    for (auto& c : go.components_) {
        c->destroyMarked_ = true;
        cancelOwned(*c);
    }
    for (Transform* ch : go.transform().children())
        markDestroy(ch->gameObject());
}

void Engine::destroy(GameObject& go) {
    if (go.isTemplate()) {
        // Templates are content; destroying one takes effect at once (no hooks ever ran).
        markDestroy(go);
    } else if (go.destroyMarked_) {
        return;
    } else {
        markDestroy(go);
    }
    pendingDestroy_.push_back(go.weak_from_this());
}

void Engine::destroy(Component& c) {
    if (c.destroyMarked_) return;
    c.destroyMarked_ = true;
    GameObject::structureChanged();
    cancelOwned(c);
    pendingComponentDestroy_.push_back(c.weak_from_this());
}

// Empties the slot instead of erasing it, so the liveIndex_ of the other components stays right.
// The stored index is checked first, and a search replaces it when it no longer fits.
void Engine::forgetLive(Component& c) {
    if (!c.registered_) return;
    std::size_t i = c.liveIndex_;
    if (i >= live_.size() || live_[i] != &c) {
        auto it = std::find(live_.begin(), live_.end(), &c);
        i = it == live_.end() ? live_.size() : static_cast<std::size_t>(it - live_.begin());
    }
    if (i < live_.size()) live_[i] = nullptr, liveDirty_ = true;
    c.registered_ = false;
}

void Engine::destroyNow(GameObject& go) {
    // Children first.
    auto children = go.transform().children();
    for (Transform* ch : children)
        destroyNow(ch->gameObject());
    // Every onDisable on the object comes before its first onDestroy, so a component can still
    // reach its siblings while it shuts down.
    for (auto& c : go.components_) {
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            c->onDisable();
        }
    }
    for (auto& c : go.components_) {
        // A component that was never active had no onCreate and gets no onDestroy either.
        if (c->created_) c->onDestroy();
        c->created_ = false;
        cancelOwned(*c);
        forgetLive(*c);
    }
    if (go.transform().parent()) {
        auto& sib = go.transform().parent()->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), &go.transform()), sib.end());
        go.transform().parent_ = nullptr;
    }
    for (Transform* ch : go.transform().children())
        ch->parent_ = nullptr;
    go.transform().children_.clear();
    GameObject::structureChanged();
    // Dropping the scene's reference frees the object; every Ref to it now reads empty.
    if (Scene* s = go.scene_) {
        auto gone = s->take(go); // freed here; the scene keeps an empty slot until it compacts
    }
}

void Engine::flushDestroys() {
    // Hooks may destroy more, so this repeats until both queues stay empty. Each queue is moved
    // out first, which lets hooks add to it during the walk.
    while (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()) {
        auto comps = std::move(pendingComponentDestroy_);
        pendingComponentDestroy_.clear();
        for (auto& w : comps) {
            auto c = w.lock();
            if (!c || !c->owner_) continue;
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->onDisable();
            }
            if (c->created_) c->onDestroy();
            forgetLive(*c);
            auto& list = c->owner_->components_;
            list.erase(std::remove(list.begin(), list.end(), c), list.end());
            GameObject::structureChanged();
        }
        auto objs = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        // If a parent and its child were both queued, the parent's turn may free the child too;
        // its weak pointer then locks to null and is skipped.
        for (auto& w : objs)
            if (auto go = w.lock()) destroyNow(*go);
    }
    for (Scene* s : {active_.get(), persistent_.get(), templates_.get()})
        if (s) s->compact();
}

void Engine::dontDestroyOnLoad(GameObject& go) {
    // Always moves the whole tree from its root, even when called on a child, since parent and
    // children must share a scene.
    GameObject* root = &go.transform().root()->gameObject();
    if (root->scene_ == persistent_.get()) return;
    std::vector<GameObject*> subtree;
    std::vector<Transform*> stack{&root->transform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        subtree.push_back(&t->gameObject());
        for (auto* c : t->children())
            stack.push_back(c);
    }
    for (GameObject* o : subtree) {
        // The scene gives up its ownership here and the persistent one takes it over. scene_ has
        // to change after the compact() call, which is meant for the old scene.
        auto moved = o->scene_->take(*o);
        if (!moved) continue;
        o->scene_->compact();
        persistent_->add(std::move(moved));
        o->scene_ = persistent_.get();
        GameObject::structureChanged();
    }
}

// ---------------------------------------------------------------------------------------
// Free functions

GameObject& createObject(const std::string& name, Transform* parent) {
    return Engine::current().createObject(name, parent);
}
GameObject& instantiate(const GameObject& original, Transform* parent) {
    return Engine::current().instantiate(original, parent);
}
// The pose is set after the clone returns. Unless an outer batch is open, onCreate and onEnable
// have already run and saw the pose the clone started with.
GameObject& instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent) {
    GameObject& g = Engine::current().instantiate(original, parent);
    g.transform().setPosition(position);
    g.transform().setRotation(rotation);
    return g;
}
void destroy(GameObject& object) {
    Engine::current().destroy(object);
}
void destroy(Component& component) {
    Engine::current().destroy(component);
}
void dontDestroyOnLoad(GameObject& object) {
    Engine::current().dontDestroyOnLoad(object);
}

// With several matches the first one met wins, the active scene's objects coming before the kept
// ones. Null when there is none.
GameObject* find(const std::string& name) {
    GameObject* found = nullptr;
    Engine::current().forEachObject([&](GameObject& go) {
        if (!found && go.name == name && go.activeInHierarchy() && !go.markedForDestroy()) found = &go;
    });
    return found;
}

GameObject* findWithTag(const std::string& tag) {
    GameObject* found = nullptr;
    Engine::current().forEachObject([&](GameObject& go) {
        if (!found && go.tag == tag && go.activeInHierarchy() && !go.markedForDestroy()) found = &go;
    });
    return found;
}

std::vector<GameObject*> findGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    Engine::current().forEachObject([&](GameObject& go) {
        if (go.tag == tag && go.activeInHierarchy() && !go.markedForDestroy()) out.push_back(&go);
    });
    return out;
}

GameObject* findByPath(const std::string& path, bool includeInactive) {
    if (path.empty()) return nullptr;
    // "Canvas/MainPanel/Play" splits into "Canvas" and "MainPanel/Play". Without a slash, substr
    // takes the whole path as the first name and the rest is empty.
    const auto slash = path.find('/');
    const std::string first = path.substr(0, slash);
    const std::string rest = slash == std::string::npos ? "" : path.substr(slash + 1);
    GameObject* found = nullptr;
    // Roots first, so a full path from the root wins over a deeper object of the same name.
    auto tryObject = [&](GameObject& go) {
        if (found || go.markedForDestroy() || go.name != first) return;
        GameObject* target = &go;
        if (!rest.empty()) {
            Transform* t = go.transform().find(rest);
            // Returning without a result lets the search go on to another object with the same
            // first name.
            if (!t) return;
            target = &t->gameObject();
        }
        if (!includeInactive && !target->activeInHierarchy()) return;
        found = target;
    };
    Engine::current().forEachObject([&](GameObject& go) {
        if (!go.transform().parent()) tryObject(go);
    });
    // Second pass over objects at any depth; roots are tried again and fail as before.
    if (!found) Engine::current().forEachObject(tryObject);
    return found;
}

} // namespace engine
