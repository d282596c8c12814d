// Playback pacing: however a recorded run of frames is watched (slowed, sped up, paused,
// sought back and forth), the frames that run are the same frames with the same times, so
// the scene ends exactly where it ends at 1x. The fixture scene is a ball bouncing down a
// tilted box and a component that integrates frame time, so a lost, doubled or
// re-timed frame shows in the figures.
#include "support/engine_fixture.h"

#include "engine/core/frame_time.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/replay/playback.h"

#include <functional>

using namespace engine;
using replay::Playback;

namespace {

class FrameSum : public Cloneable<FrameSum> {
public:
    double sum = 0.0;
    std::uint64_t frames = 0;
    void onUpdate() override { sum += Time::deltaTime() * double(++frames % 7); }
};

struct Figures {
    glm::vec3 ball{0.0f};
    glm::vec3 spin{0.0f};
    double sum = 0.0, time = 0.0;
    std::uint64_t frames = 0, steps = 0;
};

// Frame times as a window records them: mostly 1/60 s, a slow frame, a fast display, and a
// run of paused frames (a tiny game time each), in whole ticks as recordings keep them.
std::vector<double> recordedTimes() {
    std::vector<double> dts;
    for (int i = 0; i < 420; ++i)
        dts.push_back(i % 50 == 17 ? 1.0 / 20.0 : i % 9 == 4 ? 1.0 / 144.0 : 1.0 / 60.0);
    dts.insert(dts.begin() + 200, 90, 0.0001 / 60.0);
    for (double& dt : dts)
        dt = ticksToSeconds(std::max<std::int64_t>(1, toTicks(dt)));
    return dts;
}

// The recorded frames' times, handed to the engine one game frame at a time.
class Tape : public FrameTimeSource {
public:
    std::vector<double> dts;
    std::size_t next = 0;
    bool nextFrame(FrameTicks& out) override {
        if (next >= dts.size()) return false;
        out.game = out.real = toTicks(dts[next++]);
        return true;
    }
};

class PlaybackTest : public test::EngineFixture {
protected:
    const TimeState start = engine->time();
    Tape tape;
    void TearDown() override {
        engine->setPacer(nullptr);
        engine->setFrameTimeSource(nullptr);
    }

    void buildScene() {
        loadScene([](Scene&) {
            GameObject& floor = createObject("Floor");
            floor.transform().setPosition({0, -0.5f, 0});
            floor.transform().setEulerAngles({0, 0, -12});
            floor.addComponent<BoxCollider>().setSize({40, 1, 6});
            GameObject& ball = createObject("Ball");
            ball.transform().setPosition({-6, 3, 0});
            ball.addComponent<SphereCollider>().setRadius(0.4f);
            ball.addComponent<Rigidbody>().setMass(1.0f);
            createObject("Sum").addComponent<FrameSum>();
        });
    }
    // What the recording's start gives a playback: its clocks and its scene.
    void restart() {
        TimeState& t = engine->time();
        t.time = start.time;
        t.unscaledTime = start.unscaledTime;
        t.fixedTime = start.fixedTime;
        tape.next = 0;
        buildScene();
    }
    Figures figures() {
        Figures f;
        GameObject* ball = find("Ball");
        f.ball = ball->transform().position();
        f.spin = ball->getComponent<Rigidbody>()->angularVelocity();
        auto* sum = find("Sum")->getComponent<FrameSum>();
        f.sum = sum->sum;
        f.frames = sum->frames;
        f.time = engine->time().time - start.time;
        return f;
    }
    // Plays the recorded frames with `watch` steering the playback each display frame, until
    // they have all run.
    Figures play(const std::function<void(Playback&, int displayFrame)>& watch) {
        restart();
        tape.dts = recordedTimes();
        Playback playback(tape.dts, [this] { restart(); });
        engine->setPacer(&playback);
        engine->setFrameTimeSource(&tape);
        for (int i = 0; i < 20000 && !playback.atEnd(); ++i) {
            watch(playback, i);
            engine->frame();
        }
        engine->setPacer(nullptr);
        engine->setFrameTimeSource(nullptr);
        EXPECT_TRUE(playback.atEnd());
        EXPECT_NEAR(playback.position(), playback.length(), 1e-9);
        return figures();
    }
};

void expectSame(const Figures& a, const Figures& b) {
    EXPECT_EQ(a.ball, b.ball);
    EXPECT_EQ(a.spin, b.spin);
    EXPECT_EQ(a.sum, b.sum);
    EXPECT_EQ(a.frames, b.frames);
    EXPECT_EQ(a.time, b.time);
}

} // namespace

