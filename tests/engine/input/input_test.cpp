/*
 * Feeds keys, buttons, sticks, touches, the mouse and SDL events into the static Input state and
 * checks the axes, actions and touch list that come out. Between the two sit the action bindings,
 * which tests replace, load from JSON and reset. Presses and releases are reported until
 * beginFrame, so a test calls it to step to the next frame. The state is shared by the whole
 * process, which is why the fixture clears both the held inputs and the bindings around each test.
 */
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/internal/sdl_input.h"

#include <SDL2/SDL.h>
#include <functional>
#include <gtest/gtest.h>

using namespace engine;

namespace {

// reset() lets go of held inputs but leaves changed bindings in place, so both calls are needed to
// keep one test from affecting the next.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::reset();
        Input::resetBindingsToDefault();
        // A touch screen stops the mouse from acting as a finger, and a test may leave this flag
        // on.
        Input::setTouchScreenPresent(false);
    }
    void TearDown() override {
        Input::reset();
        Input::resetBindingsToDefault();
    }
};

struct AxisCase {
    // Keys held together for the case, by the names the bindings use.
    std::vector<std::string> held;
    const char* axis;
    float expected;
};

TEST_F(InputTest, AxesFromKeysAreRaw) {
    // Each side of an axis counts once at full strength, then the sides are added: left and right
    // together give -1 + 1 = 0.
    const AxisCase cases[] = {
        {{}, "Horizontal", 0},
        {{"RightArrow"}, "Horizontal", 1},
        {{"LeftArrow"}, "Horizontal", -1},
        {{"A"}, "Horizontal", -1},
        {{"D"}, "Horizontal", 1},
        {{"LeftArrow", "RightArrow"}, "Horizontal", 0},
        {{"LeftArrow", "A"}, "Horizontal", -1}, // two bindings of one side do not add up past -1
        {{"UpArrow"}, "Vertical", 1},
        {{"S"}, "Vertical", -1},
        {{"Space"}, "Fire1", 1},
        {{"Space"}, "Horizontal", 0},
    };
    for (const auto& c : cases) {
        // Lets go of the keys of the previous case, which would otherwise still drive the axis.
        Input::reset();
        for (const auto& k : c.held)
            Input::setKey(k, true);
        // No smoothing: the full value on the first frame and every frame after.
        for (int frame = 0; frame < 3; ++frame) {
            EXPECT_EQ(Input::getAxisRaw(c.axis), c.expected) << c.axis << " frame " << frame;
            EXPECT_EQ(Input::getAxis(c.axis), c.expected);
            Input::beginFrame();
        }
    }
}

TEST_F(InputTest, KeyIsDownAndUpForExactlyOneFrame) {
    Input::beginFrame();
    Input::setKey("R", true);
    EXPECT_TRUE(Input::getKeyDown("R"));
    EXPECT_TRUE(Input::getKey("R"));
    Input::setKey("R", true); // a repeat is no new press
    Input::beginFrame();
    EXPECT_FALSE(Input::getKeyDown("R"));
    EXPECT_TRUE(Input::getKey("R"));
    Input::setKey("R", false);
    // The release is visible in the frame it happens, while the key already reads as not held.
    EXPECT_TRUE(Input::getKeyUp("R"));
    EXPECT_FALSE(Input::getKey("R"));
    Input::beginFrame();
    EXPECT_FALSE(Input::getKeyUp("R"));

    // Controller buttons follow the same one-frame rule as keys.
    Input::setJoystickButton(2, true);
    EXPECT_TRUE(Input::getJoystickButtonDown(2));
    Input::beginFrame();
    EXPECT_FALSE(Input::getJoystickButtonDown(2));
    EXPECT_TRUE(Input::getJoystickButton(2));
}

TEST_F(InputTest, TouchesKeepFingerIdsAndPhases) {
    // Each touch is given as its finger id, position, movement and phase.
    Input::setTouches({{0, {10, 10}, {0, 0}, TouchPhase::Began}, {1, {50, 50}, {0, 0}, TouchPhase::Began}});
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::touches()[1].fingerId, 1);
    Input::beginFrame();
    // A finger with no new report turns from Began to Stationary when the next frame starts.
    EXPECT_EQ(Input::touches()[0].phase, TouchPhase::Stationary);
    auto list = Input::touches();
    list[0].phase = TouchPhase::Ended;
    Input::setTouches(list);
    // The new frame drops the ended finger. The other one moves to index 0 but keeps id 1, so
    // fingers must be followed by id and not by index.
    Input::beginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::touches()[0].fingerId, 1);
}

