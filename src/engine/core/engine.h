#pragma once
// The engine: owns the scenes, runs the frame loop and the routines, keeps time. One engine
// is current at a time (the game's, or a test fixture's); the free functions below act on it.
#include "engine/core/frame_time.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Backend;

// Engine parts (physics, audio, rendering, scripts) hook into the frame here.
class Subsystem {
public:
    virtual ~Subsystem() = default;
    virtual void frameBegin() {} // after input was sampled
    virtual void heldFrame() {}  // instead of the frame hooks in a held frame (Engine::setPacer)
    virtual void physicsStep(double /*dt*/) {} // after every onFixedUpdate pass
    virtual void lateUpdate() {}               // after onLateUpdate
    // Draw what never touches the window (a shadow map): the last frame may still be on
    // its way out of it (Backend::beforeDrawing comes next).
    virtual void renderOffscreen() {}
    virtual void render() {}   // draw the frame
    virtual void frameEnd() {} // after destroys and scene changes
    virtual void sceneUnloading(Scene&) {}
    virtual void sceneUnloaded() {} // its objects are gone; the next scene is not built yet
    virtual void sceneLoaded(Scene&) {}
    virtual void shutdown() {}
};

// The order in which subsystems get each frame hook (frameBegin, physicsStep, lateUpdate,
// render, frameEnd, scene changes): one slot per subsystem, first to last. The platform's
// and game's subsystems have their slots here too, so the whole order reads in one place.
enum class SubsystemOrder : int {
    PhysicsTimingBegin, // starts the clock of each physics step (frame statistics)
    RideControls,       // a ride's controls are sampled afresh each frame
    Ads,                // the simulated ad networks: deliver due callbacks
    Ik,                 // limb and full-body IK after the animation update
    RemoteSettings,     // delivers remote settings that arrived
    SaveRetry,          // writes the save did not take are tried again
    RideStats,          // the report's ride figures
    Physics,            // the simulation step and its contact events
    Renderer,           // draws the scene and the overlays
    Ui,                 // the canvases' overlay pass; clicks and texts for scripts
    QualityProbe,       // measures frame cost for the automatic quality pick
    Audio,              // listener and voices follow the frame
    LayoutWatch,        // lists controls that a shown banner covers (after the frame's layout)
    PoseTrack,          // a ghost's re-simulated ride: the final poses of the frame (after IK)
    PhysicsTimingEnd,   // stops the clock of each physics step
};

// Subsystems register a factory once; every engine created later gets one of each. Each
// slot of SubsystemOrder takes one subsystem: a second one in a taken slot is refused.
struct SubsystemRegistration {
    using Factory = std::function<std::unique_ptr<Subsystem>(class Engine&)>;
    SubsystemRegistration(std::string name, SubsystemOrder order, Factory factory);
};

// Decides, for each display frame, which game frames run in it: replays play back at other
// speeds, pause and seek through one. A display frame in which no game frame is due is a held
// frame: input is read, subsystems begin the frame, components that update in held frames
// (Component::updatesInHeldFrames) update, and the scene is drawn, but game time, physics,
// routines and delayed calls stand still.
class FramePacer {
public:
    virtual ~FramePacer() = default;
    // Called once per display frame with its real seconds: how many game frames run in it.
    // Their times come from the frame time source (a ride played back), else the backend.
    virtual std::size_t framesDue(double realSeconds) = 0;
    // False while the due frames are only run (a fast-forward): none of them is drawn.
    virtual bool drawsFrames() const { return true; }
};

struct TimeState {
    double time = 0.0;         // scaled seconds since start
    double unscaledTime = 0.0; // real seconds since start
    double fixedTime = 0.0;    // scaled time of the last physics step
    double deltaTime = 0.0;    // scaled frame time
    double unscaledDeltaTime = 0.0;
    double fixedDeltaTime = 0.02;
    double maximumDeltaTime = 1.0 / 3.0;
    double timeScale = 1.0;
    std::uint64_t frameCount = 0;
    std::uint64_t physicsSteps = 0;
    bool inFixedStep = false;
    // This frame's times in whole ticks (engine/core/frame_time.h); the doubles above are
    // these divided out, so a recorded ride adds up the same clock again.
    std::int64_t deltaTicks = 0;
    std::int64_t unscaledDeltaTicks = 0;
    double scaledTickCarry = 0.0;     // the part of a scaled tick not yet given out
    std::int64_t windowTickCarry = 0; // real ticks a window frame has not given out yet
    // Display frames: every frame the backend shows, held ones included, and their real
    // seconds. Without a pacer they equal frameCount and unscaledTime.
    double displayTime = 0.0;
    std::uint64_t displayFrames = 0;
    bool held = false; // inside a held frame
};

class Engine {
public:
    explicit Engine(std::unique_ptr<Backend> backend = nullptr);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static bool exists();

