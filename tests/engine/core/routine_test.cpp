// Timed routines: every wait kind under normal, tiny and zero time scale, and routines that
// must end (never resume) when their owner goes away.
#include "support/engine_fixture.h"

#include <cmath>

using namespace engine;

namespace {

class Waiter : public Cloneable<Waiter> {
public:
    int steps = 0;
    // Stays at -1 until a wait has ended, as no clock reading is negative.
    double resumedAtReal = -1;
    std::uint64_t resumedAtFrame = 0;
    bool flag = false;

    Routine waitSeconds(double s) {
        co_await wait::seconds(s);
        mark();
    }
    Routine waitRealtime(double s) {
        co_await wait::realtime(s);
        mark();
    }
    Routine waitFrame() {
        co_await wait::frame();
        mark();
    }
    Routine waitUntil() {
        // The condition reads the member through this, so a test can end the wait by setting flag
        // from outside.
        co_await wait::until([this] { return flag; });
        mark();
    }
    Routine waitPhysics() {
        co_await wait::physicsStep();
        mark();
    }
    Routine waitEnd() {
        co_await wait::endOfFrame();
        mark();
    }
    Routine forever() {
        for (;;) {
            co_await wait::frame();
            ++steps;
        }
    }
    Routine child() {
        co_await wait::seconds(0.5);
        ++steps;
    }
    // The inner routine belongs to other, not to this component, so destroying other cancels it
    // while this one is still waiting.
    Routine parent(Waiter* other) {
        co_await other->startRoutine(other->child());
        mark();
    }
    void mark() {
        ++steps;
        resumedAtReal = Time::unscaledTime();
        resumedAtFrame = Time::frameCount();
    }
};

class RoutineTest : public test::EngineFixture {
protected:
    Waiter& waiter(const std::string& name = "w") { return createObject(name).addComponent<Waiter>(); }
};

struct WaitCase {
    const char* name;
    float timeScale;
    // A member pointer lets one table drive both waits that take a number of seconds.
    Routine (Waiter::*start)(double);
    double amount;
    bool resumesWithinTwoSeconds;
};

} // namespace