TEST_F(InputTest, MouseIsFingerZeroOnlyWithoutATouchScreen) {
    Input::setMousePosition({100, 200});
    Input::setMouseButton(0, true);
    // Pressing the left button is enough to make a touch; no touch was set here.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::touches()[0].fingerId, 0);
    EXPECT_EQ(Input::touches()[0].phase, TouchPhase::Began);
    Input::beginFrame();
    Input::setMousePosition({110, 190});
    EXPECT_EQ(Input::touches()[0].phase, TouchPhase::Moved);
    // Movement is the difference to the position in the last frame: (110, 190) minus (100, 200).
    EXPECT_EQ(Input::touches()[0].deltaPosition, glm::vec2(10, -10));
    Input::setMouseButton(0, false);
    // The lifted finger stays listed as Ended for the rest of this frame, so readers can notice
    // the release; the next beginFrame removes it.
    EXPECT_EQ(Input::touches()[0].phase, TouchPhase::Ended);
    Input::beginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
    Input::setMouseButton(1, true); // other buttons are no finger
    EXPECT_EQ(Input::touchCount(), 0);

    // Once a touch screen is present only real fingers count, even with the left button pressed.
    Input::setTouchScreenPresent(true);
    Input::setMouseButton(0, true);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::mouseActsAsTouch());
}

// Controller inputs drive the axes through the actions: buttons fully, stick halves past the
// dead zone rescaled from 0, the strongest input of each end winning.
TEST_F(InputTest, ControllerButtonsAndSticksDriveTheAxesOfTheirActions) {
    const struct {
        // Button numbers follow SDL's controller button order.
        std::vector<int> buttons;
        // Stick axes by SDL's names with their raw value from -1 to 1.
        std::vector<std::pair<const char*, float>> sticks;
        const char* axis;
        float expected;
    } cases[] = {
        {{11}, {}, "Vertical", 1.0f},                   // d-pad up: throttle
        {{2}, {}, "Vertical", 1.0f},                    // X: throttle
        {{1}, {}, "Vertical", -1.0f},                   // B: brake
        {{0}, {}, "Fire1", 1.0f},                       // A: jump
        {{}, {{"lefty", -1.0f}}, "Vertical", 1.0f},     // stick up (SDL's y points down)
        {{}, {{"lefty", -0.6f}}, "Vertical", 0.5f},     // rescaled past the dead zone of 0.2
        {{}, {{"lefty", -0.15f}}, "Vertical", 0.0f},    // inside the dead zone
        {{}, {{"leftx", 0.6f}}, "Horizontal", 0.5f},    // lean forward
        {{13}, {{"leftx", 0.6f}}, "Horizontal", -0.5f}, // both ends: they cancel out
        {{}, {{"righty", -1.0f}}, "Vertical", 0.0f},    // a stick no action uses
        {{11}, {{"lefty", -0.3f}}, "Vertical", 1.0f},   // the button is the stronger input
    };
    for (const auto& c : cases) {
        Input::reset();
        for (int b : c.buttons)
            Input::setJoystickButton(b, true);
        for (const auto& [stick, v] : c.sticks)
            Input::setStick(stick, v);
        // A stick value past the dead zone is rescaled as (0.6 - 0.2) / (1 - 0.2) = 0.5, which
        // floats do not hit exactly, hence the tolerance. With button 13 held the ends give 0.5 -
        // 1 = -0.5. In the last row the stick alone would give 0.125, and the button's 1 replaces
        // it instead of adding to it.
        EXPECT_NEAR(Input::getAxisRaw(c.axis), c.expected, 1e-5) << c.axis << " case " << (&c - cases);
    }
}

