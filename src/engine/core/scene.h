#pragma once
// Scenes, the build list and loading. A scene owns its objects; content registers a builder
// for every scene of the build list (index and name). Loading replaces the active scene's
// objects, except those kept across scenes; background loads prepare the scene's data on a
// worker thread and report real progress in [0, 0.9]. What the worker has reached becomes
// visible at the end of each frame; a headless engine waits for the worker there, so a
// headless load always finishes at the end of the frame that started it.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class GameObject;

class Scene {
public:
    enum class Kind { Regular, Persistent, Templates };
    Scene(std::string name, int buildIndex, Kind kind)
        : name_(std::move(name)), index_(buildIndex), kind_(kind) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return index_; }
    Kind kind() const { return kind_; }
    bool isLoaded() const { return loaded_; }

    GameObject& createObject(const std::string& name, class Transform* parent = nullptr);
    // Root objects in creation order.
    std::vector<GameObject*> roots() const;
    // Every object, with empty slots where objects were destroyed since the last compaction.
    const std::vector<std::shared_ptr<GameObject>>& objects() const { return objects_; }

private:
    friend class Engine;
    friend class GameObject;
    std::string name_;
    int index_;
    Kind kind_;
    bool loaded_ = true;
    // Destroyed objects leave an empty slot until compact(), so a destroy costs the same
    // however many objects the scene holds; walks over objects_ skip empty slots.
    std::vector<std::shared_ptr<GameObject>> objects_;
    bool holes_ = false;
    void add(std::shared_ptr<GameObject> go);
    // Takes `go` out (its slot is left empty); null when it is not here.
    std::shared_ptr<GameObject> take(const GameObject& go);
    void compact();
};

// What a scene builder may prepare off the main thread: any data, reported with progress.
using ScenePrepared = std::shared_ptr<void>;
using ProgressFn = std::function<void(float fraction)>;

struct SceneDefinition {
    int index = -1;
    std::string name;
    // Runs on a worker thread during a background load (and inline for a direct load):
    // parse files, build meshes, synthesise sound. May be empty.
    std::function<ScenePrepared(const ProgressFn&)> prepare;
    // Creates the scene's objects on the main thread.
    std::function<void(Scene&, const ScenePrepared&)> build;
};

class SceneRegistry {
public:
    static void add(SceneDefinition def);
    static const SceneDefinition* byIndex(int index);
    static const SceneDefinition* byName(const std::string& name);
    static const std::vector<SceneDefinition>& all();
    static void clear(); // tests only
};

// Registers a scene at static-initialisation time from content.
struct SceneRegistration {
    explicit SceneRegistration(SceneDefinition def) { SceneRegistry::add(std::move(def)); }
};

// A background load in progress. Read on the main thread: progress and done change only at
// the end of a frame, never in the middle of one.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;

private:
    friend class Engine;
    // Seen by the main thread; copied from the worker's state at the end of a frame.
    float progress_ = 0.0f;
    bool prepared_ = false;
    bool done_ = false;
    // Written by the worker.
    std::atomic<float> workerProgress_{0.0f};
    std::atomic<bool> workerPrepared_{false};
    const SceneDefinition* def_ = nullptr;
    ScenePrepared data_;
    std::thread worker_;
};

} // namespace engine
