#include "engine/core/engine.h"

#include "engine/backend/backend.h"
#include "engine/core/log.h"
#include "engine/input/input.h"

#include <algorithm>
#include <cassert>
#include <map>
#include <unordered_map>

namespace engine {
namespace {

Engine* g_current = nullptr;

struct RegisteredSubsystem {
    std::string name;
    int order;
    SubsystemRegistration::Factory factory;
};

std::vector<RegisteredSubsystem>& subsystemFactories() {
    static std::vector<RegisteredSubsystem> f;
    return f;
}

// The map from originals to copies while instantiate() runs.
struct CloneContext {
    std::unordered_map<const GameObject*, std::shared_ptr<GameObject>> objects;
    std::unordered_map<const Component*, std::shared_ptr<Component>> components;
    detail::CloneFixups fixups;
};

} // namespace

namespace detail {
CloneFixups*& activeCloneFixups() {
    static thread_local CloneFixups* active = nullptr;
    return active;
}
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
std::shared_ptr<GameObject> ownerOfTransform(const Transform* t) { return t->gameObject().shared_from_this(); }
Transform* transformOf(GameObject* go) { return &go->transform(); }
std::weak_ptr<Component> weakOf(Component* c) { return c->weak_from_this(); }
std::weak_ptr<GameObject> weakOf(GameObject* go) { return go->weak_from_this(); }
} // namespace detail

SubsystemRegistration::SubsystemRegistration(std::string name, int order, Factory factory) {
    auto& f = subsystemFactories();
    f.push_back({std::move(name), order, std::move(factory)});
    std::stable_sort(f.begin(), f.end(), [](const auto& a, const auto& b) { return a.order < b.order; });
}

Scene::~Scene() = default;

GameObject& Scene::createObject(const std::string& name, Transform* parent) {
    auto go = std::make_shared<GameObject>(name, this);
    GameObject& ref = *go;
    objects_.push_back(std::move(go));
    if (parent) ref.transform().setParent(parent, false);
    return ref;
}

std::vector<GameObject*> Scene::roots() const {
    std::vector<GameObject*> r;
    for (const auto& o : objects_)
        if (!o->transform().parent()) r.push_back(o.get());
    return r;
}

// ---------------------------------------------------------------------------------------
// Construction

Engine::Engine(std::unique_ptr<Backend> backend) : backend_(std::move(backend)) {
    if (!backend_) backend_ = std::make_unique<HeadlessBackend>();
    previous_ = g_current;
    g_current = this;
    active_ = std::make_unique<Scene>("", -1, Scene::Kind::Regular);
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", -1, Scene::Kind::Persistent);
    templates_ = std::make_unique<Scene>("Templates", -1, Scene::Kind::Templates);
    for (auto& f : subsystemFactories())
        if (auto s = f.factory(*this)) subsystems_.push_back(std::move(s));
}

Engine::~Engine() {
    if (pendingAsync_ && pendingAsync_->worker_.joinable()) pendingAsync_->worker_.join();
    // Tear down every object so components get onDisable/onDestroy while subsystems live.
    for (Scene* s : {active_.get(), persistent_.get()}) {
        for (GameObject* root : s->roots()) markDestroy(*root), pendingDestroy_.push_back(root->weak_from_this());
    }
    flushDestroys();
    for (auto& s : subsystems_) s->shutdown();
    routines_.clear();
    delayed_.clear();
    live_.clear();
    active_.reset();
    persistent_.reset();
    templates_.reset();
    subsystems_.clear();
    g_current = previous_;
}

Engine& Engine::current() {
    assert(g_current && "no engine is running");
    return *g_current;
}

bool Engine::exists() { return g_current != nullptr; }

void Engine::addSubsystem(std::unique_ptr<Subsystem> s) { subsystems_.push_back(std::move(s)); }

// ---------------------------------------------------------------------------------------
// The frame

void Engine::frame() {
    const double real = std::max(0.0, backend_->frameSeconds());
    auto& t = time_;
    t.unscaledDeltaTime = real;
    t.unscaledTime += real;
    t.deltaTime = std::min(real, t.maximumDeltaTime) * t.timeScale;
    t.time += t.deltaTime;
    ++t.frameCount;

    Input::beginFrame();
    backend_->pumpEvents(*this);
    for (auto& s : subsystems_) s->frameBegin();

    startPass();

    // Physics steps that the scaled time since the last one allows.
    while (t.fixedDeltaTime > 0.0 && t.fixedTime + t.fixedDeltaTime <= t.time + 1e-9) {
        t.fixedTime += t.fixedDeltaTime;
        t.inFixedStep = true;
        fixedPass();
        for (auto& s : subsystems_) s->physicsStep(t.fixedDeltaTime);
        ++t.physicsSteps;
        t.inFixedStep = false;
        resumeRoutines(WaitKind::PhysicsStep);
    }

    updatePass();
    resumeRoutines(WaitKind::Frame);
    runDelayedCalls();
    latePass();
    for (auto& s : subsystems_) s->lateUpdate();

    for (auto& s : subsystems_) s->render();
    backend_->present();
    resumeRoutines(WaitKind::EndOfFrame);

    flushDestroys();
    processPendingScene();
    compactLive();
    for (auto& s : subsystems_) s->frameEnd();
}

void Engine::run(std::uint64_t maxFrames, double maxRealSeconds) {
    std::uint64_t frames = 0;
    while (!quitRequested_) {
        frame();
        ++frames;
        if (maxFrames && frames >= maxFrames) break;
        if (maxRealSeconds > 0.0 && time_.unscaledTime >= maxRealSeconds - 1e-9) break;
    }
}

void Engine::requestQuit(int exitCode) {
    if (!quitRequested_) exitCode_ = exitCode;
    quitRequested_ = true;
}

void Engine::applicationQuit() {
    if (quitDone_) return;
    quitDone_ = true;
    for (std::size_t i = 0; i < live_.size(); ++i) {
        Component* c = live_[i];
        if (c && !c->destroyMarked_ && c->owner_->activeInHierarchy()) c->onApplicationQuit();
    }
}

void Engine::startPass() {
    const std::size_t n = live_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = live_[i];
        if (c && !c->started_ && c->isActiveAndEnabled()) {
            c->started_ = true;
            c->onStart();
        }
    }
}

