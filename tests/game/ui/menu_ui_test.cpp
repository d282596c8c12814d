// The menu panel animator's interleavings and the small UI effects.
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

TEST_F(MenuUiTest, InThenOutWithinASecondFinishesInactive) {
    build();
    animator->SettingsAnimator("in");
    EXPECT_TRUE(panel->activeSelf());
    runFor(0.5);
    animator->SettingsAnimator("out");
    runFor(0.6); // 1.1 s: the in routine has played in, the out routine still waits
    EXPECT_TRUE(panel->activeSelf());
    runFor(1.5); // 2.6 s: the out routine ends
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(MenuUiTest, OutThenInWithinTwoSecondsStillEndsInactive) {
    build();
    animator->SettingsAnimator("in");
    runFor(1.5);
    animator->SettingsAnimator("out");
    runFor(1.0);
    animator->SettingsAnimator("in");
    EXPECT_TRUE(panel->activeSelf());
    runFor(1.1); // the out routine's 2 s end after the in routine has played in
    EXPECT_FALSE(panel->activeSelf());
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