    // Runs one frame with the backend's frame time (headless: a fixed step).
    void frame();
    // The pacer that decides which game frames run (null: one per display frame, the
    // backend's time). The engine does not own it; clear it before it goes away.
    void setPacer(FramePacer* pacer) { pacer_ = pacer; }
    FramePacer* pacer() const { return pacer_; }
    // Runs frames until quit is requested or a limit is reached (0 = no limit).
    void run(std::uint64_t maxFrames = 0, double maxRealSeconds = 0.0);
    void requestQuit(int exitCode = 0);
    bool quitRequested() const { return quitRequested_; }
    int exitCode() const { return exitCode_; }
    // Calls every onApplicationQuit, once.
    void applicationQuit();

    Backend& backend() { return *backend_; }
    TimeState& time() { return time_; }
    // The first subsystem that is a T: a kind of subsystem, or something subsystems offer
    // each other (OverlayPass, ScreenCoverSource, ...); null when there is none.
    template <class T> T* subsystem() {
        for (auto& s : subsystems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }
    // Every subsystem that is a T, in their order.
    template <class T> std::vector<T*> subsystems() {
        std::vector<T*> out;
        for (auto& s : subsystems_)
            if (auto* t = dynamic_cast<T*>(s.get())) out.push_back(t);
        return out;
    }
    void addSubsystem(std::unique_ptr<Subsystem> s);
    // Frames take their times from `source` while it has some (a ride played back), else
    // from the backend. Null goes back to the backend; the caller keeps the source alive.
    void setFrameTimeSource(FrameTimeSource* source) { frameTimeSource_ = source; }

    // Scenes.
    Scene& activeScene() { return *active_; }
    Scene& persistentScene() { return *persistent_; }
    Scene& templates() { return *templates_; }
    bool loadScene(int index);
    bool loadScene(const std::string& name);
    std::shared_ptr<AsyncOperation> loadSceneAsync(int index);
    std::shared_ptr<AsyncOperation> loadSceneAsync(const std::string& name);
    // Loads a scene from a builder that is not in the build list (tests, tools).
    void loadSceneNow(const SceneDefinition& def);
    int onSceneLoaded(std::function<void(Scene&)> callback);
    void removeSceneLoaded(int token);

    // Objects.
    GameObject& createObject(const std::string& name, Transform* parent = nullptr);
    GameObject& createTemplate(const std::string& name);
    GameObject& instantiate(const GameObject& original, Transform* parent = nullptr);
    void destroy(GameObject& object);
    void destroy(Component& component);
    void dontDestroyOnLoad(GameObject& object);
    // Loaded scenes: the active one and the objects kept across scenes.
    template <class F> void forEachObject(F&& f) {
        for (Scene* s : {active_.get(), persistent_.get()})
            for (std::size_t i = 0; i < s->objects_.size(); ++i)
                if (GameObject* go = s->objects_[i].get()) f(*go);
    }

    // Components of type T (enabled or not) on the active objects of the loaded scenes, in
    // the order a walk over the scenes meets them. Worked out again only after the structure
    // changed (GameObject::structureChanged), so a subsystem that visits one kind of
    // component every frame does not walk the whole scene. A copy: visiting may change it.
    template <class T> std::vector<T*> activeComponents() {
        struct Cache {
            const Engine* engine = nullptr;
            std::uint64_t epoch = 0;
            std::vector<T*> list;
        };
        static Cache cache;
        if (cache.engine != this || cache.epoch != GameObject::structureEpoch()) {
            cache.list.clear();
            forEachObject([&](GameObject& go) {
                if (go.markedForDestroy() || !go.activeInHierarchy()) return;
                go.getComponents<T>(cache.list);
            });
            cache.engine = this;
            cache.epoch = GameObject::structureEpoch();
        }
        return cache.list;
    }

    // Routines (used by Component).
    RoutineHandle startRoutine(Component& owner, Routine routine);
    void stopRoutine(const std::shared_ptr<RoutineState>& state);
    void stopRoutinesOf(const Component& owner);
    void addDelayedCall(Component& owner, std::string name, std::function<void()> fn, double delay);
    void cancelDelayedCalls(const Component& owner);
    bool hasDelayedCalls(const Component& owner) const;

    // Activation of components (used by GameObject).
    void componentAttached(Component& c);
    void objectActivated(GameObject& go);
    void objectDeactivated(GameObject& go);
    void componentEnabledChanged(Component& c);

    // Defers onCreate/onEnable while a tree is being built, so components see a complete tree.
    class ActivationBatch {
    public:
        explicit ActivationBatch(Engine& e);
        ~ActivationBatch();

    private:
        Engine& e_;
    };

    std::size_t liveComponentCount() const { return live_.size(); }
    std::size_t routineCount() const { return routines_.size(); }

private:
    struct DelayedCall {
        Component* owner;
        std::string name;
        std::function<void()> fn;
        double due;
        std::uint64_t frame;
    };

    void gameFrame(double real, bool draw);
    void heldFrame();
    void heldPass();
    void drawFrame(); // offscreen passes, the last frame out of the window, the frame, present
    void startPass();
    void fixedPass();
    void updatePass();
    void latePass();
    void resumeRoutines(WaitKind phase);
    void resume(const std::shared_ptr<RoutineState>& s);
    void finishRoutine(const std::shared_ptr<RoutineState>& s);
    void runDelayedCalls();
    void flushDestroys();
    void processPendingScene();
    void syncBackgroundLoad();
    void activateComponent(Component& c);
    void deactivateSubtree(GameObject& go);
    void activateSubtree(GameObject& go);
    void markDestroy(GameObject& go);
    void cancelOwned(Component& c);
    void destroyNow(GameObject& go);
    void forgetLive(Component& c); // takes c out of live_ without a search
    void unloadActive();
    void buildScene(const SceneDefinition& def, const ScenePrepared& data);
    void compactLive();
    const SceneDefinition* resolve(int index);
    const SceneDefinition* resolve(const std::string& name);

    std::unique_ptr<Backend> backend_;
    FramePacer* pacer_ = nullptr;
    std::vector<std::unique_ptr<Subsystem>> subsystems_;
    TimeState time_;
    FrameTimeSource* frameTimeSource_ = nullptr;
    std::unique_ptr<Scene> active_, persistent_, templates_;
    std::vector<Component*> live_;
    bool liveDirty_ = false;
    std::vector<std::shared_ptr<RoutineState>> routines_;
    std::vector<DelayedCall> delayed_;
    std::vector<std::weak_ptr<GameObject>> pendingDestroy_;
    std::vector<std::weak_ptr<Component>> pendingComponentDestroy_;
    std::vector<std::weak_ptr<Component>> pendingActivation_;
    int batchDepth_ = 0;
    const SceneDefinition* pendingScene_ = nullptr;
    std::shared_ptr<AsyncOperation> pendingAsync_;
    std::vector<std::pair<int, std::function<void(Scene&)>>> sceneLoaded_;
    int nextToken_ = 1;
    bool quitRequested_ = false;
    bool quitDone_ = false;
    int exitCode_ = 0;
    Engine* previous_ = nullptr;
};

// Free functions on the current engine, the way game code reads best.
GameObject& createObject(const std::string& name, Transform* parent = nullptr);
GameObject& instantiate(const GameObject& original, Transform* parent = nullptr);
GameObject& instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);
void destroy(GameObject& object);
void destroy(Component& component);
void dontDestroyOnLoad(GameObject& object);
// Lookups among active objects of the loaded scenes.
GameObject* find(const std::string& name);
GameObject* findWithTag(const std::string& tag);
std::vector<GameObject*> findGameObjectsWithTag(const std::string& tag);
// An object by path ("Canvas/MainPanel/Play"); the first name may match at any depth.
GameObject* findByPath(const std::string& path, bool includeInactive = true);
template <class T> T* findObjectOfType(bool includeInactive = false) {
    if (!includeInactive) {
        const auto list = Engine::current().activeComponents<T>();
        return list.empty() ? nullptr : list.front();
    }
    T* found = nullptr;
    Engine::current().forEachObject([&](GameObject& go) {
        if (found || go.markedForDestroy()) return;
        if (!includeInactive && !go.activeInHierarchy()) return;
        if (auto* c = go.getComponent<T>()) found = c;
    });
    return found;
}
template <class T> std::vector<T*> findObjectsOfType(bool includeInactive = false) {
    if (!includeInactive) return Engine::current().activeComponents<T>();
    std::vector<T*> out;
    Engine::current().forEachObject([&](GameObject& go) {
        if (go.markedForDestroy() || (!includeInactive && !go.activeInHierarchy())) return;
        for (auto* c : go.getComponents<T>())
            out.push_back(c);
    });
    return out;
}