void Engine::fixedPass() {
    const std::size_t n = live_.size();
    for (std::size_t i = 0; i < n; ++i)
        if (Component* c = live_[i]; c && c->started_ && c->isActiveAndEnabled()) c->onFixedUpdate();
}

void Engine::updatePass() {
    const std::size_t n = live_.size();
    for (std::size_t i = 0; i < n; ++i)
        if (Component* c = live_[i]; c && c->started_ && c->isActiveAndEnabled()) c->onUpdate();
}

void Engine::latePass() {
    const std::size_t n = live_.size();
    for (std::size_t i = 0; i < n; ++i)
        if (Component* c = live_[i]; c && c->started_ && c->isActiveAndEnabled()) c->onLateUpdate();
}

void Engine::compactLive() {
    if (!liveDirty_) return;
    live_.erase(std::remove(live_.begin(), live_.end(), nullptr), live_.end());
    liveDirty_ = false;
}

// ---------------------------------------------------------------------------------------
// Routines

RoutineHandle Engine::startRoutine(Component& owner, Routine routine) {
    auto h = routine.release();
    if (!h) return {};
    auto state = h.promise().state;
    state->owner = &owner;
    // A routine of a component that is going away never starts.
    if (owner.destroyMarked_ || !owner.owner_ || !owner.owner_->activeInHierarchy()) {
        Log::warning("A routine could not start because its object '" + (owner.owner_ ? owner.owner_->name : std::string()) +
                     "' is inactive or being destroyed");
        h.destroy();
        state->handle = {};
        state->done = true;
        return RoutineHandle(state);
    }
    routines_.push_back(state);
    resume(state); // runs to its first wait, like a plain call
    return RoutineHandle(state);
}

void Engine::resume(const std::shared_ptr<RoutineState>& s) {
    if (s->done || !s->handle) return;
    s->wait = WaitKind::None;
    s->running = true;
    s->handle.resume();
    s->running = false;
    if (s->cancelled || s->handle.done()) finishRoutine(s);
}

