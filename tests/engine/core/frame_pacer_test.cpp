// A pacer decides which game frames run in each display frame: held frames draw without
// advancing the game, several game frames can share one display frame, and a seek runs
// frames without drawing any.
#include "support/engine_fixture.h"

#include "engine/core/component.h"

#include <deque>
#include <string>
#include <vector>

using namespace engine;

namespace {

struct Counts {
    int updates = 0, lateUpdates = 0, fixed = 0;
};

class GameCounter : public Cloneable<GameCounter> {
public:
    Counts* counts = nullptr;
    void onUpdate() override { ++counts->updates; }
    void onLateUpdate() override { ++counts->lateUpdates; }
    void onFixedUpdate() override { ++counts->fixed; }
};

class HeldCounter : public Cloneable<HeldCounter> {
public:
    Counts* counts = nullptr;
    void onUpdate() override { ++counts->updates; }
    void onLateUpdate() override { ++counts->lateUpdates; }
    bool updatesInHeldFrames() const override { return true; }
};

struct DrawCounter : Subsystem {
    int* draws;
    explicit DrawCounter(int* d) : draws(d) {}
    void render() override { ++*draws; }
};

// A script of display frames: how many game frames each one runs, and whether they draw;
// each game frame takes `dt` from it as a ride played back would.
class ScriptedPacer : public FramePacer, public FrameTimeSource {
public:
    struct Step {
        std::size_t due;
        bool draws;
    };
    std::deque<Step> steps;
    double dt = 0.01;
    bool drawing = true;
    std::size_t framesDue(double) override {
        if (steps.empty()) return 1;
        const Step s = steps.front();
        steps.pop_front();
        drawing = s.draws;
        return s.due;
    }
    bool nextFrame(FrameTicks& out) override {
        out.game = out.real = toTicks(dt);
        return true;
    }
    bool drawsFrames() const override { return drawing; }
};

// An engine whose frames `pacer` runs once pace() is called.
class PacedTest : public test::EngineFixture {
protected:
    ScriptedPacer pacer;
    void pace() {
        engine->setPacer(&pacer);
        engine->setFrameTimeSource(&pacer);
    }
    void TearDown() override {
        engine->setPacer(nullptr);
        engine->setFrameTimeSource(nullptr);
    }
};

class FramePacerTest : public PacedTest {
protected:
    Counts game, held;
    int draws = 0;
    void SetUp() override {
        engine->addSubsystem(std::make_unique<DrawCounter>(&draws));
        loadScene([this](Scene&) {
            createObject("Game").addComponent<GameCounter>().counts = &game;
            createObject("Bar").addComponent<HeldCounter>().counts = &held;
        });
        frames(1); // both have started
        game = held = {};
        draws = 0;
        pace();
    }
};

} // namespace

TEST_F(FramePacerTest, HeldFramesDrawWithoutAdvancingTheGame) {
    const TimeState before = engine->time();
    pacer.steps = {{0, true}, {0, true}, {0, true}};
    frames(3);
    const TimeState& t = engine->time();
    EXPECT_EQ(t.time, before.time);
    EXPECT_EQ(t.unscaledTime, before.unscaledTime);
    EXPECT_EQ(t.frameCount, before.frameCount);
    EXPECT_EQ(t.physicsSteps, before.physicsSteps);
    EXPECT_EQ(t.displayFrames, before.displayFrames + 3);
    EXPECT_NEAR(t.displayTime, before.displayTime + 3.0 / 60.0, 1e-12);
    EXPECT_EQ(game.updates + game.lateUpdates + game.fixed, 0);
    EXPECT_EQ(held.updates, 3);
    EXPECT_EQ(held.lateUpdates, 3);
    EXPECT_EQ(draws, 3);
}

