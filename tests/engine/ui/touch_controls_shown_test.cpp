// On-screen controls follow the device in use, and labels name that device's controls.
#include "engine/core/user_settings.h"
#include "engine/ui/text.h"
#include "engine/ui/touch_controls.h"
#include "engine/ui/ui_group.h"
#include "ui_fixture.h"

namespace uitest {
namespace {

// Opens the settings in memory before and after each test, so a "touchControls" value written here
// is not left in force for the next one.
class TouchControlsShownTest : public UiFixture {
public:
    void SetUp() override {
        UiFixture::SetUp();
        UserSettings::openInMemory();
    }
    void TearDown() override {
        UserSettings::openInMemory();
        Input::setTouchScreenPresent(false);
        UiFixture::TearDown();
    }
};

TEST_F(TouchControlsShownTest, TheDeviceInUseIsTheOneLastPressed) {
    using D = InputDevice;
    // The steps share one input state, so each expected device depends on the steps before it. The
    // slight stick movement of 0.2 must leave the mouse's KeyboardMouse in place, while -0.8
    // switches to Controller.
    const struct {
        const char* name;
        std::function<void()> press;
        D want;
    } steps[] = {
        {"a finger on the screen",
         [] {
             Input::setTouches({{3, {10, 10}, {0, 0}, TouchPhase::Began}});
         },
         D::Touch},
        {"a key", [] { Input::setKey("W", true); }, D::KeyboardMouse},
        {"a controller button", [] { Input::setJoystickButton(0, true); }, D::Controller},
        {"the mouse, even standing in for a finger", [] { Input::setMouseButton(0, true); },
         D::KeyboardMouse},
        {"a stick just off centre", [] { Input::setStick("leftx", 0.2f); },
         D::KeyboardMouse},
        {"a stick pushed", [] { Input::setStick("leftx", -0.8f); }, D::Controller},
        {"the autopilot", [] { Input::setAxisSource("Vertical", "autopilot", 1.0f); }, D::Controller},
        {"a touch screen appearing", [] { Input::setTouchScreenPresent(true); }, D::Touch},
    };
    EXPECT_EQ(Input::deviceInUse(), D::KeyboardMouse);
    for (const auto& s : steps) {
        // No frame runs in between: the device must change as soon as the input is set.
        s.press();
        EXPECT_EQ(Input::deviceInUse(), s.want) << s.name;
    }
}

TEST_F(TouchControlsShownTest, ControlsShowForFingersAndHideForKeysUnlessTheSettingSays) {
    GameObject& pad = box("ControlPanel", {0, 0}, {1280, 720});
    auto& shown = pad.addComponent<TouchControlsShown>();
    GameObject& gas = box("Throttle", {500, -250}, {150, 150}, &pad);
    auto& b = gas.addComponent<TouchButton>();
    b.axis = "Vertical";
    frame();
    EXPECT_FALSE(shown.shown()); // a desktop starts on the keyboard
    // The test adds no UiGroup itself; it comes with TouchControlsShown. Hiding means alpha 0 on
    // that group, while the panel object stays active.
    EXPECT_EQ(pad.getComponent<UiGroup>()->alpha, 0.0f);

    // A finger brings them up; the next tap on the button drives the axis.
    const glm::vec2 at = px({500, -250});
    // The first tap only reveals the controls. The axis is checked with a second finger, pressed
    // once they are shown and held for another frame.
    frame([=, this] { touch(0, at, TouchPhase::Began); });
    frame([=, this] { touch(0, at, TouchPhase::Ended); });
    EXPECT_TRUE(shown.shown());
    frame([=, this] { touch(1, at, TouchPhase::Began); });
    frame([=, this] { touch(1, at, TouchPhase::Stationary); });
    EXPECT_EQ(Input::getAxisRaw("Vertical"), 1.0f);

    // A key hides them and lets go of what they held.
    frame([] { Input::setKey("P", true); });
    EXPECT_FALSE(shown.shown());
    // The axis is read one frame after the controls hide, when the held button has let go.
    frame();
    EXPECT_EQ(Input::getAxisRaw("Vertical"), 0.0f);

    // The key was the last device used, so only the setting can bring the controls back. Below,
    // "off" wins over a finger in the same way.
    UserSettings::set("touchControls", "on");
    frame();
    EXPECT_TRUE(shown.shown());
    UserSettings::set("touchControls", "off");
    frame([=, this] { touch(2, at, TouchPhase::Began); });
    EXPECT_FALSE(shown.shown());
}

TEST_F(TouchControlsShownTest, ControlsTextNamesTheControlsOfTheDeviceInUse) {
    GameObject& go = box("Keys", {0, 0}, {400, 40});
    go.addComponent<Text>();
    auto& names = go.addComponent<ControlsText>();
    names.keyboard = "Space";
    names.controller = "the A button";
    names.touch = "JUMP";
    frame();
    EXPECT_EQ(go.getComponent<Text>()->text, "Space");
    frame([] { Input::setJoystickButton(0, true); });
    // The text is read one frame after the device changes.
    frame();
    EXPECT_EQ(go.getComponent<Text>()->text, "the A button");
    // The touch is far above the label, so any finger on the screen counts, not just one on the
    // text.
    frame([=, this] { touch(0, px({0, 300}), TouchPhase::Began); });
    frame();
    EXPECT_EQ(go.getComponent<Text>()->text, "JUMP");
}

} // namespace
} // namespace uitest