void Engine::finishRoutine(const std::shared_ptr<RoutineState>& s) {
    if (s->done) return;
    s->done = true;
    if (s->handle && !s->running) {
        s->handle.destroy();
        s->handle = {};
    }
    s->until = nullptr;
    s->awaited.reset();
    // Whoever awaited this routine goes on: it ended, or it was cancelled.
    for (std::size_t i = 0; i < routines_.size(); ++i) {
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
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        auto s = routines_[i];
        if (s->owner == &owner && !s->done) stopRoutine(s);
    }
}

void Engine::resumeRoutines(WaitKind phase) {
    auto& t = time_;
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n && i < routines_.size(); ++i) {
        auto s = routines_[i];
        if (s->done || s->running) continue;
        bool ready = false;
        switch (s->wait) {
        case WaitKind::PhysicsStep: ready = phase == WaitKind::PhysicsStep && t.physicsSteps > s->physicsStep; break;
        case WaitKind::EndOfFrame: ready = phase == WaitKind::EndOfFrame; break;
        case WaitKind::Frame: ready = phase == WaitKind::Frame && t.frameCount > s->frame; break;
        case WaitKind::Seconds:
            ready = phase == WaitKind::Frame && t.frameCount > s->frame && t.time >= s->target - 1e-9;
            break;
        case WaitKind::Realtime:
            ready = phase == WaitKind::Frame && t.frameCount > s->frame && t.unscaledTime >= s->target - 1e-9;
            break;
        case WaitKind::Until: ready = phase == WaitKind::Frame && t.frameCount > s->frame && s->until && s->until(); break;
        case WaitKind::Routine: ready = !s->awaited || s->awaited->done; break;
        case WaitKind::None: break;
        }
        if (ready) resume(s);
    }
    if (phase == WaitKind::Frame) {
        routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const auto& s) { return s->done; }),
                        routines_.end());
    }
}

void Engine::addDelayedCall(Component& owner, std::string name, std::function<void()> fn, double delay) {
    if (owner.destroyMarked_) return;
    delayed_.push_back({&owner, std::move(name), std::move(fn), time_.time + std::max(0.0, delay), time_.frameCount});
}

void Engine::cancelDelayedCalls(const Component& owner) {
    for (auto& d : delayed_)
        if (d.owner == &owner) d.owner = nullptr;
}

bool Engine::hasDelayedCalls(const Component& owner) const {
    return std::any_of(delayed_.begin(), delayed_.end(), [&](const auto& d) { return d.owner == &owner; });
}

void Engine::runDelayedCalls() {
    const std::size_t n = delayed_.size();
    for (std::size_t i = 0; i < n && i < delayed_.size(); ++i) {
        if (!delayed_[i].owner || delayed_[i].frame >= time_.frameCount || time_.time < delayed_[i].due - 1e-9) continue;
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

// ---------------------------------------------------------------------------------------
// Activation

Engine::ActivationBatch::ActivationBatch(Engine& e) : e_(e) { ++e_.batchDepth_; }

Engine::ActivationBatch::~ActivationBatch() {
    if (--e_.batchDepth_ > 0) return;
    // Components queued while the tree was built wake in the order they were added.
    for (std::size_t i = 0; i < e_.pendingActivation_.size(); ++i)
        if (auto c = e_.pendingActivation_[i].lock()) e_.activateComponent(*c);
    e_.pendingActivation_.clear();
}

void Engine::activateComponent(Component& c) {
    if (c.destroyMarked_ || !c.owner_->activeInHierarchy()) return;
    if (!c.created_) {
        c.created_ = true;
        if (!c.registered_) {
            c.registered_ = true;
            live_.push_back(&c);
        }
        c.onCreate();
        if (c.destroyMarked_ || !c.owner_->activeInHierarchy()) return;
    }
    if (c.enabled_ && !c.enabledCalled_) {
        c.enabledCalled_ = true;
        c.onEnable();
    }
}

void Engine::componentAttached(Component& c) {
    if (!c.owner_->activeInHierarchy()) return;
    if (batchDepth_ > 0)
        pendingActivation_.push_back(c.weak_from_this());
    else
        activateComponent(c);
}

void Engine::activateSubtree(GameObject& go) {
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
    for (Transform* ch : children) activateSubtree(ch->gameObject());
}

void Engine::objectActivated(GameObject& go) { activateSubtree(go); }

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
    for (Transform* ch : children)
        if (ch->gameObject().active_) deactivateSubtree(ch->gameObject());
}

void Engine::objectDeactivated(GameObject& go) { deactivateSubtree(go); }

void Engine::componentEnabledChanged(Component& c) {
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
    Scene& s = parent ? *parent->gameObject().scene() : *active_;
    return s.createObject(name, parent);
}

GameObject& Engine::createTemplate(const std::string& name) { return templates_->createObject(name); }

namespace {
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
        if (c->markedForDestroy()) continue;
        auto cc = c->clone();
        ctx.components[c.get()] = cc;
        copy.addComponentShared(cc);
    }
    for (Transform* ch : src.transform().children()) cloneTree(ch->gameObject(), scene, &copy.transform(), ctx);
    return copy;
}
} // namespace

