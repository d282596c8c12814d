// Hook order of components: scene objects, copies made during a frame, objects activated
// later, and destroys at the end of the frame.
#include "support/engine_fixture.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Shared by all recorders, so one list shows the order between objects as well as within one. It
// outlives a single test, so entries left from an earlier step must be cleared before the step
// under check.
std::vector<std::string> g_events;

class Recorder : public Cloneable<Recorder> {
public:
    Recorder() = default;
    // On an active object addComponent runs onCreate before it returns, so the id has to arrive
    // with the constructor. Set afterwards, the first entries would read ".create" and ".enable"
    // with no name.
    explicit Recorder(std::string i) : id(std::move(i)) {}
    std::string id;
    void onCreate() override { g_events.push_back(id + ".create"); }
    void onEnable() override { g_events.push_back(id + ".enable"); }
    void onStart() override { g_events.push_back(id + ".start"); }
    void onUpdate() override { g_events.push_back(id + ".update"); }
    void onLateUpdate() override { g_events.push_back(id + ".late"); }
    void onDisable() override { g_events.push_back(id + ".disable"); }
    void onDestroy() override { g_events.push_back(id + ".destroy"); }
};

// Makes a copy of a template in its first update.
class Spawner : public Cloneable<Spawner> {
public:
    Ref<GameObject> prefab;
    bool done = false;
    void onUpdate() override {
        if (done) return;
        // Set before the copy is made, so later updates return early and one spawner makes one
        // copy.
        done = true;
        GameObject& copy = instantiate(*prefab);
        // Logged once instantiate has returned. The copy's create and enable entries standing
        // before this one show that they ran inside the call.
        g_events.push_back("spawned:" + copy.name);
    }
};

// Records its hooks, keeps a routine waiting on frames and may queue a call for later: a
// destroy must stop both without the call ever running.
class Busy : public Cloneable<Busy, Recorder> {
public:
    using Cloneable<Busy, Recorder>::Cloneable;
    // Read in onStart, which waits for the next frame, so it can still be set after addComponent
    // returns.
    bool queue = false;
    // Has no exit of its own: it lasts until the engine drops it, so each started Busy adds one to
    // routineCount while its owner lives.
    Routine wait() {
        for (;;)
            co_await wait::frame();
    }
    // Replaces Recorder::onStart without calling it, so a Busy leaves no ".start" entry. The
    // queued call captures this and must not outlive the component; its ".late" text is the one
    // onLateUpdate writes, so a single search finds either.
    void onStart() override {
        startRoutine(wait());
        if (queue)
            invokeFunction(
                "late", [this] { g_events.push_back(id + ".late"); }, 0.5);
    }
};

class LifecycleTest : public test::EngineFixture {
protected:
    // The list is global and would otherwise still hold what the previous test in this process
    // recorded.
    LifecycleTest() { g_events.clear(); }
    Recorder& recorder(GameObject& go, const std::string& id) { return go.addComponent<Recorder>(id); }
};

} // namespace

TEST_F(LifecycleTest, SceneObjectsWakeAfterTheWholeSceneIsBuilt) {
    // The builder adds both recorders before any hook runs. This differs from adding to an active
    // object outside a scene build, where the hooks run inside addComponent.
    loadScene([&](Scene& s) {
        recorder(s.createObject("a"), "a");
        // A marker in the middle of the build: were "a" woken as it was made, its create entry
        // would come before this one.
        g_events.push_back("built a");
        recorder(s.createObject("b"), "b");
    });
    EXPECT_EQ(g_events,
              (std::vector<std::string>{"built a", "a.create", "a.enable", "b.create", "b.enable"}));
    g_events.clear();
    frames(1);
    // The frame goes phase by phase, not object by object: both starts, then both updates, then
    // both late updates.
    EXPECT_EQ(g_events,
              (std::vector<std::string>{"a.start", "b.start", "a.update", "b.update", "a.late", "b.late"}));
}

TEST_F(LifecycleTest, ComponentAddedToActiveObjectWakesAtOnce) {
    GameObject& go = createObject("x");
    recorder(go, "x");
    EXPECT_EQ(g_events, (std::vector<std::string>{"x.create", "x.enable"}));
}

