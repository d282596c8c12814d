/*
 * Checks how PanelAnim moves a UI panel between its authored layout and an out pose, using fixed
 * time steps so that expected positions, alphas and scales can be worked out by hand. The fixture
 * builds a panel with two children; a test calls playIn or playOut on the parent, advances whole
 * frames and reads the values back. The parent's call also drives the tweens of active children,
 * each over its own duration. Time scale is shared static state, so tests that change it end by
 * restoring 1.
 */
#include "engine/backend/backend.h"
#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_group.h"
#include "game/ui/panel_anim.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Frames of 0.05 s: a panel sliding in from the left over 0.5 s with a child that fades in
// over 1 s and a child without its own tween.
class PanelAnimTest : public ::testing::Test {
protected:
    Engine engine{std::make_unique<HeadlessBackend>(0.05)};
    GameObject* panel = nullptr;
    GameObject* fader = nullptr;
    GameObject* plain = nullptr;
    PanelAnim* anim = nullptr;

    void SetUp() override {
        GameObject& canvas = createObject("Canvas");
        canvas.addComponent<Canvas>();
        panel = &createObject("Panel", &canvas.transform());
        panel->addComponent<RectTransform>().at({0.5f, 0.5f}, {100, 0}, {400, 300});
        anim = &panel->addComponent<PanelAnim>();
        anim->slideFrom = PanelAnim::Side::Left;
        anim->slideDistance = 1000;
        anim->duration = 0.5f;
        anim->easing = PanelAnim::Ease::Linear;
        fader = &createObject("Fader", &panel->transform());
        fader->addComponent<RectTransform>().at({0.5f, 0.5f}, {0, 50}, {100, 100});
        auto& f = fader->addComponent<PanelAnim>();
        f.fade = true;
        f.scaleFrom = 0.5f;
        f.duration = 1.0f;
        f.easing = PanelAnim::Ease::Linear;
        plain = &createObject("Plain", &panel->transform());
        plain->addComponent<RectTransform>().at({0.5f, 0.5f}, {7, 7}, {10, 10});
    }
    float x() const { return panel->getComponent<RectTransform>()->anchoredPosition.x; }
    // SetUp adds no UiGroup to the fader, so this would dereference null until the child has been
    // played.
    float alpha() const { return fader->getComponent<UiGroup>()->alpha; }
    float scale() const { return fader->transform().localScale().x; }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.frame();
    }
};

TEST_F(PanelAnimTest, PlayInFromTheOutPoseThenPlayOutWithChildren) {
    anim->playIn();
    // No frame has run yet: playIn itself puts the panel and its child into the out pose.
    EXPECT_FLOAT_EQ(x(), -900); // authored 100, out pose 1000 to the left
    EXPECT_FLOAT_EQ(alpha(), 0.0f);
    EXPECT_FLOAT_EQ(scale(), 0.5f);
    frames(5); // 0.25 s
    EXPECT_NEAR(x(), -400, 1e-3);
    EXPECT_NEAR(alpha(), 0.25f, 1e-5);
    frames(5); // 0.5 s: the panel has arrived, the child is half way
    EXPECT_FLOAT_EQ(x(), 100);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_NEAR(alpha(), 0.5f, 1e-5);
    // Half way from scaleFrom 0.5 to 1 is 0.75.
    EXPECT_NEAR(scale(), 0.75f, 1e-5);
    frames(10); // 1 s
    EXPECT_FLOAT_EQ(alpha(), 1.0f);
    EXPECT_FLOAT_EQ(scale(), 1.0f);
    EXPECT_EQ(plain->getComponent<RectTransform>()->anchoredPosition, glm::vec2(7, 7));

    anim->playOut();
    frames(2); // 0.1 s
    EXPECT_NEAR(x(), 100 - 200, 1e-3);
    frames(8);
    EXPECT_FLOAT_EQ(x(), -900);
    EXPECT_NEAR(alpha(), 0.5f, 1e-5);
    frames(10);
    EXPECT_FLOAT_EQ(alpha(), 0.0f);
    EXPECT_TRUE(anim->isOut());

    // Played in again, it returns to the authored layout, not to where it was left.
    anim->playIn();
    frames(20);
    EXPECT_FLOAT_EQ(x(), 100);
    EXPECT_FLOAT_EQ(alpha(), 1.0f);
}

TEST_F(PanelAnimTest, TweensRunOnScaledTime) {
    Time::setTimeScale(0.5f);
    anim->playIn();
    frames(5); // 0.25 s real, 0.125 s scaled
    // 0.125 s of the 0.5 s tween is a quarter of the 1000 units, so 250.
    EXPECT_NEAR(x(), -900 + 250, 1e-3);
    Time::setTimeScale(0.0f);
    frames(5);
    EXPECT_NEAR(x(), -900 + 250, 1e-3);
    Time::setTimeScale(1.0f);
    // 0.375 s of the tween remains, which is 7.5 frames, so the eighth frame completes it.
    frames(8);
    EXPECT_FLOAT_EQ(x(), 100);
}

TEST_F(PanelAnimTest, UnscaledPanelsArriveWhileThePauseTimeScaleHolds) {
    anim->unscaledTime = true;
    Time::setTimeScale(0.0001f);
    anim->playIn();
    frames(10); // 0.5 s of real time
    // On scaled time the same ten frames would cover only 0.00005 s, about 0.1 units of the slide.
    EXPECT_FLOAT_EQ(x(), 100);
    Time::setTimeScale(1.0f);
}

TEST_F(PanelAnimTest, InactiveChildrenAreNotPlayed) {
    fader->setActive(false);
    anim->playIn();
    // The group appears only when the fading child is played, so its absence shows that playIn
    // skipped the child.
    EXPECT_EQ(fader->getComponent<UiGroup>(), nullptr);
    frames(10);
    EXPECT_FLOAT_EQ(x(), 100);
}

// Both ends must hold for each curve, or a panel would start or stop away from its poses.
TEST(PanelAnimEase, EveryEasingStartsAtZeroAndEndsAtOne) {
    using E = PanelAnim::Ease;
    for (E e : {E::Linear, E::InQuad, E::OutQuad, E::InOutQuad, E::OutCubic, E::OutBack}) {
        EXPECT_NEAR(PanelAnim::ease(e, 0.0f), 0.0f, 1e-5);
        EXPECT_NEAR(PanelAnim::ease(e, 1.0f), 1.0f, 1e-5);
        EXPECT_NEAR(PanelAnim::ease(e, 2.0f), 1.0f, 1e-5); // clamped
    }
    EXPECT_GT(PanelAnim::ease(E::OutBack, 0.8f), 1.0f); // overshoots before settling
}

} // namespace