GameObject& Engine::instantiate(const GameObject& original, Transform* parent) {
    ActivationBatch batch(*this);
    CloneContext ctx;
    auto*& active = detail::activeCloneFixups();
    auto* previous = active;
    active = &ctx.fixups;
    Scene& scene = parent ? *parent->gameObject().scene() : *active_;
    GameObject* copy = nullptr;
    {
        // Build the copy detached first so that it is inactive while fields are fixed up.
        copy = &cloneTree(original, scene, nullptr, ctx);
    }
    active = previous;
    for (auto& [ref, fix] : ctx.fixups.refs) fix(ref, &ctx);
    copy->name = original.name + "(Clone)";
    if (parent) {
        copy->transform().setParent(parent, false);
    } else {
        copy->transform().setPosition(original.transform().position());
        copy->transform().setRotation(original.transform().rotation());
    }
    return *copy; // the batch ends here: onCreate and onEnable of the copy run now
}

void Engine::markDestroy(GameObject& go) {
    if (go.destroyMarked_) return;
    go.destroyMarked_ = true;
    for (auto& c : go.components_) {
        c->destroyMarked_ = true;
        cancelOwned(*c);
    }
    for (Transform* ch : go.transform().children()) markDestroy(ch->gameObject());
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
    cancelOwned(c);
    pendingComponentDestroy_.push_back(c.weak_from_this());
}

void Engine::destroyNow(GameObject& go) {
    // Children first.
    auto children = go.transform().children();
    for (Transform* ch : children) destroyNow(ch->gameObject());
    for (auto& c : go.components_) {
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            c->onDisable();
        }
    }
    for (auto& c : go.components_) {
        if (c->created_) c->onDestroy();
        c->created_ = false;
        cancelOwned(*c);
        if (c->registered_) {
            auto it = std::find(live_.begin(), live_.end(), c.get());
            if (it != live_.end()) *it = nullptr, liveDirty_ = true;
            c->registered_ = false;
        }
    }
    if (go.transform().parent()) {
        auto& sib = go.transform().parent()->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), &go.transform()), sib.end());
        go.transform().parent_ = nullptr;
    }
    for (Transform* ch : go.transform().children()) ch->parent_ = nullptr;
    go.transform().children_.clear();
    // Dropping the scene's reference frees the object; every Ref to it now reads empty.
    if (Scene* s = go.scene_) {
        auto& objs = s->objects_;
        auto it = std::find_if(objs.begin(), objs.end(), [&](const auto& p) { return p.get() == &go; });
        if (it != objs.end()) {
            auto keep = *it; // keep alive until the erase is done
            objs.erase(it);
        }
    }
}

void Engine::flushDestroys() {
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
            if (c->registered_) {
                auto it = std::find(live_.begin(), live_.end(), c.get());
                if (it != live_.end()) *it = nullptr, liveDirty_ = true;
                c->registered_ = false;
            }
            auto& list = c->owner_->components_;
            list.erase(std::remove(list.begin(), list.end(), c), list.end());
        }
        auto objs = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (auto& w : objs)
            if (auto go = w.lock()) destroyNow(*go);
    }
}

