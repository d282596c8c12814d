// The menu panel animator's quick back and forth, and the small UI effects.
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_group.h"
#include "game/ui/color_animator.h"
#include "game/ui/panel_anim.h"
#include "game/ui/shine_animator.h"
#include "game/ui/ui_animator.h"
#include "game/ui/ui_fader.h"
#include "support/engine_fixture.h"

using namespace engine;

namespace {

class MenuUiTest : public test::EngineFixture {
protected:
    UIAnimator* animator = nullptr;
    GameObject* panel = nullptr;
    void build() {
        loadScene([this](Scene&) {
            panel = &createObject("Settings");
            panel->addComponent<RectTransform>();
            panel->addComponent<PanelAnim>().fade = true;
            panel->setActive(false);
            animator = &createObject("UIAnimator").addComponent<UIAnimator>();
            animator->setingsPanel = panel->getComponent<PanelAnim>();
        });
        frames(1);
    }
};

} // namespace

// Quick back and forth on one panel: it ends the way the last call asked, and a call that
// was superseded while it waited neither plays the panel in nor switches it off.
TEST_F(MenuUiTest, QuickBackAndForthEndsTheWayTheLastCallAsked) {
    const struct Case {
        const char* name;
        const char* first;
        double gap; // seconds before the second call
        const char* second;
        bool activeAtOnce; // right after the second call
        bool endsActive;
    } cases[] = {
        {"in, out within 1 s", "in", 0.5, "out", true, false},
        {"in, out after it played in", "in", 1.5, "out", true, false},
        {"out, in within 2 s", "out", 1.0, "in", true, true},
        {"out, in just before the switch-off", "out", 1.9, "in", true, true},
        {"out, in after the switch-off", "out", 2.5, "in", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        build();
        if (std::string(c.first) == "out") { // from a panel that is up
            animator->SettingsAnimator("in");
            runFor(1.5);
        }
        animator->SettingsAnimator(c.first);
        runFor(c.gap);
        animator->SettingsAnimator(c.second);
        EXPECT_EQ(panel->activeSelf(), c.activeAtOnce);
        runFor(3.0); // every wait of both calls is over
        EXPECT_EQ(panel->activeSelf(), c.endsActive);
        auto* anim = panel->getComponent<PanelAnim>();
        EXPECT_FALSE(anim->isPlaying());
        EXPECT_EQ(anim->isOut(), !c.endsActive); // played in only when it stays up
    }
}

TEST_F(MenuUiTest, OnlyTheExactWordsInAndOutDoAnything) {
    build();
    for (const char* word : {"In", "OUT", "", "inside"}) {
        animator->SettingsAnimator(word);
        runFor(1.2);
        EXPECT_FALSE(panel->activeSelf()) << word;
    }
}

TEST_F(MenuUiTest, FadeOutThenFadeInWritesBothAndEndsOpaqueAndInteractable) {
    UiGroup* group = nullptr;
    UIFader* fader = nullptr;
    loadScene([&](Scene&) {
        group = &createObject("Group").addComponent<UiGroup>();
        fader = &createObject("Fader").addComponent<UIFader>();
    });
    frames(1);
    fader->Fade_Out_UI(group);
    EXPECT_FALSE(group->interactable);
    EXPECT_FALSE(group->blocksRaycasts);
    runFor(0.5);
    EXPECT_NEAR(group->alpha, 1.0f - 0.5f / 1.05f, 0.03f);
    fader->Fade_In_UI(group);
    EXPECT_TRUE(group->interactable); // at once, not at the end
    EXPECT_TRUE(group->blocksRaycasts);
    runFor(1.0); // 1.5 s: the fade-out has stopped writing, the fade-in goes on
    EXPECT_LT(group->alpha, 1.0f);
    runFor(0.1);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    // Already opaque: stays at 1.
    fader->Fade_In_UI(group);
    runFor(0.5);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
}

TEST_F(MenuUiTest, ShineSweepsForASecondThenHidesForItsPause) {
    GameObject* shine = nullptr;
    loadScene([&](Scene&) {
        GameObject& a = createObject("Start");
        a.addComponent<RectTransform>().anchoredPosition = {0, 0};
        GameObject& b = createObject("End");
        b.addComponent<RectTransform>().anchoredPosition = {100, 0};
        shine = &createObject("Shine");
        shine->addComponent<RectTransform>();
        auto& s = createObject("Animator").addComponent<ShineAnimator>();
        s.shineObject = shine;
        s.startPos = &a.transform();
        s.endPos = &b.transform();
        s.timeInterval = 1.0f;
        s.pauseTimer = 0.5f;
    });
    runFor(0.5);
    EXPECT_NEAR(shine->getComponent<RectTransform>()->anchoredPosition.x, 50.0f, 3.0f);
    EXPECT_TRUE(shine->activeSelf());
    runFor(0.6);
    EXPECT_FALSE(shine->activeSelf());
    runFor(0.5);
    EXPECT_TRUE(shine->activeSelf());
    EXPECT_LT(shine->getComponent<RectTransform>()->anchoredPosition.x, 15.0f); // a new sweep from the start
}

TEST_F(MenuUiTest, ColorAnimatorHoldsEachColourForItsInterval) {
    Image* img = nullptr;
    loadScene([&](Scene&) {
        GameObject& go = createObject("Blink");
        img = &go.addComponent<Image>();
        auto& c = go.addComponent<ColorAnimator>();
        c.startColor = {1, 0, 0, 1};
        c.endColor = {0, 0, 1, 1};
        c.timeInterval = 0.5f;
    });
    frames(1);
    EXPECT_EQ(img->color, glm::vec4(1, 0, 0, 1));
    runFor(0.55);
    EXPECT_EQ(img->color, glm::vec4(0, 0, 1, 1));
    runFor(0.5);
    EXPECT_EQ(img->color, glm::vec4(1, 0, 0, 1));
    Time::setTimeScale(0.0f);
    runFor(1.0);
    EXPECT_EQ(img->color, glm::vec4(1, 0, 0, 1));
    Time::setTimeScale(1.0f);
}
