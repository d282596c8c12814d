// What the engine remembers about the structure (activeInHierarchy, the per-type component
// lists behind findObjectsOfType) must match a fresh walk after every kind of change.
#include "support/engine_fixture.h"

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

// An empty component used only by these tests, so a list of this type holds nothing but what a
// test attached itself.
struct Marker : Cloneable<Marker> {};

// The answer of a walk that remembers nothing.
std::vector<Marker*> walk() {
    std::vector<Marker*> out;
    Engine::current().forEachObject([&](GameObject& go) {
        // destroy() only marks an object, and the cases compare before the frame that flushes it,
        // so the walk has to drop marked objects at once.
        if (go.markedForDestroy()) return;
        // A template, or an object outside any scene, counts as inactive whatever its own flag
        // says; the parent loop is then not entered at all.
        bool active = go.scene() && !go.isTemplate();
        // Starts at the object itself and climbs to its root, stopping at the first one switched
        // off.
        for (Transform* t = &go.transform(); active && t; t = t->parent())
            active = t->gameObject().activeSelf();
        if (!active) return;
        for (auto* m : go.getComponents<Marker>())
            out.push_back(m);
    });
    return out;
}

class StructureCache : public test::EngineFixture {};

// The cases build on each other: each changes the scene left by the one before, and the lists are
// queried after each step, so anything remembered from the previous step would show up as a
// mismatch. Reordering them changes what they test.
TEST_F(StructureCache, ListsFollowEveryChange) {
    GameObject& a = createObject("a");
    a.addComponent<Marker>();
    GameObject& b = createObject("b", &a.transform());
    b.addComponent<Marker>();
    GameObject& c = createObject("c");
    // Filled in by one case and destroyed by a later one. The lambdas capture it by reference, so
    // they read the value it has when they run.
    GameObject* made = nullptr;

    const struct {
        std::string change;
        std::function<void()> apply;
    } cases[] = {
        {"nothing changed", [] {}},
        {"parent deactivated", [&] { a.setActive(false); }},
        {"parent active again", [&] { a.setActive(true); }},
        {"child moved under an inactive parent",
         [&] {
             c.setActive(false);
             // b keeps its own active flag; only the new parent makes it inactive, so its marker
             // must leave the list.
             b.transform().setParent(&c.transform());
         }},
        {"component added to an active object",
         [&] {
             c.setActive(true);
             c.addComponent<Marker>();
         }},
        {"object created with a marker",
         [&] {
             made = &createObject("made");
             made->addComponent<Marker>();
         }},
        {"component destroyed", [&] { destroy(*c.getComponent<Marker>()); }},
        {"object destroyed", [&] { destroy(*made); }},
        {"destroys flushed at the end of a frame", [&] { frames(1); }},
        {"parent destroyed with its child",
         [&] {
             // b was moved under c earlier, so it goes too, and only a is left.
             destroy(c);
             frames(1);
         }},
    };
    for (const auto& k : cases) {
        k.apply();
        // Vectors compare element by element, so the order must match that of the walk as well as
        // the contents.
        EXPECT_EQ(findObjectsOfType<Marker>(), walk()) << k.change;
        const auto expected = walk();
        // With a switched off, neither a nor b is active and c has no marker yet, so the list is
        // empty and the single lookup must give null.
        EXPECT_EQ(findObjectOfType<Marker>(), expected.empty() ? nullptr : expected.front()) << k.change;
    }
    EXPECT_EQ(findObjectsOfType<Marker>().size(), 1u); // only a's marker is left
}

TEST_F(StructureCache, ActiveInHierarchyFollowsParentsAndFlags) {
    GameObject& root = createObject("root");
    GameObject& mid = createObject("mid", &root.transform());
    GameObject& leaf = createObject("leaf", &mid.transform());
    EXPECT_TRUE(leaf.activeInHierarchy());
    root.setActive(false);
    EXPECT_FALSE(leaf.activeInHierarchy());
    EXPECT_FALSE(mid.activeInHierarchy());
    // Leaving the inactive root makes leaf active again at once, while mid stays under it and
    // stays inactive.
    leaf.transform().setParent(nullptr);
    EXPECT_TRUE(leaf.activeInHierarchy());
    EXPECT_FALSE(mid.activeInHierarchy());
    root.setActive(true);
    EXPECT_TRUE(mid.activeInHierarchy());
    GameObject& tmpl = engine->createTemplate("template");
    EXPECT_FALSE(tmpl.activeInHierarchy());
    EXPECT_TRUE(instantiate(tmpl).activeInHierarchy());
}

// Unloading a scene of many objects keeps every object's hooks and frees them all.
TEST_F(StructureCache, UnloadingABigSceneDestroysEveryObject) {
    struct Counted : Cloneable<Counted> {
        int* destroyed = nullptr;
        // The pointer is followed without a check, so it has to be set right after the component
        // is added. The counter lives in the test and outlasts the components.
        void onDestroy() override { ++*destroyed; }
    };
    int destroyed = 0;
    loadScene([&](Scene& s) {
        for (int i = 0; i < 3000; ++i) {
            GameObject& go = s.createObject("o" + std::to_string(i));
            go.addComponent<Counted>().destroyed = &destroyed;
            if (i % 3) go.transform().setParent(&s.roots().back()->transform());
        }
    });
    frames(1);
    // Loading the next scene is what unloads the big one; the counts are read after one more
    // frame.
    loadScene([](Scene& s) { s.createObject("next"); });
    frames(1);
    EXPECT_EQ(destroyed, 3000);
    EXPECT_EQ(engine->activeScene().roots().size(), 1u);
    EXPECT_NE(find("next"), nullptr);
    EXPECT_EQ(find("o1"), nullptr);
}

} // namespace