void Engine::dontDestroyOnLoad(GameObject& go) {
    GameObject* root = &go.transform().root()->gameObject();
    if (root->scene_ == persistent_.get()) return;
    std::vector<GameObject*> subtree;
    std::vector<Transform*> stack{&root->transform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        subtree.push_back(&t->gameObject());
        for (auto* c : t->children()) stack.push_back(c);
    }
    for (GameObject* o : subtree) {
        auto& from = o->scene_->objects_;
        auto it = std::find_if(from.begin(), from.end(), [o](const auto& p) { return p.get() == o; });
        if (it == from.end()) continue;
        persistent_->objects_.push_back(*it);
        from.erase(it);
        o->scene_ = persistent_.get();
    }
}

// ---------------------------------------------------------------------------------------
// Scenes

const SceneDefinition* Engine::resolve(int index) {
    const SceneDefinition* d = SceneRegistry::byIndex(index);
    if (!d) Log::error("Scene with build index " + std::to_string(index) + " is not in the build list");
    return d;
}

const SceneDefinition* Engine::resolve(const std::string& name) {
    const SceneDefinition* d = SceneRegistry::byName(name);
    if (!d) Log::error("Scene '" + name + "' is not in the build list");
    return d;
}

bool Engine::loadScene(int index) {
    const SceneDefinition* d = resolve(index);
    if (d) pendingScene_ = d;
    return d != nullptr;
}

bool Engine::loadScene(const std::string& name) {
    const SceneDefinition* d = resolve(name);
    if (d) pendingScene_ = d;
    return d != nullptr;
}

std::shared_ptr<AsyncOperation> Engine::loadSceneAsync(int index) {
    const SceneDefinition* d = resolve(index);
    if (!d) return nullptr;
    auto op = std::make_shared<AsyncOperation>();
    op->def_ = d;
    if (pendingAsync_ && pendingAsync_->worker_.joinable()) pendingAsync_->worker_.join();
    pendingAsync_ = op;
    op->worker_ = std::thread([op, d] {
        if (d->prepare)
            op->data_ = d->prepare([op](float f) {
                const float p = std::clamp(f, 0.0f, 1.0f) * 0.9f;
                // Progress only moves forward.
                float cur = op->workerProgress_.load();
                while (p > cur && !op->workerProgress_.compare_exchange_weak(cur, p)) {
                }
            });
        op->workerProgress_ = 0.9f;
        op->workerPrepared_ = true;
    });
    return op;
}

std::shared_ptr<AsyncOperation> Engine::loadSceneAsync(const std::string& name) {
    const SceneDefinition* d = SceneRegistry::byName(name);
    if (!d) {
        Log::error("Scene '" + name + "' is not in the build list");
        return nullptr;
    }
    return loadSceneAsync(d->index);
}

int Engine::onSceneLoaded(std::function<void(Scene&)> cb) {
    sceneLoaded_.emplace_back(nextToken_, std::move(cb));
    return nextToken_++;
}

void Engine::removeSceneLoaded(int token) {
    sceneLoaded_.erase(std::remove_if(sceneLoaded_.begin(), sceneLoaded_.end(),
                                      [token](const auto& p) { return p.first == token; }),
                       sceneLoaded_.end());
}

void Engine::unloadActive() {
    for (auto& s : subsystems_) s->sceneUnloading(*active_);
    for (GameObject* root : active_->roots()) {
        markDestroy(*root);
        pendingDestroy_.push_back(root->weak_from_this());
    }
    flushDestroys();
    active_->loaded_ = false;
}

void Engine::buildScene(const SceneDefinition& def, const ScenePrepared& data) {
    unloadActive();
    active_ = std::make_unique<Scene>(def.name, def.index, Scene::Kind::Regular);
    {
        ActivationBatch batch(*this);
        if (def.build) def.build(*active_, data);
    }
    for (auto& s : subsystems_) s->sceneLoaded(*active_);
    auto callbacks = sceneLoaded_;
    for (auto& [token, cb] : callbacks) cb(*active_);
    Log::info("Scene loaded: " + def.name);
}