TEST_F(LifecycleTest, CopyMadeDuringAFrameWakesInsideInstantiateAndStartsNextFrame) {
    GameObject& tpl = engine->createTemplate("Coin");
    auto& r = tpl.addComponent<Recorder>();
    // Setting the id after addComponent works here because the object is a template, whose
    // components do not wake.
    r.id = "copy";
    GameObject& spawner = createObject("spawner");
    spawner.addComponent<Spawner>().prefab = &tpl;
    EXPECT_TRUE(g_events.empty()) << "templates never wake";
    frames(1);
    // The spawner has no recorder, so these entries are the copy's and the marker. No "copy.start"
    // is among them: an object made during the update phase waits for the next frame.
    EXPECT_EQ(g_events, (std::vector<std::string>{"copy.create", "copy.enable", "spawned:Coin(Clone)"}));
    g_events.clear();
    frames(1);
    EXPECT_EQ(g_events, (std::vector<std::string>{"copy.start", "copy.update", "copy.late"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesWhenActivated) {
    GameObject& go = createObject("late");
    // Switched off before the recorder is added, so the component's first wake is put off until
    // the object is activated.
    go.setActive(false);
    recorder(go, "late");
    frames(2);
    EXPECT_TRUE(g_events.empty());
    go.setActive(true);
    EXPECT_EQ(g_events, (std::vector<std::string>{"late.create", "late.enable"}));
    g_events.clear();
    frames(1);
    EXPECT_EQ(g_events.front(), "late.start");
    // A second off and on runs disable and enable again but not create. The list was cleared after
    // the first wake, so the count of "late.create" below must be zero.
    go.setActive(false);
    go.setActive(true);
    EXPECT_EQ(g_events.back(), "late.enable");
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "late.create"), 0) << "created only once";
}

TEST_F(LifecycleTest, ChildOfInactiveParentStaysAsleep) {
    GameObject& parent = createObject("p");
    parent.setActive(false);
    GameObject& child = createObject("c", &parent.transform());
    recorder(child, "c");
    EXPECT_TRUE(g_events.empty());
    // The child was never switched off itself; the inactive parent alone keeps it asleep.
    EXPECT_FALSE(child.activeInHierarchy());
    parent.setActive(true);
    EXPECT_EQ(g_events, (std::vector<std::string>{"c.create", "c.enable"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrameChildrenFirst) {
    GameObject& parent = createObject("p");
    recorder(parent, "p");
    GameObject& child = createObject("c", &parent.transform());
    recorder(child, "c");
    frames(1);
    // These turn false once their target is gone, so they can be tested after the destroy, when
    // the plain references parent and child must no longer be used.
    Ref<GameObject> ref(&parent);
    Ref<GameObject> childRef(&child);
    g_events.clear();
    // Only marks the tree. The hooks wait for the end of the next frame, and the child goes with
    // its parent without a call of its own.
    destroy(parent);
    EXPECT_TRUE(ref) << "still there until the frame ends";
    EXPECT_TRUE(g_events.empty());
    frames(1);
    // Marked objects get no more updates; their hooks run when the frame ends.
    EXPECT_EQ(g_events, (std::vector<std::string>{"c.disable", "c.destroy", "p.disable", "p.destroy"}));
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(find("p"), nullptr);
}

TEST_F(LifecycleTest, DisabledComponentSkipsUpdatesButKeepsObject) {
    GameObject& go = createObject("x");
    auto& r = recorder(go, "x");
    frames(1);
    g_events.clear();
    // onDisable runs inside this call. The frame after it adds neither update nor late entry, so
    // the disable stays the sole event.
    r.setEnabled(false);
    frames(1);
    EXPECT_EQ(g_events, (std::vector<std::string>{"x.disable"}));
}

namespace {
class Wheel : public Cloneable<Wheel> {};
// Holds one ref to an object, one to a component and one to a transform inside the tree, plus one
// to an object outside it, so that each kind of repointing is checked.
class Bike : public Cloneable<Bike> {
public:
    Ref<GameObject> frontWheel;
    Ref<Wheel> wheel;
    Ref<Transform> seat;
    Ref<GameObject> outside;
    float speed = 0;
};
} // namespace

TEST_F(LifecycleTest, InstantiateCopiesFieldsAndRepointsRefsInsideTheTree) {
    GameObject& world = createObject("world");
    GameObject& tpl = engine->createTemplate("Moto1");
    GameObject& wheelObj = engine->createObject("wheel");
    wheelObj.transform().setParent(&tpl.transform(), false);
    // createObject puts it in the active scene; parenting moves it into the template store.
    auto& w = wheelObj.addComponent<Wheel>();
    GameObject& seat = engine->createObject("seat");
    seat.transform().setParent(&tpl.transform(), false);
    auto& bike = tpl.addComponent<Bike>();
    bike.frontWheel = &wheelObj;
    bike.wheel = &w;
    bike.seat = &seat.transform();
    bike.outside = &world;
    bike.speed = 30;
    tpl.tag = "Player";

    GameObject& copy = instantiate(tpl);
    auto* cb = copy.getComponent<Bike>();
    ASSERT_NE(cb, nullptr);
    EXPECT_EQ(copy.name, "Moto1(Clone)");
    EXPECT_EQ(copy.tag, "Player");
    EXPECT_EQ(cb->speed, 30);
    ASSERT_TRUE(cb->frontWheel);
    // Looked up by name below the copy, so the ref has to lead to the copy's own wheel and not to
    // the template's wheel of the same name.
    EXPECT_EQ(cb->frontWheel.get(), &copy.transform().find("wheel")->gameObject());
    EXPECT_EQ(cb->wheel.get(), copy.transform().find("wheel")->gameObject().getComponent<Wheel>());
    EXPECT_EQ(cb->seat.get(), copy.transform().find("seat"));
    EXPECT_EQ(cb->outside.get(), &world) << "refs outside the tree stay as they were";
    EXPECT_EQ(bike.frontWheel.get(), &wheelObj) << "the template is untouched";
    EXPECT_TRUE(copy.activeInHierarchy());
    // The template lives in its own store, yet its copy belongs to the active scene.
    EXPECT_EQ(copy.scene(), &engine->activeScene());
}

TEST_F(LifecycleTest, SceneChangeKeepsPersistentObjectsAndTearsDownTheRest) {
    loadScene([&](Scene& s) {
        recorder(s.createObject("kept"), "kept");
        recorder(s.createObject("gone"), "gone");
    });
    // Must come before the second load, which tears down what is still owned by the first scene.
    dontDestroyOnLoad(*find("kept"));
    frames(1);
    g_events.clear();
    int loadedEvents = 0;
    // The callback holds loadedEvents by reference, so no scene may load on this engine after the
    // test body has returned.
    engine->onSceneLoaded([&](Scene& s) {
        ++loadedEvents;
        EXPECT_NE(find("fresh"), nullptr) << "the scene-loaded event runs after the new objects exist";
        EXPECT_EQ(s.name(), "Second");
    });
    loadScene([&](Scene& s) { recorder(s.createObject("fresh"), "fresh"); }, "Second");
    // The old scene is torn down before the new objects wake. "kept" adds no entry: it is neither
    // disabled nor enabled again by the change.
    EXPECT_EQ(g_events,
              (std::vector<std::string>{"gone.disable", "gone.destroy", "fresh.create", "fresh.enable"}));
    EXPECT_EQ(loadedEvents, 1);
    EXPECT_NE(find("kept"), nullptr);
    EXPECT_EQ(find("gone"), nullptr);
}

// A large scene's unload keeps the order of a small one: roots in creation order, within a
// tree children first in their order, and on each object every onDisable before every
// onDestroy. Routines stop and queued calls never run.
TEST_F(LifecycleTest, UnloadOfALargeHierarchyKeepsTheDestroyOrder) {
    // A plan of the tree, walked once to build the scene and once to work out the expected order,
    // so the two cannot drift apart.
    struct Node {
        std::string id;
        int components;
        std::vector<Node> children;
    };
    // Three roots, each 60 children wide, every child the top of a chain three deep; every
    // seventh object carries two components.
    std::vector<Node> roots;
    int made = 0;
    for (int r = 0; r < 3; ++r) {
        Node root{"r" + std::to_string(r), 1, {}};
        for (int c = 0; c < 60; ++c) {
            // Points into a vector's storage and stays valid because the whole chain is finished
            // before the next emplace_back on root.children can move it.
            Node* at = &root.children.emplace_back();
            for (int d = 0;; ++d) {
                ++made;
                at->id = root.id + "." + std::to_string(c) + "." + std::to_string(d);
                // The count runs on across the roots but leaves the roots out. The seventh object
                // is "r0.2.0", which gets components #0 and #1. Of 540 chain objects 77 carry two,
                // which with the three roots makes 620 components.
                at->components = made % 7 == 0 ? 2 : 1;
                if (d == 2) break;
                at = &at->children.emplace_back();
            }
        }
        roots.push_back(std::move(root));
    }
    int busy = 0;
    // A std::function because the lambda calls itself by name; it captures that variable by
    // reference.
    std::function<void(Scene&, Transform*, const Node&)> build = [&](Scene& s, Transform* parent,
                                                                     const Node& n) {
        GameObject& go = s.createObject(n.id, parent);
        for (int k = 0; k < n.components; ++k) {
            const std::string id = n.id + "#" + std::to_string(k);
            // Counts components, not objects: of the 620, every fourth is a Busy (155) and every
            // eighth also queues a call (77).
            if (++busy % 4 == 0)
                go.addComponent<Busy>(id).queue = busy % 8 == 0;
            else
                recorder(go, id);
        }
        for (const Node& ch : n.children)
            build(s, &go.transform(), ch);
    };
    loadScene([&](Scene& s) {
        for (const Node& r : roots)
            build(s, nullptr, r);
    });
    // Long enough for onStart to start the routines, yet far short of the 0.5 s after which a
    // queued call falls due. The 155 routines clear the check for more than 100.
    frames(2);
    ASSERT_GT(engine->routineCount(), 100u);
    std::vector<std::string> expected;
    std::function<void(const Node&)> order = [&](const Node& n) {
        for (const Node& ch : n.children)
            order(ch);
        // The hook loop is the outer one, so an object with two components gives #0.disable,
        // #1.disable, #0.destroy, #1.destroy. Its children have been listed before it.
        for (const char* hook : {".disable", ".destroy"})
            for (int k = 0; k < n.components; ++k)
                expected.push_back(n.id + "#" + std::to_string(k) + hook);
    };
    for (const Node& r : roots)
        order(r);
    g_events.clear();
    loadScene([](Scene&) {}, "Empty");
    EXPECT_EQ(g_events, expected);
    // One second at 1/60 s a frame, well past the 0.5 s delay, so a queued call that had survived
    // the unload would have shown itself.
    frames(60);
    EXPECT_EQ(engine->routineCount(), 0u);
    EXPECT_EQ(std::count_if(g_events.begin(), g_events.end(),
                            [](const std::string& e) { return e.ends_with(".late"); }),
              0);
}

TEST_F(LifecycleTest, LookupsFindActiveObjectsOnly) {
    GameObject& a = createObject("Panel");
    a.tag = "CurrencyIndicator";
    GameObject& b = createObject("Hidden");
    b.tag = "CurrencyIndicator";
    b.setActive(false);
    GameObject& child = createObject("Play", &a.transform());
    EXPECT_EQ(find("Panel"), &a);
    EXPECT_EQ(find("Hidden"), nullptr);
    // Both objects carry the tag, but the hidden one is not counted.
    EXPECT_EQ(findGameObjectsWithTag("CurrencyIndicator").size(), 1u);
    EXPECT_EQ(findByPath("Panel/Play"), &child);
    EXPECT_EQ(findByPath("Play"), &child) << "a unique name alone finds its object at any depth";
    EXPECT_EQ(findByPath("Hidden"), &b) << "paths find inactive objects";
    // The second argument set to false leaves inactive objects out of the path search.
    EXPECT_EQ(findByPath("Hidden", false), nullptr);
    EXPECT_EQ(a.transform().find("Play"), &child.transform());
    EXPECT_EQ(findObjectOfType<Recorder>(), nullptr);
}
