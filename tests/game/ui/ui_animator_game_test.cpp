// The in-level panel animator: its waits, its direction words and overlapping calls.
#include "engine/backend/backend.h"
#include "engine/core/engine.h"
#include "game/ui/ui_animator_game.h"

#include <gtest/gtest.h>

#include <functional>

using namespace engine;

namespace {

// Frames of 0.1 s; five panels with instant tweens.
class UIAnimatorGameTest : public ::testing::Test {
protected:
    Engine engine{std::make_unique<HeadlessBackend>(0.1)};
    UIAnimatorGame* anim = nullptr;

    void SetUp() override {
        anim = &createObject("Animator").addComponent<UIAnimatorGame>();
        for (auto* field : {&anim->pausePanel, &anim->failPanel, &anim->completePanel, &anim->infoPanel,
                            &anim->controlPanel}) {
            GameObject& go = createObject("Panel");
            auto& p = go.addComponent<PanelAnim>();
            p.slideFrom = PanelAnim::Side::Left;
            p.duration = 0.0f;
            go.setActive(false);
            *field = &p;
        }
    }
    void TearDown() override { Time::setTimeScale(1.0f); }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.frame();
    }
    static bool on(const Ref<PanelAnim>& p) { return p->gameObject().activeSelf(); }
    // Played in: back on its authored spot (instant tweens).
    static bool shown(const Ref<PanelAnim>& p) { return on(p) && !p->isOut(); }
};

TEST_F(UIAnimatorGameTest, EveryPanelShowsAfterItsWaitAndHidesTwoSecondsAfterPlayingOut) {
    using Op = std::function<void(UIAnimatorGame&, const std::string&)>;
    const struct {
        Op op;
        Ref<PanelAnim> panel;
        int inFrames; // frames until the play-in
    } cases[] = {
        {[](UIAnimatorGame& a, const std::string& w) { a.PausePanelAnimator(w); }, anim->pausePanel, 1},
        {[](UIAnimatorGame& a, const std::string& w) { a.FailPanelAnimator(w); }, anim->failPanel, 1},
        {[](UIAnimatorGame& a, const std::string& w) { a.CompletePanelAnimator(w); }, anim->completePanel,
         10},
        {[](UIAnimatorGame& a, const std::string& w) { a.InfoPanelAnimator(w); }, anim->infoPanel, 10},
        {[](UIAnimatorGame& a, const std::string& w) { a.ControlPanelAnimator(w); }, anim->controlPanel, 1},
    };
    for (const auto& c : cases) {
        const Ref<PanelAnim>& panel = c.panel;
        c.op(*anim, "in");
        EXPECT_TRUE(on(panel));
        frames(c.inFrames);
        EXPECT_TRUE(shown(panel));
        c.op(*anim, "out");
        EXPECT_TRUE(panel->isOut());
        frames(19);
        EXPECT_TRUE(on(panel));
        frames(2);
        EXPECT_FALSE(on(panel));
    }
}

TEST_F(UIAnimatorGameTest, WordsOtherThanInAndOutDoNothing) {
    for (const char* word : {"In", "IN", " in", "OUT", "", "inn"}) {
        anim->PausePanelAnimator(word);
        frames(30);
        EXPECT_FALSE(on(anim->pausePanel)) << '"' << word << '"';
    }
    anim->PausePanelAnimator("in");
    frames(1);
    anim->PausePanelAnimator("Out");
    frames(30);
    EXPECT_TRUE(shown(anim->pausePanel));
}

TEST_F(UIAnimatorGameTest, UnderThePauseTimeScaleTheShortWaitTakesARealSecondAndOutWaitsForResume) {
    anim->pausePanel->duration = 1000.0f; // still tweening when looked at: the play-in has begun
    Time::setTimeScale(0.0001f);
    anim->PausePanelAnimator("in");
    frames(9);
    EXPECT_TRUE(on(anim->pausePanel));
    EXPECT_FALSE(anim->pausePanel->isPlaying()); // still waiting
    frames(2);
    EXPECT_TRUE(anim->pausePanel->isPlaying());
    anim->PausePanelAnimator("out");
    frames(300); // 30 real seconds
    EXPECT_TRUE(on(anim->pausePanel));
    Time::setTimeScale(1.0f);
    frames(21);
    EXPECT_FALSE(on(anim->pausePanel));
}

// A later call supersedes the last step of one still waiting: the panel ends the way the
// last call asked.
TEST_F(UIAnimatorGameTest, InThenOutOnTheCompletePanelNeverPlaysInAndEndsInactive) {
    anim->CompletePanelAnimator("in");
    frames(3);
    anim->CompletePanelAnimator("out");
    frames(8); // the "in" routine's 1 s is over: it no longer plays in
    EXPECT_TRUE(on(anim->completePanel));
    EXPECT_TRUE(anim->completePanel->isOut());
    frames(12); // the "out" routine's 2 s end
    EXPECT_FALSE(on(anim->completePanel));
}

TEST_F(UIAnimatorGameTest, OutThenInOnThePausePanelEndsShown) {
    anim->PausePanelAnimator("in");
    frames(2);
    anim->PausePanelAnimator("out");
    frames(5);
    anim->PausePanelAnimator("in");
    frames(2);
    EXPECT_TRUE(shown(anim->pausePanel));
    frames(14); // past the end of the "out" routine's 2 s
    EXPECT_TRUE(shown(anim->pausePanel));
}

} // namespace
