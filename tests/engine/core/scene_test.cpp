// The build list and background loading.
#include "support/engine_fixture.h"

#include "engine/core/log.h"

#include <future>

using namespace engine;

namespace {

// A window engine's frames without a window: real background loads, nothing drawn.
class WindowTimingBackend : public Backend {
public:
    bool headless() const override { return false; }
    double frameSeconds() override { return 1.0 / 60.0; }
};

// The worker of "Held" reports half its work, says so, and waits to be let go.
struct HeldWorker {
    // Two signals in opposite directions: the worker sets halfway, the test sets release. Each can
    // be set once, so a HeldWorker serves a single load.
    std::promise<void> halfway, release;
    // Must stay declared after release, because members are initialised in order and this one
    // takes its future from it.
    std::shared_future<void> released = release.get_future().share();
};
// The registered functions capture nothing and reach the signals through this pointer, so it has
// to be set before "Held" starts loading.
HeldWorker* g_held = nullptr;

class SceneTest : public test::EngineFixture {
protected:
    void SetUp() override {
        // The registry is shared by the whole process, so it is emptied before these scenes are
        // added and again in TearDown.
        SceneRegistry::clear();
        SceneRegistry::add({0, "First", {}, [](Scene& s, const ScenePrepared&) { s.createObject("first"); }});
        SceneRegistry::add({1, "Slow",
                            [](const ProgressFn& progress) -> ScenePrepared {
                                for (int i = 1; i <= 4; ++i)
                                    progress(i / 4.0f);
                                // ScenePrepared hides the type. The builder casts the pointer back
                                // to int, so the two must agree on what was stored.
                                return std::make_shared<int>(42);
                            },
                            [](Scene& s, const ScenePrepared& data) {
                                s.createObject("slow " +
                                               std::to_string(*std::static_pointer_cast<int>(data)));
                            }});
        SceneRegistry::add({2, "Held",
                            [](const ProgressFn& progress) -> ScenePrepared {
                                progress(0.25f);
                                progress(0.5f);
                                // Signalled after the report of 0.5, so a test that has seen the
                                // signal knows half the work is already reported.
                                g_held->halfway.set_value();
                                g_held->released.wait();
                                progress(1.0f);
                                return nullptr;
                            },
                            [](Scene& s, const ScenePrepared&) { s.createObject("held"); }});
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
    // Drops earlier entries so that the count of two covers just the refused index and the refused
    // name.
    Log::clear();
    EXPECT_FALSE(engine->loadScene(7));
    EXPECT_FALSE(engine->loadScene("Nowhere"));
    frames(1);
    EXPECT_EQ(SceneManager::activeName(), "First");
    EXPECT_EQ(Log::errorCount(), 2u);
}

TEST_F(SceneTest, HeadlessBackgroundLoadIsPreparedAtTheEndOfItsFrameAndHoldsAtNinetyPercent) {
    engine->loadScene(0);
    frames(1);
    auto op = engine->loadSceneAsync("Slow");
    ASSERT_TRUE(op);
    // Must be set before the frame ends. With activation allowed, a headless load would be
    // prepared and switched to in that same frame.
    op->allowSceneActivation = false;
    EXPECT_EQ(op->progress(), 0.0f) << "nothing of the worker shows in the middle of a frame";
    frames(1);
    // Preparing fills the first nine tenths of the bar, so a finished worker shows 0.9; the rest
    // comes with activation.
    EXPECT_FLOAT_EQ(op->progress(), 0.9f) << "a headless frame waits for the worker";
    frames(5);
    EXPECT_FALSE(op->isDone()) << "held back until activation is allowed";
    EXPECT_EQ(SceneManager::activeName(), "First") << "the old scene runs during the load";
    op->allowSceneActivation = true;
    frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(SceneManager::activeName(), "Slow");
    EXPECT_NE(find("slow 42"), nullptr) << "data prepared on the worker reaches the builder";
}

TEST_F(SceneTest, HeadlessBackgroundLoadThatMayActivateEndsInTheFrameItStarted) {
    // Repeated after one, two and three frames, so the result does not hang on how long the engine
    // had been running.
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE("started after " + std::to_string(frame) + " frames");
        engine->loadScene(0);
        frames(1 + frame);
        const auto start = engine->time().frameCount;
        auto op = engine->loadSceneAsync(1);
        ASSERT_TRUE(op);
        frames(1);
        EXPECT_TRUE(op->isDone());
        EXPECT_EQ(SceneManager::activeName(), "Slow");
        EXPECT_EQ(engine->time().frameCount, start + 1);
    }
}

TEST_F(SceneTest, WindowBackgroundLoadRunsBesideFramesAndShowsProgressAtFrameEnds) {
    // Declared before the engine so that it is destroyed after it: the engine's destructor joins a
    // worker that still uses these signals.
    HeldWorker held;
    g_held = &held;
    Engine window(std::make_unique<WindowTimingBackend>());
    window.loadScene(0);
    window.frame();
    auto op = window.loadSceneAsync("Held");
    ASSERT_TRUE(op);
    // Blocks until the worker has reported 0.5. The zero below therefore shows that progress is
    // held back until a frame ends, not that the worker was slow.
    held.halfway.get_future().wait(); // the worker is parked half-way, not timed
    EXPECT_EQ(op->progress(), 0.0f) << "shown only at the end of a frame";
    for (int i = 0; i < 10; ++i)
        window.frame();
    // Half the work scaled to the nine tenths kept for preparing: 0.5 * 0.9 = 0.45.
    EXPECT_FLOAT_EQ(op->progress(), 0.45f) << "frames go on while the worker waits";
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(SceneManager::activeName(), "First");
    // Without this the worker would wait for ever and the join would never return.
    held.release.set_value(); // the engine's end joins the worker
}