TEST_F(InputTest, ButtonActionsGoDownOnceForKeysButtonsAndSticks) {
    const struct {
        const char* action;
        // Presses with true and releases with false, so that one loop can check keys and buttons
        // alike.
        std::function<void(bool)> hold;
    } cases[] = {
        {"restart", [](bool on) { Input::setKey("R", on); }},
        {"restart", [](bool on) { Input::setJoystickButton(3, on); }}, // Y
        {"pause", [](bool on) { Input::setKey("P", on); }},
        {"checkpoint", [](bool on) { Input::setJoystickButton(9, on); }}, // left shoulder
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        // Clears the input of the previous case, since two cases can share an action.
        Input::reset();
        Input::beginFrame();
        c.hold(true);
        EXPECT_TRUE(Input::getActionDown(c.action));
        EXPECT_TRUE(Input::getAction(c.action));
        Input::beginFrame();
        // The input is still held here; only the moment of the press has passed.
        EXPECT_FALSE(Input::getActionDown(c.action));
        EXPECT_TRUE(Input::getAction(c.action));
        c.hold(false);
        EXPECT_FALSE(Input::getAction(c.action));
    }
    // A stick half bound to a button action goes down when it crosses half way.
    ASSERT_TRUE(Input::setActionButtons("restart", {"righty+"}));
    Input::beginFrame();
    // 0.4 is past the dead zone but short of half way: an axis would move, a button action does
    // not.
    Input::setStick("righty", 0.4f);
    EXPECT_FALSE(Input::getActionDown("restart"));
    Input::beginFrame();
    Input::setStick("righty", 0.9f);
    EXPECT_TRUE(Input::getActionDown("restart"));
    Input::beginFrame();
    // The stick still stands at 0.9, so it is held and makes no second press.
    EXPECT_FALSE(Input::getActionDown("restart"));
    // An unknown name simply reads as not pressed.
    EXPECT_FALSE(Input::getActionDown("no such action"));

    // What the controls screen binds: buttons that went down and stick halves that crossed.
    Input::reset();
    Input::beginFrame();
    Input::setJoystickButton(10, true);
    Input::setStick("leftx", -0.8f);
    Input::setStick("righty", 0.3f);
    // Buttons come first by name, then stick halves with the direction as a sign. The push of 0.3
    // is short of half way and is left out.
    EXPECT_EQ(Input::controlsDown(), (std::vector<std::string>{"rightshoulder", "leftx-"}));
    Input::beginFrame();
    // Both inputs are still held, but nothing went down in this frame.
    EXPECT_TRUE(Input::controlsDown().empty());
}

TEST_F(InputTest, ARebindMovesTheActionToTheNewInputsAndResetBringsTheDefaultsBack) {
    // Replaces the whole key list of the action; nothing is added to the old one.
    ASSERT_TRUE(Input::setActionKeys("throttle", {"J"}));
    ASSERT_TRUE(Input::setActionButtons("throttle", {"rightshoulder"}));
    Input::setKey("UpArrow", true);
    Input::setJoystickButton(2, true);
    EXPECT_EQ(Input::getAxisRaw("Vertical"), 0.0f); // the old key and X no longer throttle
    Input::setKey("J", true);
    EXPECT_EQ(Input::getAxisRaw("Vertical"), 1.0f);
    // Lets go of J but keeps the new bindings, so the next value can only come from button 10.
    Input::reset();
    Input::setJoystickButton(10, true);
    EXPECT_EQ(Input::getAxisRaw("Vertical"), 1.0f);
    // An action that does not exist is refused and not created.
    EXPECT_FALSE(Input::setActionKeys("wheelie", {"K"}));
    Input::resetBindingsToDefault();
    Input::reset();
    Input::setKey("UpArrow", true);
    EXPECT_EQ(Input::getAxisRaw("Vertical"), 1.0f);
}