void Engine::loadSceneNow(const SceneDefinition& def) {
    ScenePrepared data;
    if (def.prepare) data = def.prepare([](float) {});
    buildScene(def, data);
}

void Engine::syncBackgroundLoad() {
    AsyncOperation& op = *pendingAsync_;
    if (op.prepared_) return;
    // Headless frames never race the worker: they wait for it, so the load ends at this frame.
    if (backend_->headless() && op.worker_.joinable()) op.worker_.join();
    op.progress_ = std::max(op.progress_, op.workerProgress_.load());
    op.prepared_ = op.workerPrepared_.load();
}

void Engine::processPendingScene() {
    if (pendingAsync_) syncBackgroundLoad();
    if (pendingAsync_ && pendingAsync_->prepared_ && pendingAsync_->allowSceneActivation && !pendingAsync_->done_) {
        auto op = pendingAsync_;
        if (op->worker_.joinable()) op->worker_.join();
        pendingScene_ = nullptr; // the background load wins over an older direct request
        buildScene(*op->def_, op->data_);
        op->data_.reset();
        op->progress_ = 1.0f;
        op->done_ = true;
        pendingAsync_.reset();
        return;
    }
    if (pendingScene_) {
        const SceneDefinition* d = pendingScene_;
        pendingScene_ = nullptr;
        loadSceneNow(*d);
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
GameObject& instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent) {
    GameObject& g = Engine::current().instantiate(original, parent);
    g.transform().setPosition(position);
    g.transform().setRotation(rotation);
    return g;
}
void destroy(GameObject& object) { Engine::current().destroy(object); }
void destroy(Component& component) { Engine::current().destroy(component); }
void dontDestroyOnLoad(GameObject& object) { Engine::current().dontDestroyOnLoad(object); }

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
            if (!t) return;
            target = &t->gameObject();
        }
        if (!includeInactive && !target->activeInHierarchy()) return;
        found = target;
    };
    Engine::current().forEachObject([&](GameObject& go) {
        if (!go.transform().parent()) tryObject(go);
    });
    if (!found) Engine::current().forEachObject(tryObject);
    return found;
}

// ---------------------------------------------------------------------------------------
// Time

float Time::deltaTime() {
    auto& t = Engine::current().time();
    return float(t.inFixedStep ? t.fixedDeltaTime : t.deltaTime);
}
float Time::unscaledDeltaTime() { return float(Engine::current().time().unscaledDeltaTime); }
double Time::time() {
    auto& t = Engine::current().time();
    return t.inFixedStep ? t.fixedTime : t.time;
}
double Time::unscaledTime() { return Engine::current().time().unscaledTime; }
float Time::fixedDeltaTime() { return float(Engine::current().time().fixedDeltaTime); }
void Time::setFixedDeltaTime(float dt) { Engine::current().time().fixedDeltaTime = std::max(1e-4f, dt); }
float Time::timeScale() { return float(Engine::current().time().timeScale); }
void Time::setTimeScale(float s) { Engine::current().time().timeScale = std::max(0.0f, s); }
std::uint64_t Time::frameCount() { return Engine::current().time().frameCount; }

// ---------------------------------------------------------------------------------------
// Build list

namespace {
std::vector<SceneDefinition>& buildList() {
    static std::vector<SceneDefinition> list;
    return list;
}
} // namespace

void SceneRegistry::add(SceneDefinition def) {
    auto& l = buildList();
    for (auto& d : l)
        if (d.index == def.index || d.name == def.name) {
            d = std::move(def);
            return;
        }
    l.push_back(std::move(def));
    std::sort(l.begin(), l.end(), [](const auto& a, const auto& b) { return a.index < b.index; });
}
const SceneDefinition* SceneRegistry::byIndex(int index) {
    for (auto& d : buildList())
        if (d.index == index) return &d;
    return nullptr;
}
const SceneDefinition* SceneRegistry::byName(const std::string& name) {
    for (auto& d : buildList())
        if (d.name == name) return &d;
    return nullptr;
}
const std::vector<SceneDefinition>& SceneRegistry::all() { return buildList(); }
void SceneRegistry::clear() { buildList().clear(); }

} // namespace engine