// Time of the current engine. deltaTime reads the fixed step inside onFixedUpdate.
struct Time {
    static float deltaTime();
    static float unscaledDeltaTime();
    static double time();
    static double unscaledTime();
    static double realtimeSinceStartup() { return unscaledTime(); }
    static float fixedDeltaTime();
    static void setFixedDeltaTime(float dt);
    static float timeScale();
    static void setTimeScale(float scale);
    static std::uint64_t frameCount();
    // Real seconds and count of display frames, held ones included (scripts wait on these).
    static double displayTime();
    static std::uint64_t displayFrameCount();
};

// Scene changes of the current engine.
struct SceneManager {
    static bool loadScene(int index) { return Engine::current().loadScene(index); }
    static bool loadScene(const std::string& name) { return Engine::current().loadScene(name); }
    static std::shared_ptr<AsyncOperation> loadSceneAsync(int index) {
        return Engine::current().loadSceneAsync(index);
    }
    static std::shared_ptr<AsyncOperation> loadSceneAsync(const std::string& name) {
        return Engine::current().loadSceneAsync(name);
    }
    static Scene& activeScene() { return Engine::current().activeScene(); }
    static int activeIndex() { return Engine::current().activeScene().buildIndex(); }
    static const std::string& activeName() { return Engine::current().activeScene().name(); }
};

} // namespace engine