TEST_F(InputTest, TheShippedTableDefinesTheActionsAndTheUserTableChangesThem) {
    // The macro and the path are joined into one string when compiled, so the test reads the table
    // in the source tree from any working folder.
    ASSERT_TRUE(loadBindingsFile(FLIP_SOURCE_DIR "/content/input/bindings.json"));
    std::vector<std::string> names;
    for (const auto& a : Input::actions())
        names.push_back(a.name);
    EXPECT_EQ(names, (std::vector<std::string>{"throttle", "brake", "leanBack", "leanForward", "jump",
                                               "restart", "checkpoint", "pause"}));
    EXPECT_EQ(Input::action("leanBack")->label, "Lean back");
    // Nothing has been changed yet, so the difference from the shipped table is empty.
    EXPECT_EQ(Input::userBindings(), R"({"actions":{}})");

    std::string error;
    // The user table names only the keys of one action. That list is replaced, while the action's
    // buttons and all other actions stay as shipped.
    ASSERT_TRUE(Input::loadBindings(R"({"actions": {"jump": {"keys": ["J"]}}})", "user", error)) << error;
    Input::setKey("Space", true);
    EXPECT_EQ(Input::getAxisRaw("Fire1"), 0.0f);
    Input::setKey("J", true);
    EXPECT_EQ(Input::getAxisRaw("Fire1"), 1.0f);
    Input::setKey("D", true);
    EXPECT_EQ(Input::getAxisRaw("Horizontal"), 1.0f); // actions it does not name keep theirs
    EXPECT_EQ(Input::action("jump")->buttons, (std::vector<std::string>{"a"}));
    // Only what differs from the shipped table is kept for the settings file, and it loads back.
    const std::string kept = Input::userBindings();
    // The buttons of jump are missing here because they still match the shipped table.
    EXPECT_EQ(kept, R"({"actions":{"jump":{"keys":["J"]}}})");
    // Goes back to the defaults first, so that J below must come from loading the kept text and
    // not from the earlier change.
    Input::resetBindingsToDefault();
    ASSERT_TRUE(Input::loadBindings(kept, "settings.json", error)) << error;
    EXPECT_EQ(Input::action("jump")->keys, (std::vector<std::string>{"J"}));
}

TEST_F(InputTest, MalformedBindingsAreRefusedWithAReasonAndChangeNothing) {
    // Each text is paired with a part of the message it must produce.
    const std::pair<const char*, const char*> cases[] = {
        {"not json", "not a JSON object"},
        {R"({"actions": 3})", "\"actions\" must be a list or an object"},
        {R"({"actions": {"wheelie": {"keys": ["K"]}}})", "there is no action \"wheelie\""},
        {R"({"actions": {"jump": {"keys": "K"}}})", "action \"jump\": \"keys\" must be a list"},
        {R"({"actions": {"jump": {"keys": [""]}}})", "must hold names in quotes"},
        {R"({"actions": {"jump": {"buttons": ["turbo"]}}})", "'turbo' is no controller button or stick half"},
        {R"({"actions": {"brake": {"keys": ["K"]}, "jump": {"buttons": ["leftz+"]}}})", "'leftz+'"},
        {R"({"actions": [{"label": "Jump"}]})", "each action needs a \"name\""},
        {R"({"actions": [{"name": "jump"}, {"name": "jump"}]})", "is listed twice"},
        {R"({"actions": [{"name": "jump", "sign": 2}]})", "\"sign\" must be 1 or -1"},
        {R"({"deadZone": 2})", "deadZone"},
    };
    for (const auto& [text, reason] : cases) {
        std::string error;
        EXPECT_FALSE(Input::loadBindings(text, "settings.json", error)) << text;
        EXPECT_NE(error.find(reason), std::string::npos) << error;
        // Finding the text at position 0 means the message starts with the source name that was
        // passed in.
        EXPECT_EQ(error.rfind("settings.json: ", 0), 0u) << error;
    }
    // One refused table holds a valid change to brake ahead of a bad button for jump. S still
    // braking shows that nothing is applied until the whole table has been checked.
    Input::setKey("S", true);
    EXPECT_EQ(Input::getAxisRaw("Vertical"), -1.0f); // brake kept its keys
    Input::setKey("Space", true);
    EXPECT_EQ(Input::getAxisRaw("Fire1"), 1.0f);
    EXPECT_EQ(Input::action("jump")->buttons, (std::vector<std::string>{"a"}));
    Log::clear();
    EXPECT_FALSE(loadBindingsFile("/nonexistent/bindings.json"));
}