TEST_F(PlaybackTest, EveryWayOfWatchingEndsWhereOneTimesSpeedEnds) {
    const Figures oneX = play([](Playback&, int) {});
    ASSERT_EQ(oneX.frames, recordedTimes().size());
    ASSERT_LT(oneX.ball.y, 2.0f); // it fell and rolled: the figures are worth comparing

    struct Case {
        const char* name;
        std::function<void(Playback&, int)> watch;
    };
    const Case cases[] = {
        {"quarter speed",
         [](Playback& p, int i) {
             if (i == 0) p.setSpeed(0.25);
         }},
        {"four times",
         [](Playback& p, int i) {
             if (i == 0) p.setSpeed(4.0);
         }},
        {"speed changes through the ride",
         [](Playback& p, int i) {
             if (i % 40 == 0) p.faster();
             if (i % 40 == 20) p.slower(), p.slower();
         }},
        {"paused a while, then on",
         [](Playback& p, int i) {
             if (i == 100) p.setPaused(true);
             if (i == 160) p.setPaused(false);
         }},
        {"seek forward past half",
         [](Playback& p, int i) {
             if (i == 30) p.seek(p.length() * 0.6);
         }},
        {"seek back to the start and again",
         [](Playback& p, int i) {
             if (i == 300) p.seek(0.0);
             if (i == 350) p.seekBy(-3.0);
         }},
        {"seek back while paused at a quarter speed",
         [](Playback& p, int i) {
             if (i == 0) p.setSpeed(0.25);
             if (i == 700) p.setPaused(true), p.seekBy(-2.0);
             if (i == 710) p.setPaused(false);
         }},
        {"seek to the end",
         [](Playback& p, int i) {
             if (i == 5) p.seek(1e9);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectSame(play(c.watch), oneX);
    }
}

TEST_F(PlaybackTest, SlowerSpeedsHoldDisplayFramesAndFasterOnesShareThem) {
    for (const double speed : Playback::kSpeeds) {
        SCOPED_TRACE(speed);
        restart();
        tape.dts.assign(240, 1.0 / 60.0);
        Playback playback(tape.dts, [this] { restart(); });
        playback.setSpeed(speed);
        engine->setPacer(&playback);
        engine->setFrameTimeSource(&tape);
        const std::uint64_t frames0 = engine->time().frameCount;
        int shown = 0;
        while (!playback.atEnd() && shown < 10000) {
            engine->frame();
            ++shown;
        }
        engine->setPacer(nullptr);
        engine->setFrameTimeSource(nullptr);
        EXPECT_EQ(engine->time().frameCount - frames0, 240u);
        EXPECT_NEAR(double(shown), 240.0 / speed, 1.0); // display frames of 1/60 s
    }
}

TEST_F(PlaybackTest, PausedPlaybackStandsStillAndSeeksWithinIt) {
    restart();
    tape.dts.assign(120, 1.0 / 60.0);
    Playback playback(tape.dts, [this] { restart(); });
    engine->setPacer(&playback);
    engine->setFrameTimeSource(&tape);
    frames(30);
    playback.setPaused(true);
    const Figures at30 = figures();
    frames(50);
    expectSame(figures(), at30);
    EXPECT_EQ(playback.framesPlayed(), 30u);
    playback.seek(1.0); // 60 frames in, forward while paused
    frames(1);
    EXPECT_EQ(playback.framesPlayed(), 60u);
    playback.seek(0.25); // back, while paused
    frames(1);
    EXPECT_EQ(playback.framesPlayed(), 15u);
    frames(20);
    EXPECT_EQ(playback.framesPlayed(), 15u);
}