TEST_F(RoutineTest, TimedWaitsUnderEachTimeScale) {
    const WaitCase cases[] = {
        {"seconds at 1", 1.0f, &Waiter::waitSeconds, 1.0, true},
        {"seconds at 0.0001", 0.0001f, &Waiter::waitSeconds, 0.0001, true}, // 1 s real
        {"seconds at 0 stall", 0.0f, &Waiter::waitSeconds, 0.001, false},
        {"realtime at 1", 1.0f, &Waiter::waitRealtime, 1.0, true},
        {"realtime at 0.0001", 0.0001f, &Waiter::waitRealtime, 1.0, true},
        {"realtime at 0", 0.0f, &Waiter::waitRealtime, 1.0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Time::setTimeScale(c.timeScale);
        Waiter& w = waiter(c.name);
        const double start = Time::unscaledTime();
        // Each case has its own object. The stalled wait at scale 0 may go on once the scale is
        // back at 1, but it then counts on its own waiter.
        w.startRoutine((w.*c.start)(c.amount));
        runFor(2.0);
        if (c.resumesWithinTwoSeconds) {
            EXPECT_EQ(w.steps, 1);
            // Each resuming case is laid out to take one real second: 0.0001 scaled seconds at
            // scale 0.0001 is 1 s. The tolerance is a frame and a half, 0.025 s, since waits end
            // on frame boundaries.
            EXPECT_NEAR(w.resumedAtReal - start, 1.0, 1.5 / 60.0);
        } else {
            EXPECT_EQ(w.steps, 0);
        }
        Time::setTimeScale(1.0f);
    }
}

TEST_F(RoutineTest, ZeroWaitResumesOnALaterFrame) {
    Waiter& w = waiter();
    frames(1);
    const auto startFrame = Time::frameCount();
    w.startRoutine(w.waitSeconds(0.0));
    // A wait of zero still gives up control; the routine does not run through inside startRoutine.
    EXPECT_EQ(w.steps, 0);
    frames(1);
    EXPECT_EQ(w.steps, 1);
    EXPECT_EQ(w.resumedAtFrame, startFrame + 1);
}

TEST_F(RoutineTest, FrameUntilPhysicsAndEndOfFrameWaits) {
    Waiter& a = waiter("a");
    Waiter& b = waiter("b");
    Waiter& c = waiter("c");
    Waiter& d = waiter("d");
    a.startRoutine(a.waitFrame());
    b.startRoutine(b.waitUntil());
    // A physics step is 0.02 s. One frame brings 0.0167 s, too little; two bring 0.0333 s, so this
    // wait ends in the second frame.
    c.startRoutine(c.waitPhysics());
    d.startRoutine(d.waitEnd());
    EXPECT_EQ(a.steps + b.steps + c.steps + d.steps, 0);
    frames(1);
    EXPECT_EQ(a.steps, 1);
    EXPECT_EQ(b.steps, 0);
    EXPECT_EQ(c.steps, 0) << "no physics step in the first 1/60 s";
    EXPECT_EQ(d.steps, 1);
    frames(1);
    EXPECT_EQ(c.steps, 1);
    b.flag = true;
    frames(1);
    EXPECT_EQ(b.steps, 1);
}

TEST_F(RoutineTest, RoutinesEndWithTheirOwner) {
    struct EndCase {
        const char* name;
        std::function<void(RoutineTest&, Waiter&)> end;
    };
    const EndCase cases[] = {
        {"destroyed", [](RoutineTest&, Waiter& w) { destroy(w.gameObject()); }},
        {"component destroyed", [](RoutineTest&, Waiter& w) { destroy(w); }},
        {"deactivated", [](RoutineTest&, Waiter& w) { w.gameObject().setActive(false); }},
        {"parent deactivated", [](RoutineTest&, Waiter& w) { w.transform().parent()->gameObject().setActive(false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& holder = createObject(std::string("holder ") + c.name);
        Waiter& w = createObject(c.name, &holder.transform()).addComponent<Waiter>();
        w.startRoutine(w.forever());
        frames(3);
        EXPECT_EQ(w.steps, 3);
        c.end(*this, w);
        // Taken straight after the end action. A destroy is only marked at this point, so the
        // component can still be read.
        const int before = w.steps;
        // The counter would move if a dead routine resumed (the object may be gone: read it
        // only while it is still there).
        Ref<Waiter> ref(&w);
        frames(3);
        if (ref) {
            EXPECT_EQ(ref->steps, before);
        }
    }
    // Checked once after all the cases, so a routine left over by any of them would show.
    EXPECT_EQ(engine->routineCount(), 0u);
}

TEST_F(RoutineTest, RoutinesEndWhenTheSceneUnloads) {
    Waiter* w = nullptr;
    loadScene([&](Scene& s) { w = &s.createObject("w").addComponent<Waiter>(); });
    w->startRoutine(w->forever());
    frames(2);
    // From here w points to a destroyed component, so the check goes through the engine's count
    // and not through steps.
    loadScene([](Scene&) {}, "Empty");
    frames(2);
    EXPECT_EQ(engine->routineCount(), 0u);
}

TEST_F(RoutineTest, AwaitingACancelledRoutineDoesNotHang) {
    Waiter& parent = waiter("parent");
    Waiter& child = waiter("child");
    parent.startRoutine(parent.parent(&child));
    frames(2);
    EXPECT_EQ(parent.steps, 0);
    // The child's wait has run for only two frames of its 0.5 s, so the parent can resume only
    // because of the cancel.
    destroy(child.gameObject()); // cancels the child's routine
    frames(1);
    EXPECT_EQ(parent.steps, 1) << "the parent goes on once the awaited routine is gone";
}

TEST_F(RoutineTest, AwaitedRoutineFinishingResumesTheParent) {
    Waiter& parent = waiter("parent");
    Waiter& child = waiter("child");
    parent.startRoutine(parent.parent(&child));
    // A little more than the child's 0.5 s, leaving frames for the parent to go on after it.
    runFor(0.6);
    EXPECT_EQ(child.steps, 1);
    EXPECT_EQ(parent.steps, 1);
}

TEST_F(RoutineTest, RoutineThatDestroysItsOwnObjectStopsCleanly) {
    struct SelfDestruct : Cloneable<SelfDestruct> {
        int after = 0;
        Routine run() {
            co_await wait::frame();
            // Only marks the object, so the routine runs on to its next wait and is dropped there
            // when the frame ends, not while its own code is running.
            destroy(gameObject());
            co_await wait::frame();
            ++after; // never reached
        }
    };
    auto& s = createObject("s").addComponent<SelfDestruct>();
    s.startRoutine(s.run());
    frames(3);
    EXPECT_EQ(find("s"), nullptr);
    EXPECT_EQ(engine->routineCount(), 0u);
}

TEST_F(RoutineTest, DelayedCallsRunOnScaledTimeSurviveDeactivationAndEndWithTheComponent) {
    struct Delayed : Cloneable<Delayed> {
        int calls = 0;
        void ping() { ++calls; }
    };
    auto& d = createObject("d").addComponent<Delayed>();
    d.invoke(&Delayed::ping, 0.5);
    // A routine would end here, as the deactivated case above shows; a delayed call keeps
    // counting.
    d.gameObject().setActive(false);
    runFor(0.4);
    EXPECT_EQ(d.calls, 0);
    // Brings the total to 0.6 s, past the 0.5 s delay that 0.4 s had not reached.
    runFor(0.2);
    EXPECT_EQ(d.calls, 1) << "delayed calls survive deactivation";
    d.gameObject().setActive(true);
    d.invoke(&Delayed::ping, 0.5);
    Ref<Delayed> ref(&d);
    // Destroys the component alone. Its object stays, and the ref shows that the component has
    // gone with its second call still pending.
    destroy(d);
    runFor(1.0);
    EXPECT_FALSE(ref);
}

TEST_F(RoutineTest, PhysicsStepsPerFrameFollowScaledTimeWithTheCap) {
    struct StepCase {
        const char* name;
        double frame;
        float scale;
        int frames;
        std::uint64_t steps;
    };
    // Steps are scaled time over 0.02 s: 1 s gives 50 and half speed 25. The long frame is cut to
    // 0.333 s, which holds 16 whole steps. At the tiny scale 600 frames add up to 0.001 s, less
    // than one step.
    const StepCase cases[] = {
        {"60 fps for 1 s", 1.0 / 60.0, 1.0f, 60, 50},
        {"30 fps for 1 s", 1.0 / 30.0, 1.0f, 30, 50},
        {"one long frame is capped at 1/3 s", 2.0, 1.0f, 1, 16},
        {"half speed", 1.0 / 60.0, 0.5f, 60, 25},
        {"paused", 1.0 / 60.0, 0.0f, 60, 0},
        {"tiny scale", 1.0 / 60.0, 0.0001f, 600, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new engine with its own frame length, so the step count starts from
        // zero. The old one is torn down before its successor is made.
        engine.reset();
        auto b = std::make_unique<HeadlessBackend>(c.frame);
        engine = std::make_unique<Engine>(std::move(b));
        Time::setTimeScale(c.scale);
        frames(c.frames);
        EXPECT_EQ(engine->time().physicsSteps, c.steps);
    }
}

TEST_F(RoutineTest, FixedUpdateSeesTheFixedStepAsDeltaTime) {
    struct Fixed : Cloneable<Fixed> {
        float seen = 0;
        void onFixedUpdate() override { seen = Time::deltaTime(); }
    };
    auto& f = createObject("f").addComponent<Fixed>();
    // Three frames are 0.05 s, enough for two fixed steps. The value seen must be the step of 0.02
    // s and not the frame's 0.0167 s.
    frames(3);
    EXPECT_FLOAT_EQ(f.seen, 0.02f);
}