TEST_F(InputTest, SdlEventsFeedKeysAndFingers) {
    // Zeroed so that the fields not set here, such as the repeat flag, have a defined value.
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_a;
    handleInputEvent(e);
    EXPECT_EQ(Input::getAxisRaw("Horizontal"), -1.0f);
    e.key.repeat = 1; // repeats are ignored
    e.type = SDL_KEYUP;
    e.key.repeat = 0;
    handleInputEvent(e);
    EXPECT_EQ(Input::getAxisRaw("Horizontal"), 0.0f);
    EXPECT_EQ(inputKeyName(SDLK_F11), "F11");
    EXPECT_EQ(inputKeyName(SDLK_ESCAPE), "Escape");

    // Fingers get small ids in the order they land, and a lifted id is reused.
    auto finger = [](Uint32 type, SDL_FingerID id) {
        // Builds a finger event at the middle of the window; SDL gives finger positions as
        // fractions from 0 to 1.
        SDL_Event f{};
        f.type = type;
        f.tfinger.fingerId = id;
        f.tfinger.x = 0.5f;
        f.tfinger.y = 0.5f;
        handleInputEvent(f);
    };
    finger(SDL_FINGERDOWN, 9001);
    finger(SDL_FINGERDOWN, 77);
    ASSERT_EQ(Input::touchCount(), 2);
    // SDL's own ids can be any number, so 9001 and 77 are mapped to 0 and 1.
    EXPECT_EQ(Input::touches()[0].fingerId, 0);
    EXPECT_EQ(Input::touches()[1].fingerId, 1);
    // The fixture declared no touch screen; the finger events alone are enough to stop the mouse
    // acting as a finger.
    EXPECT_FALSE(Input::mouseActsAsTouch());
    finger(SDL_FINGERUP, 9001);
    // The lifted finger has to leave the list before its id is free again.
    Input::beginFrame();
    finger(SDL_FINGERDOWN, 5);
    ASSERT_EQ(Input::touchCount(), 2);
    // The new finger takes the free id 0 but is placed at the end of the list, so ids need not be
    // in order.
    EXPECT_EQ(Input::touches()[1].fingerId, 0);
    EXPECT_EQ(Input::touches()[1].phase, TouchPhase::Began);
}

// A controller plugged in while the game runs is listed by name and drives the actions; pulled
// out, it goes from the list and leaves nothing held.
TEST_F(InputTest, HotPluggedControllersAreListedByNameAndReleaseOnRemoval) {
    // A machine where SDL cannot start its controller support skips the test instead of failing
    // it.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) GTEST_SKIP() << SDL_GetError();
    initInputDevices();
    // SDL has to update its joysticks first, which queues the changes as events; then the queue is
    // emptied into the handler. No change to the pad reaches Input before this runs.
    auto pump = [] {
        SDL_JoystickUpdate();
        for (SDL_Event e; SDL_PollEvent(&e);)
            handleInputEvent(e);
    };
    pump();
    // Real controllers may be connected to the machine, so the counts are compared with this one.
    const std::size_t before = Input::controllerNames().size();
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    pump();
    ASSERT_EQ(Input::controllerNames().size(), before + 1);
    EXPECT_EQ(Input::controllerNames().back(), "Virtual Controller");
    // SDL finds a joystick by instance id only while it is open, so a result here also shows that
    // the handler opened the new controller.
    SDL_Joystick* pad = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_NE(pad, nullptr);
    // With another controller connected the axes could be moved by that one too, so the values are
    // checked only when this pad is alone.
    if (before == 0) {
        SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_X, 1);
        pump();
        EXPECT_EQ(Input::getAxisRaw("Vertical"), 1.0f); // X throttles
        // X is let go before the stick is pushed, or throttle and brake would cancel out to 0.
        SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_X, 0);
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 32767);
        pump();
        EXPECT_EQ(Input::getAxisRaw("Vertical"), -1.0f); // stick down brakes
        // Left pressed on purpose, together with the stick, so the removal below has something to
        // release.
        SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
        pump();
        EXPECT_TRUE(Input::getJoystickButton(0));
    }
    SDL_JoystickDetachVirtual(index);
    pump();
    EXPECT_EQ(Input::controllerNames().size(), before);
    if (before == 0) {
        EXPECT_FALSE(Input::getJoystickButton(0));
        // The stick was never moved back; the removal itself has to clear it.
        EXPECT_EQ(Input::getAxisRaw("Vertical"), 0.0f);
    }
}

} // namespace
