// One frame's hooks in the order docs/architecture.md gives them: an object built with its
// scene wakes, then a frame runs every phase once and ends with a destroy and a scene change.
#include "support/engine_fixture.h"

#include "engine/core/routine.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

std::vector<std::string> g_hooks;
bool g_recording = false;
constexpr const char* kNextScene = "HookOrderNext";

void hook(const char* name) {
    if (g_recording) g_hooks.emplace_back(name);
}

// The engine's side of the frame: physics steps, render, the scene change.
struct HookSubsystem : Subsystem {
    void physicsStep(double) override { hook("physics step"); }
    void render() override { hook("render"); }
    void sceneUnloading(Scene& s) override {
        if (s.name() == "Fixture") hook("scene change"); // not the empty scene the fixture replaces
    }
};

class Victim : public Cloneable<Victim> {
public:
    void onDestroy() override { hook("destroys"); }
};

class HookRecorder : public Cloneable<HookRecorder> {
public:
    Ref<GameObject> victim;
    void onCreate() override {
        hook("create");
        startRoutine(nextFrame());
        startRoutine(frameEnd());
    }
    void onEnable() override { hook("enable"); }
    void onStart() override { hook("start"); }
    void onFixedUpdate() override { hook("fixed update"); }
    void onUpdate() override {
        hook("update");
        if (victim) destroy(*victim);
        SceneManager::loadScene(kNextScene);
    }
    void onLateUpdate() override { hook("late update"); }
    Routine nextFrame() {
        co_await wait::frame();
        hook("routines");
    }
    Routine frameEnd() {
        co_await wait::endOfFrame();
        hook("end of frame");
    }
};

class FrameOrderTest : public test::EngineFixture {};

TEST_F(FrameOrderTest, OneFrameRunsItsHooksInTheDocumentedOrder) {
    SceneRegistry::add({987, kNextScene, {}, [](Scene&, const ScenePrepared&) {}});
    engine->addSubsystem(std::make_unique<HookSubsystem>());
    setFrameTime(engine->time().fixedDeltaTime); // exactly one physics step in the frame
    g_hooks.clear();
    g_recording = true;
    loadScene([](Scene& s) {
        GameObject& victim = s.createObject("victim");
        victim.addComponent<Victim>();
        s.createObject("recorder").addComponent<HookRecorder>().victim = &victim;
    });
    frames(1);
    g_recording = false;
    const std::vector<std::string> expected = {
        "create",   "enable",      "start",  "fixed update", "physics step", "update",
        "routines", "late update", "render", "end of frame", "destroys",     "scene change",
    };
    EXPECT_EQ(g_hooks, expected);
}

} // namespace
