// The help card's control names: they follow the bindings as they are now (a key remapped in
// Settings > Controls shows at once) and the device in use.
#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game/scenes/bound_controls_text.h"
#include "support/engine_fixture.h"

using namespace engine;

namespace {

// Bindings belong to Input as a whole and not to a scene, so they outlive each test. Setup loads
// the game's own bindings file, and teardown resets them so that a remapped key does not reach the
// next test.
class BoundControlsTextTest : public test::EngineFixture {
protected:
    void SetUp() override { ASSERT_TRUE(loadBindingsFile(FLIP_SOURCE_DIR "/content/input/bindings.json")); }
    void TearDown() override { Input::resetBindingsToDefault(); }
};

} // namespace

TEST_F(BoundControlsTextTest, NamesTheBoundInputsSlotBySlot) {
    // A slot takes the key at the same position from each action, joined by " / ", and slots are
    // joined by "  or  ". With throttle on J and W and brake on Down and S that reads "J / Down
    // or  W / S". A slot that only some actions fill shows "-" for the others. When no action has
    // a key, or the action is unknown, the result is an empty string.
    const struct Case {
        const char* name;
        std::vector<std::string> actions;
        const char* rebind; // action whose keys change first ("" none)
        std::vector<std::string> keys;
        bool controller;
        const char* want;
    } cases[] = {
        {"shipped keys", {"throttle", "brake"}, "", {}, false, "Up / Down  or  W / S"},
        {"a remapped first key", {"throttle", "brake"}, "throttle", {"J", "W"}, false, "J / Down  or  W / S"},
        {"an emptied slot", {"throttle", "brake"}, "brake", {"DownArrow"}, false, "Up / Down  or  W / -"},
        {"an action with no keys left", {"jump"}, "jump", {}, false, ""},
        {"a third key", {"jump"}, "jump", {"Space", "LeftShift", "K"}, false, "Space  or  Left Shift  or  K"},
        {"shipped controller, shared words said once",
         {"throttle", "brake"},
         "",
         {},
         true,
         "D-pad up / down  or  X / B  or  Left stick up / down"},
        {"controller of a button action", {"pause"}, "", {}, true, "Start"},
        {"an action that does not exist", {"wheelie"}, "", {}, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the rebind of the case before: the emptied-slot case expects Up again after
        // throttle was moved to J.
        Input::resetBindingsToDefault();
        // The action name decides whether to rebind, not the key list, because an empty list is
        // itself a case: it takes all keys away.
        if (*c.rebind) {
            ASSERT_TRUE(Input::setActionKeys(c.rebind, c.keys));
        }
        EXPECT_EQ(BoundControlsText::describe(c.actions, c.controller), c.want);
    }
}

TEST_F(BoundControlsTextTest, FollowsARebindAndTheDeviceInUseWhileShown) {
    Text* text = nullptr;
    loadScene([&](Scene&) {
        GameObject& go = createObject("Keys");
        text = &go.addComponent<Text>();
        auto& names = go.addComponent<BoundControlsText>();
        names.actions = {"pause"};
        // The text after the names brings its own leading space. It is dropped along with the
        // names when nothing is bound, and unbound stands in for the whole line.
        names.keyboardAfter = " or the pause button";
        names.controllerAfter = " or the pause button";
        names.unbound = "the pause button";
        names.touch = "the pause button";
    });
    // The caption is refreshed as frames run, so each change below needs one frame before it can
    // be read.
    frames(1);
    EXPECT_EQ(text->text, "P or the pause button");
    ASSERT_TRUE(Input::setActionKeys("pause", {"Tab"}));
    frames(1);
    EXPECT_EQ(text->text, "Tab or the pause button");
    Input::noteDeviceUsed(InputDevice::Controller);
    frames(1);
    EXPECT_EQ(text->text, "Start or the pause button");
    // Tab is still bound to pause here, so the fallback depends on the bindings of the device in
    // use and not on whether any device has one.
    ASSERT_TRUE(Input::setActionButtons("pause", {}));
    frames(1);
    EXPECT_EQ(text->text, "the pause button"); // nothing bound: no dangling "or"
    Input::noteDeviceUsed(InputDevice::Touch);
    frames(1);
    EXPECT_EQ(text->text, "the pause button");
}
