/*
 * Sends pointers, mouse, keys, gamepad buttons and scripted clicks at two overlapping buttons and
 * checks which one reacts. Each button's listener appends its name to one shared string, so that
 * string shows who was clicked, how often and in what order. Pointer and key input is queued with
 * frame() and applied at the start of the next engine frame, so a click takes at least two frames:
 * press, then release. Scripted clicks need no frame; they return at once and put the reason for a
 * refusal in a string.
 */
#include "engine/core/log.h"
#include "engine/script/scenario.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_group.h"
#include "ui_fixture.h"

#include <string>

namespace uitest {
namespace {

// Two overlapping buttons: "Below" is created first, so "Above" draws over it.
class RoutingTest : public UiFixture {
public:
    GameObject* below = nullptr;
    GameObject* above = nullptr;
    // Appended to, never replaced, by the listeners: "AboveBelow" means Above was clicked first
    // and Below after it.
    std::string clicked;
    void SetUp() override {
        UiFixture::SetUp();
        // SetUp also runs again inside the table test, on the same fixture object, where the
        // previous case's clicks would otherwise remain.
        clicked.clear();
        // From the canvas centre, Below covers x = -100 to 100 and Above -80 to 120. So x = 10
        // lies in both, while x = -90 hits Below alone.
        below = &box("Below", {0, 0}, {200, 100});
        above = &box("Above", {20, 0}, {200, 100});
        below->addComponent<Button>().onClick.addListener([this] { clicked += "Below"; });
        above->addComponent<Button>().onClick.addListener([this] { clicked += "Above"; });
    }
};

struct RouteCase {
    const char* name;
    // Runs after SetUp and before the tap. Where a case declares its parameters as auto, the
    // object's type is dependent, so calls such as getComponent need the word template.
    std::function<void(RoutingTest&, GameObject& below, GameObject& above, GameObject& events)> setup;
    // The whole click record after one tap; an empty string means that neither button was clicked.
    const char* expected;
};

TEST_F(RoutingTest, PointerGoesToTheTopMostInteractableWidget) {
    const RouteCase cases[] = {
        {"top-most wins", [](auto&, auto&, auto&, auto&) {}, "Above"},
        {"only the lower one under the pointer elsewhere",
         [](auto&, auto&, auto& a, auto&) {
             // Moves Above to x = 300 to 500, clear of the tap at x = 10.
             a.template getComponent<RectTransform>()->anchoredPosition = {400, 0};
         },
         "Below"},
        {"non-interactable top swallows the click",
         [](auto&, auto&, auto& a, auto&) { a.template getComponent<Button>()->interactable = false; }, ""},
        {"group that does not block lets it through",
         [](auto&, auto&, auto& a, auto&) { a.template addComponent<UiGroup>().blocksRaycasts = false; },
         "Below"},
        {"group with interactable off swallows it",
         [](auto&, auto&, auto& a, auto&) { a.template addComponent<UiGroup>().interactable = false; }, ""},
        {"parent group with interactable off reaches children",
         [](RoutingTest& t, auto&, auto& a, auto&) {
             GameObject& holder = t.box("Holder", {0, 0}, {1, 1});
             // With its own image out of the raycast, the holder can affect the result only
             // through its group.
             holder.getComponent<Image>()->raycastTarget = false;
             holder.addComponent<UiGroup>().interactable = false;
             a.transform().setParent(&holder.transform(), false);
         },
         ""},
        {"graphic that is no raycast target",
         [](auto&, auto&, auto& a, auto&) { a.template getComponent<Image>()->raycastTarget = false; },
         "Below"},
        {"an invisible but blocking panel covers both",
         [](RoutingTest& t, auto&, auto&, auto&) {
             // Created last, so it draws over both buttons. It has no button of its own, so the
             // tap ends there.
             t.box("Cover", {0, 0}, {1280, 720}).getComponent<Image>()->color.a = 0;
         },
         ""},
        {"no event system, no input", [](auto&, auto&, auto&, GameObject& es) { es.setActive(false); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilds the scene for each case within the same engine: reset the input, destroy the
        // roots, run a frame, then set up again. That frame calls the engine directly because
        // there is no input to feed. SetUp replaces the canvas, feeder and button pointers, so
        // nothing may keep the old ones across cases.
        TearDown();
        for (auto* root : engine.activeScene().roots())
            destroy(*root);
        engine.frame();
        SetUp();
        c.setup(*this, *below, *above, *events);
        tap(px({10, 0}));
        EXPECT_EQ(clicked, c.expected);
    }
}

TEST_F(RoutingTest, ReleaseOutsideTheWidgetIsNoClick) {
    frame([&] { touch(0, px({10, 0}), TouchPhase::Began); });
    // The button holds the press while the finger is down. Lifting it elsewhere must bring the
    // count back to 0 without a click.
    EXPECT_EQ(above->getComponent<Button>()->pressCount, 1);
    frame([&] { touch(0, px({500, 300}), TouchPhase::Moved); });
    frame([&] { touch(0, px({500, 300}), TouchPhase::Ended); });
    EXPECT_EQ(clicked, "");
    EXPECT_EQ(above->getComponent<Button>()->pressCount, 0);
}

// A full-screen ad over the UI: presses under it never click, not even when it goes away
// between the press and the release; scripted clicks are refused while it is up.
// Stands for a full-screen ad: takes every pointer while it covers the screen.
struct ScreenTaker : Subsystem, PointerBlocker {
    bool covered = true;
    bool pointerBlocked() const override { return covered; }
};

TEST_F(RoutingTest, NothingReachesWidgetsWhileSomethingCoversThePointer) {
    auto taker = std::make_unique<ScreenTaker>();
    // Moving the unique_ptr hands over ownership but leaves the object where it is, so this
    // reference still works once the engine owns it.
    bool& covered = taker->covered;
    engine.addSubsystem(std::move(taker));
    tap(px({10, 0}));
    EXPECT_EQ(clicked, "");

    // The press arrives while covered and the release does not. A click needs both on the widget,
    // so a lone release must neither click nor upset the press count.
    frame([&] { touch(0, px({10, 0}), TouchPhase::Began); });
    covered = false; // the ad closes under the finger
    frame([&] { touch(0, px({10, 0}), TouchPhase::Ended); });
    EXPECT_EQ(clicked, "");
    EXPECT_EQ(above->getComponent<Button>()->pressCount, 0);

    covered = true;
    frame([&] { touch(1, px({10, 0}), TouchPhase::Began); });
    frame([&] { touch(1, px({10, 0}), TouchPhase::Ended); });
    std::string why;
    EXPECT_FALSE(EventSystem::click(*above, why));
    EXPECT_NE(why.find("an ad covers the screen"), std::string::npos) << why;
    EXPECT_EQ(clicked, "");

    covered = false;
    // A new finger number keeps this tap apart from the presses made under the cover.
    tap(px({10, 0}), 2);
    EXPECT_EQ(clicked, "Above");
}

TEST_F(RoutingTest, MouseActsAsFingerZeroWithoutATouchScreen) {
    frame([&] {
        Input::setMousePosition(px({10, 0}));
        Input::setMouseButton(0, true);
    });
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::touches()[0].fingerId, 0);
    frame([&] { Input::setMouseButton(0, false); });
    EXPECT_EQ(clicked, "Above");

    // With a touch screen the mouse is its own pointer and adds no touch.
    Input::setTouchScreenPresent(true);
    // x = -90 is over Below alone, so the second name in the record shows that this click came
    // from the mouse's new position.
    frame([&] {
        Input::setMousePosition(px({-90, 0}));
        Input::setMouseButton(0, true);
    });
    EXPECT_EQ(Input::touchCount(), 0);
    frame([&] { Input::setMouseButton(0, false); });
    EXPECT_EQ(clicked, "AboveBelow");
}

TEST_F(RoutingTest, TwoFingersPressTwoWidgetsAtOnce) {
    // Above now spans x = 300 to 500, so the two fingers land on separate widgets.
    above->getComponent<RectTransform>()->anchoredPosition = {400, 0};
    frame([&] {
        touch(0, px({0, 0}), TouchPhase::Began);
        touch(3, px({400, 0}), TouchPhase::Began);
    });
    EXPECT_EQ(below->getComponent<Button>()->pressCount, 1);
    EXPECT_EQ(above->getComponent<Button>()->pressCount, 1);
    // Lifting one finger must finish only its own press; Below waits for finger 0.
    frame([&] { touch(3, px({400, 0}), TouchPhase::Ended); });
    EXPECT_EQ(clicked, "Above");
    frame([&] { touch(0, px({0, 0}), TouchPhase::Ended); });
    EXPECT_EQ(clicked, "AboveBelow");
}

TEST_F(RoutingTest, ScriptClickChecksInteractableAndCovering) {
    std::string why;
    ScenarioWidgets* widgets = engine.subsystem<ScenarioWidgets>();
    ASSERT_NE(widgets, nullptr);
    EXPECT_FALSE(widgets->click(*below, why));
    EXPECT_NE(why.find("covered by \"Canvas/Above\""), std::string::npos) << why;
    EXPECT_TRUE(widgets->click(*above, why)) << why;
    EXPECT_EQ(clicked, "Above");

    above->getComponent<Button>()->interactable = false;
    EXPECT_FALSE(widgets->click(*above, why));
    EXPECT_NE(why.find("not interactable"), std::string::npos) << why;

    // Placed clear of both buttons, so the refusal can come only from the missing button and not
    // from something covering it.
    GameObject& plain = box("Plain", {-400, 0}, {50, 50});
    EXPECT_FALSE(widgets->click(plain, why));
    EXPECT_NE(why.find("expected a button"), std::string::npos) << why;

    events->setActive(false);
    // Made interactable again, which leaves the inactive event system as the one reason to refuse.
    above->getComponent<Button>()->interactable = true;
    EXPECT_FALSE(widgets->click(*above, why));
    EXPECT_NE(why.find("EventSystem"), std::string::npos) << why;
}

TEST_F(RoutingTest, TextOfReadsTheLabelOnTheObjectOrItsChildren) {
    GameObject& label = createObject("Label", &above->transform());
    label.addComponent<RectTransform>().stretch();
    label.addComponent<Text>().setText("Play");
    label.tag = "CurrencyIndicator";
    ScenarioWidgets* widgets = engine.subsystem<ScenarioWidgets>();
    ASSERT_NE(widgets, nullptr);
    // value_or turns a missing text into "?", so that case fails the comparison instead of reading
    // an empty optional.
    EXPECT_EQ(widgets->textOf(*above).value_or("?"), "Play");
    findWithTag("CurrencyIndicator")->getComponent<Text>()->setText("1500");
    EXPECT_EQ(widgets->textOf(label).value_or("?"), "1500");
    EXPECT_FALSE(widgets->textOf(*below).has_value());
}

TEST_F(RoutingTest, KeyboardMovesBetweenButtonsAndPresses) {
    // Puts Above to the right of Below, with Under beneath them, so each arrow key has one clear
    // target.
    above->getComponent<RectTransform>()->anchoredPosition = {300, 0};
    GameObject& under = box("Under", {0, -200}, {200, 100});
    under.addComponent<Button>().onClick.addListener([this] { clicked += "Under"; });
    auto tapKey = [&](const char* key) {
        frame([=] { Input::setKey(key, true); });
        frame([=] { Input::setKey(key, false); });
    };
    tapKey("Tab"); // first in draw order
    EXPECT_TRUE(below->getComponent<Button>()->selected);
    tapKey("RightArrow");
    EXPECT_TRUE(above->getComponent<Button>()->selected);
    EXPECT_FALSE(below->getComponent<Button>()->selected);
    tapKey("Return");
    EXPECT_EQ(clicked, "Above");
    // Goes back from Above to Below first, then down from there to Under.
    tapKey("LeftArrow");
    tapKey("DownArrow");
    EXPECT_TRUE(under.getComponent<Button>()->selected);
    frame([] { Input::setJoystickButton(0, true); }); // gamepad A
    frame([] { Input::setJoystickButton(0, false); });
    EXPECT_EQ(clicked, "AboveUnder");
    tapKey("Tab"); // wraps to the first
    EXPECT_TRUE(below->getComponent<Button>()->selected);
}

TEST_F(RoutingTest, ButtonTintFollowsState) {
    auto* img = above->getComponent<Image>();
    auto* b = above->getComponent<Button>();
    frame([&] { touch(0, px({10, 0}), TouchPhase::Began); });
    EXPECT_EQ(img->tint, b->pressedColor);
    frame([&] { touch(0, px({10, 0}), TouchPhase::Ended); });
    b->interactable = false;
    // The disabled colour is expected after a frame has run, not at the moment the flag changes.
    frame();
    EXPECT_EQ(img->tint, b->disabledColor);
}

} // namespace
} // namespace uitest