TEST_F(FramePacerTest, DueFramesTakeThePacersTimeAndOnlyTheLastIsDrawn) {
    struct Case {
        const char* name;
        ScriptedPacer::Step step;
        double dt;
        int draws;
    };
    const Case cases[] = {
        {"one frame", {1, true}, 0.02, 1},
        {"four frames in one display frame", {4, true}, 0.02, 1},
        {"a seek runs frames undrawn", {50, false}, 0.02, 0},
        {"a tiny step still runs", {3, true}, 1.0 / 1440000.0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game = held = {};
        draws = 0;
        pacer.dt = c.dt;
        pacer.steps = {c.step};
        const TimeState before = engine->time();
        frames(1);
        const TimeState& t = engine->time();
        EXPECT_EQ(t.frameCount - before.frameCount, c.step.due);
        EXPECT_NEAR(t.time - before.time, c.dt * double(c.step.due), 1e-9);
        EXPECT_NEAR(t.unscaledTime - before.unscaledTime, c.dt * double(c.step.due), 1e-9);
        EXPECT_EQ(t.displayFrames - before.displayFrames, 1u);
        EXPECT_EQ(game.updates, int(c.step.due));
        EXPECT_EQ(held.updates, int(c.step.due));
        EXPECT_EQ(draws, c.draws);
    }
}

TEST_F(FramePacerTest, PhysicsFollowsThePacedGameTime) {
    // 0.02 s steps: ten 0.01 s game frames make five steps however they are spread over
    // display frames, with held frames between them.
    pacer.dt = 0.01;
    pacer.steps = {{3, true}, {0, true}, {0, true}, {7, false}, {0, true}};
    const std::uint64_t steps = engine->time().physicsSteps;
    frames(5);
    EXPECT_EQ(engine->time().physicsSteps - steps, 5u);
    EXPECT_EQ(game.fixed, 5);
}

TEST_F(FramePacerTest, WithoutAPacerDisplayAndGameFramesAgree) {
    engine->setPacer(nullptr);
    engine->setFrameTimeSource(nullptr);
    const TimeState before = engine->time();
    frames(4);
    const TimeState& t = engine->time();
    EXPECT_EQ(t.frameCount - before.frameCount, 4u);
    EXPECT_EQ(t.displayFrames - before.displayFrames, 4u);
    EXPECT_NEAR(t.displayTime - before.displayTime, t.unscaledTime - before.unscaledTime, 1e-12);
    EXPECT_EQ(game.updates, 4);
    EXPECT_EQ(draws, 4);
}

namespace {

// Logs what the engine asks of a window: a backend that shows its frames late (a software
// rasteriser) swaps the frame before in beforeDrawing, so every drawn frame must be
// announced, held ones too, or a paused game would draw over a frame nobody saw.
class ShowingBackend : public HeadlessBackend {
public:
    explicit ShowingBackend(std::vector<std::string>* log) : log_(log) {}
    void beforeDrawing() override { log_->push_back("before drawing"); }
    void present() override { log_->push_back("present"); }

private:
    std::vector<std::string>* log_;
};

struct DrawLogger : Subsystem {
    std::vector<std::string>* log;
    explicit DrawLogger(std::vector<std::string>* l) : log(l) {}
    void renderOffscreen() override { log->push_back("offscreen"); }
    void render() override { log->push_back("render"); }
};

class FrameShowingTest : public PacedTest {
protected:
    std::vector<std::string> log;
    void SetUp() override {
        engine.reset();
        engine = std::make_unique<Engine>(std::make_unique<ShowingBackend>(&log));
        engine->addSubsystem(std::make_unique<DrawLogger>(&log));
        pace();
    }
};

} // namespace

TEST_F(FrameShowingTest, EveryDrawnFrameIsAnnouncedBeforeItIsDrawn) {
    // Offscreen passes come before the last frame leaves the window: they never draw into it.
    const std::vector<std::string> drawn{"offscreen", "before drawing", "render", "present"};
    struct Case {
        const char* name;
        ScriptedPacer::Step step;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"a game frame", {1, true}, drawn},
        {"a held frame", {0, true}, drawn},
        {"several game frames, the last drawn", {3, true}, drawn},
        {"a seek draws nothing", {20, false}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        pacer.steps = {c.step};
        frames(1);
        EXPECT_EQ(log, c.expected);
    }
}
