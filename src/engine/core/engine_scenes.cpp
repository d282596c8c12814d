/*
 * Keeps the objects of a scene and replaces the active scene with another from the build list.
 * loadScene and loadSceneAsync merely record a request; processPendingScene carries it out at the
 * end of a frame, when no component pass is running. A scene comes in two stages: prepare gathers
 * data, on a worker thread for an async load, and build creates the objects on the engine's
 * thread. buildScene unloads the old scene first, then tells subsystems and callbacks about the
 * new one. Objects taken out of a scene leave null slots until compact() closes them.
 */
#include "engine/core/engine.h"

#include "engine/backend/backend.h"
#include "engine/core/log.h"

#include <algorithm>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

// ---------------------------------------------------------------------------------------
// Scene objects

Scene::~Scene() = default;

GameObject& Scene::createObject(const std::string& name, Transform* parent) {
    auto go = std::make_shared<GameObject>(name, this);
    GameObject& ref = *go;
    add(std::move(go));
    // Drops the active states that GameObject::activeInHierarchy has cached.
    GameObject::structureChanged();
    if (parent) ref.transform().setParent(parent, false);
    return ref;
}

void Scene::add(std::shared_ptr<GameObject> go) {
    go->sceneSlot_ = objects_.size();
    objects_.push_back(std::move(go));
}

std::shared_ptr<GameObject> Scene::take(const GameObject& go) {
    std::size_t i = go.sceneSlot_;
    // The stored slot is tried first; if another object or nothing is there, a search through the
    // list decides. An object that isn't in this scene gives null.
    if (i >= objects_.size() || objects_[i].get() != &go) {
        auto it =
            std::find_if(objects_.begin(), objects_.end(), [&](const auto& p) { return p.get() == &go; });
        if (it == objects_.end()) return nullptr;
        i = static_cast<std::size_t>(it - objects_.begin());
    }
    holes_ = true;
    // The move leaves a null in place, so the slots of the other objects stay right until
    // compact().
    return std::move(objects_[i]);
}

void Scene::compact() {
    if (!holes_) return;
    objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
    for (std::size_t i = 0; i < objects_.size(); ++i)
        objects_[i]->sceneSlot_ = i;
    holes_ = false;
}

std::vector<GameObject*> Scene::roots() const {
    std::vector<GameObject*> r;
    for (const auto& o : objects_)
        if (o && !o->transform().parent()) r.push_back(o.get());
    return r;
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
    // A later request replaces an earlier one that is still waiting, while an unknown scene leaves
    // it in place.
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
    // Waits for the worker of the load being replaced, because destroying a std::thread that is
    // still joinable ends the program. The caller blocks for that long.
    if (pendingAsync_ && pendingAsync_->worker_.joinable()) pendingAsync_->worker_.join();
    pendingAsync_ = op;
    // The thread holds its own reference to op, so the operation outlives its worker even if the
    // caller lets go of it.
    op->worker_ = std::thread([op, d] {
        if (d->prepare)
            op->data_ = d->prepare([op](float f) {
                // Preparing fills the first nine tenths: a reported 0.5 becomes 0.45. The rest is
                // added once the scene is built.
                const float p = std::clamp(f, 0.0f, 1.0f) * 0.9f;
                // Progress only moves forward.
                float cur = op->workerProgress_.load();
                // A failed exchange loads the current value into cur, so the loop ends when p is
                // stored or a value at least as high is there.
                while (p > cur && !op->workerProgress_.compare_exchange_weak(cur, p)) {
                }
            });
        op->workerProgress_ = 0.9f;
        // Set last, so whoever reads true also finds data_ complete.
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
    // Subsystems hear of the unloading while the objects still exist, and again below once the
    // destroys are flushed.
    for (auto& s : subsystems_)
        s->sceneUnloading(*active_);
    for (GameObject* root : active_->roots()) {
        markDestroy(*root);
        // Held weakly, so the queue doesn't keep an object alive.
        pendingDestroy_.push_back(root->weak_from_this());
    }
    flushDestroys();
    active_->loaded_ = false;
    for (auto& s : subsystems_)
        s->sceneUnloaded();
}

void Engine::buildScene(const SceneDefinition& def, const ScenePrepared& data) {
    unloadActive();
    active_ = std::make_unique<Scene>(def.name, def.index, Scene::Kind::Regular);
    {
        // The inner block ends the batch before subsystems and callbacks get the scene.
        ActivationBatch batch(*this);
        if (def.build) def.build(*active_, data);
    }
    for (auto& s : subsystems_)
        s->sceneLoaded(*active_);
    // A copy, because a callback may add or remove callbacks, which would invalidate the
    // iteration.
    auto callbacks = sceneLoaded_;
    for (auto& [token, cb] : callbacks)
        cb(*active_);
#if defined(__GLIBC__)
    // What the load freed (parsed files, the old scene, the sound workers' scratch in their
    // own heaps) goes back to the system instead of lying idle under the next frames' driver work.
    malloc_trim(0);
#endif
    Log::info("Scene loaded: " + def.name);
}

void Engine::loadSceneNow(const SceneDefinition& def) {
    ScenePrepared data;
    // Prepares on the calling thread, so the frame stands still until the data is there; progress
    // is ignored.
    if (def.prepare) data = def.prepare([](float) {});
    buildScene(def, data);
}

// Copies the worker's state into the fields the game reads. pendingAsync_ must not be null.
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
    // Without allowSceneActivation a prepared load stays pending, and a direct request below can
    // still go ahead.
    if (pendingAsync_ && pendingAsync_->prepared_ && pendingAsync_->allowSceneActivation &&
        !pendingAsync_->done_) {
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
        // Cleared before loading, so a request made while the scene is being built is kept for the
        // next frame.
        pendingScene_ = nullptr;
        loadSceneNow(*d);
    }
}

// ---------------------------------------------------------------------------------------
// Build list

namespace {
std::vector<SceneDefinition>& buildList() {
    // Created on first use, so scenes can be added during static initialization, whatever the
    // order of the source files.
    static std::vector<SceneDefinition> list;
    return list;
}
} // namespace

bool SceneRegistry::add(SceneDefinition def) {
    auto& l = buildList();
    // Index and name must both be unique, as either one is used to look a scene up.
    for (const auto& d : l)
        if (d.index == def.index || d.name == def.name) {
            Log::error("Scene '" + def.name + "' (build index " + std::to_string(def.index) +
                       ") was not added: the build list already holds '" + d.name + "' at index " +
                       std::to_string(d.index));
            return false;
        }
    l.push_back(std::move(def));
    std::sort(l.begin(), l.end(), [](const auto& a, const auto& b) { return a.index < b.index; });
    return true;
}
// The pointer leads into the build list and holds until add() or clear() changes it.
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
const std::vector<SceneDefinition>& SceneRegistry::all() {
    return buildList();
}
void SceneRegistry::clear() {
    buildList().clear();
}

} // namespace engine
