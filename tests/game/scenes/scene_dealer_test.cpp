// The confirmed load of "Game": the caption follows the background load, holds at the
// confirmation prompt with the old scene still active, and the new scene comes only after
// ActuallyLoadScene.
#include "engine/backend/backend.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/scenes/scene_dealer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace engine;

namespace {

// Runs a SceneDealer in a small scene on a headless engine. The fixture adds no click listener of
// its own, so whatever a test's click starts comes from the dealer. Button and caption are
// assigned while the scene is built, and one frame runs before the test body, so the dealer has
// been through a frame with both in place.
class SceneDealerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The log is shared by the whole program. Without this, a "Pro :" line from an earlier
        // test would satisfy the checks below.
        Log::clear();
        engine_ = std::make_unique<Engine>(std::make_unique<HeadlessBackend>(0.1));
        SceneDefinition def;
        def.name = "DealerFixture";
        def.build = [this](Scene&, const ScenePrepared&) {
            GameObject& go = createObject("Dealer");
            dealer = &go.addComponent<SceneDealer>();
            button = &createObject("Button").addComponent<Button>();
            text = &createObject("Text").addComponent<Text>();
            text->setText("idle");
            dealer->m_Button = button;
            dealer->m_Text = text;
        };
        engine_->loadSceneNow(def);
        engine_->frame();
    }
    // Frames until the caption reads `caption`. Every percentage shown on the way is kept in
    // `percentages`.
    bool frameUntil(const std::string& caption, int maxFrames = 600) {
        const std::string prefix = "Loading progress: ";
        // The caption is read before the frame advances, so a caption already showing succeeds
        // without running a frame. std::stof stops at the percent sign. text is tested each time
        // because it turns false once its scene is gone.
        for (int i = 0; i < maxFrames; ++i) {
            if (text && text->getText().rfind(prefix, 0) == 0)
                percentages.push_back(std::stof(text->getText().substr(prefix.size())));
            if (text && text->getText() == caption) return true;
            engine_->frame();
        }
        // The loop ends on a frame whose caption it has not looked at yet.
        return text && text->getText() == caption;
    }

    std::unique_ptr<Engine> engine_;
    std::vector<float> percentages;
    // Declared after engine_, so these are destroyed before the engine that owns the objects they
    // refer to.
    Ref<SceneDealer> dealer;
    Ref<Button> button;
    Ref<Text> text;
};

TEST_F(SceneDealerTest, NothingHappensBeforeTheClick) {
    for (int i = 0; i < 5; ++i)
        engine_->frame();
    EXPECT_EQ(text->getText(), "idle");
    EXPECT_FALSE(dealer->sceneloaded);
}

TEST_F(SceneDealerTest, HoldsAtThePromptUntilConfirmed) {
    button->onClick.invoke();
    engine_->frame();
    EXPECT_TRUE(Log::contains("Pro :")) << "the load starts a frame after the click";
    ASSERT_TRUE(frameUntil("Press the space bar to continue"));
    EXPECT_EQ(percentages, std::vector<float>{0.0f})
        << "a headless load is ready at the end of its first frame";
    for (int i = 0; i < 30; ++i)
        engine_->frame();
    EXPECT_EQ(SceneManager::activeName(), "DealerFixture") << "held back until confirmed";
    EXPECT_EQ(text->getText(), "Press the space bar to continue");

    dealer->ActuallyLoadScene();
    // The flag is set within the call itself, while the switch to the new scene needs the frames
    // that follow.
    EXPECT_TRUE(dealer->sceneloaded);
    engine_->frame();
    engine_->frame();
    EXPECT_EQ(SceneManager::activeName(), "Game");
    EXPECT_FALSE(text) << "the old scene is gone";
}

TEST_F(SceneDealerTest, ConfirmingEarlyStillWaitsForTheLoad) {
    // Confirmation comes before the click here, so the dealer has to remember it until a load
    // exists to apply it to.
    dealer->ActuallyLoadScene();
    button->onClick.invoke();
    bool sawProgress = false;
    // Ends as soon as the scene changes. The frame limit turns a load that never finishes into a
    // failed check and not a hang.
    for (int i = 0; i < 600 && SceneManager::activeName() != "Game"; ++i) {
        if (text && text->getText().rfind("Loading progress: ", 0) == 0) {
            sawProgress = true;
            EXPECT_EQ(text->getText().back(), '%');
        }
        engine_->frame();
    }
    EXPECT_EQ(SceneManager::activeName(), "Game");
    EXPECT_TRUE(sawProgress || Log::contains("Pro :"));
}

TEST(SceneDealerNumbers, CaptionNumbersInTheDefaultFormat) {
    // 0.9f is slightly below 0.9, but its product with 100 rounds to exactly 90 as a float.
    // 33.333332 needs eight digits, so formatting with the usual six would fail here.
    const std::pair<float, const char*> cases[] = {
        {0.0f, "0"}, {90.0f, "90"}, {45.5f, "45.5"}, {0.9f * 100.0f, "90"}, {33.333332f, "33.333332"}};
    for (const auto& [v, text] : cases)
        EXPECT_EQ(SceneDealer::defaultNumber(v), text) << v;
}

} // namespace
