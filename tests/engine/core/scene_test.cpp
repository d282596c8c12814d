// The build list and background loading.
#include "support/engine_fixture.h"

#include "engine/core/log.h"

#include <atomic>
#include <chrono>
#include <thread>

using namespace engine;

namespace {
std::atomic<bool> g_release{false};

class SceneTest : public test::EngineFixture {
protected:
    void SetUp() override {
        SceneRegistry::clear();
        SceneRegistry::add({0, "First", {}, [](Scene& s, const ScenePrepared&) { s.createObject("first"); }});
        SceneRegistry::add({1, "Slow",
                            [](const ProgressFn& progress) -> ScenePrepared {
                                for (int i = 1; i <= 4; ++i) {
                                    while (i == 3 && !g_release)
                                        std::this_thread::sleep_for(std::chrono::milliseconds(1));
                                    progress(i / 4.0f);
                                }
                                return std::make_shared<int>(42);
                            },
                            [](Scene& s, const ScenePrepared& data) {
                                s.createObject("slow " +
                                               std::to_string(*std::static_pointer_cast<int>(data)));
                            }});
    }
    void TearDown() override { SceneRegistry::clear(); }
};
} // namespace

TEST_F(SceneTest, LoadByIndexOrNameAtTheEndOfTheFrame) {
    ASSERT_TRUE(engine->loadScene(0));
    EXPECT_EQ(find("first"), nullptr) << "the change waits for the end of the frame";
    frames(1);
    EXPECT_NE(find("first"), nullptr);
    EXPECT_EQ(SceneManager::activeIndex(), 0);
    EXPECT_EQ(SceneManager::activeName(), "First");
}

TEST_F(SceneTest, UnknownSceneLogsAndKeepsTheCurrentOne) {
    engine->loadScene(0);
    frames(1);
    Log::clear();
    EXPECT_FALSE(engine->loadScene(7));
    EXPECT_FALSE(engine->loadScene("Nowhere"));
    frames(1);
    EXPECT_EQ(SceneManager::activeName(), "First");
    EXPECT_EQ(Log::errorCount(), 2u);
}

TEST_F(SceneTest, ASecondSceneWithATakenIndexOrNameIsRefusedAndTheFirstStays) {
    struct Case {
        int index;
        const char* name;
    };
    for (const Case c : {Case{0, "Other"}, Case{5, "First"}, Case{1, "First"}}) {
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.index));
        Log::clear();
        EXPECT_FALSE(SceneRegistry::add(
            {c.index, c.name, {}, [](Scene& s, const ScenePrepared&) { s.createObject("impostor"); }}));
        EXPECT_EQ(Log::errorCount(), 1u);
        EXPECT_EQ(SceneRegistry::all().size(), 2u);
        EXPECT_EQ(SceneRegistry::byIndex(c.index) ? SceneRegistry::byIndex(c.index)->name : "",
                  c.index == 5 ? "" : (c.index == 0 ? "First" : "Slow"));
    }
    ASSERT_TRUE(engine->loadScene("First"));
    frames(1);
    EXPECT_NE(find("first"), nullptr);
    EXPECT_EQ(find("impostor"), nullptr);
}

TEST_F(SceneTest, BackgroundLoadReportsRisingProgressAndHoldsAtNinetyPercent) {
    g_release = false;
    engine->loadScene(0);
    frames(1);
    auto op = engine->loadSceneAsync("Slow");
    ASSERT_TRUE(op);
    op->allowSceneActivation = false;
    float last = 0;
    for (int i = 0; i < 20; ++i) {
        frames(1);
        EXPECT_GE(op->progress(), last);
        last = op->progress();
    }
    EXPECT_LE(op->progress(), 0.5f) << "the worker is held at its third step";
    EXPECT_EQ(SceneManager::activeName(), "First") << "the old scene runs during the load";
    g_release = true;
    for (int i = 0; i < 200 && op->progress() < 0.9f; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        frames(1);
    }
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    frames(5);
    EXPECT_FALSE(op->isDone()) << "held back until activation is allowed";
    EXPECT_EQ(SceneManager::activeName(), "First");
    op->allowSceneActivation = true;
    frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(SceneManager::activeName(), "Slow");
    EXPECT_NE(find("slow 42"), nullptr) << "data prepared on the worker reaches the builder";
}
