// Particle systems without a window: emission, bursts, lifetime, speed, spaces, budget.
#include "engine/backend/backend.h"
#include "engine/core/engine.h"
#include "engine/render/particle_system.h"
#include "engine/render/quality.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Runs the engine with a fixed frame time of 0.01 s, so engine.run(100) is one second and the
// particle counts can be predicted. Quality is a global setting, which is why it is raised to
// level 5 for the test and put back afterwards.
class ParticleTest : public ::testing::Test {
protected:
    void SetUp() override { QualitySettings::setQualityLevel(5); }
    void TearDown() override { QualitySettings::setQualityLevel(QualitySettings::defaultLevel); }
    // Builds a system that emits count particles once, at time 0, and nothing else. Equal lower
    // and upper lifetimes take out the randomness, so the whole burst dies together. Tests can
    // still adjust the returned system before the first run.
    ParticleSystem& burst(int count, float lifetime) {
        GameObject& go = createObject("Burst");
        auto& ps = go.addComponent<ParticleSystem>();
        ps.rateOverTime = 0;
        ps.loop = false;
        ps.duration = 1.0f;
        ps.bursts = {{0.0f, count}};
        ps.startLifetime = {lifetime, lifetime};
        return ps;
    }
    Engine engine{std::make_unique<HeadlessBackend>(0.01)};
};

TEST_F(ParticleTest, BurstLivesItsLifetimeThenTheSystemStops) {
    auto& ps = burst(40, 0.5f);
    engine.run(1);
    EXPECT_TRUE(ps.isPlaying());
    EXPECT_EQ(ps.particleCount(), 40);
    // 46 frames are 0.46 s, just short of the 0.5 s lifetime; the next ten bring it to 0.56 s and
    // every particle is gone.
    engine.run(45);
    EXPECT_EQ(ps.particleCount(), 40);
    engine.run(10);
    EXPECT_EQ(ps.particleCount(), 0);
    engine.run(60); // past the one-second cycle: nothing more to emit
    EXPECT_FALSE(ps.isPlaying());
}

TEST_F(ParticleTest, RateEmitsPerSecondAndStopKeepsLiveParticles) {
    GameObject& go = createObject("Dirt");
    auto& ps = go.addComponent<ParticleSystem>();
    ps.rateOverTime = 50;
    // A lifetime far longer than the test means that no particle dies, so the count equals the
    // number emitted: 50 per second for 1 s.
    ps.startLifetime = {10, 10};
    engine.run(100); // 1 s
    EXPECT_NEAR(ps.particleCount(), 50, 1);
    // Stopping ends emission but leaves existing particles alive, while clear() removes them at
    // once.
    ps.stop();
    EXPECT_FALSE(ps.isPlaying());
    engine.run(50);
    EXPECT_NEAR(ps.particleCount(), 50, 1);
    ps.clear();
    EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(ParticleTest, SimulationSpeedThreeRunsThreeTimesFaster) {
    auto& ps = burst(10, 0.9f);
    ps.simulationSpeed = 3.0f;
    engine.run(35); // 0.35 s × 3 > 0.9 s of effect time
    EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(ParticleTest, NotPlayedOnAwakeWaitsForPlayAndLoopsBursts) {
    GameObject& go = createObject("Fireworks");
    auto& ps = go.addComponent<ParticleSystem>();
    ps.playOnAwake = false;
    ps.rateOverTime = 0;
    ps.duration = 0.5f;
    ps.bursts = {{0.0f, 5}, {0.25f, 7}};
    ps.startLifetime = {10, 10};
    // These 0.2 s of idling must not count towards the cycle, or the burst times after play()
    // would be shifted.
    engine.run(20);
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_EQ(ps.particleCount(), 0);
    ps.play();
    engine.run(20); // 0.2 s: first burst
    EXPECT_EQ(ps.particleCount(), 5);
    engine.run(10); // 0.3 s: second burst
    EXPECT_EQ(ps.particleCount(), 12);
    engine.run(25); // 0.55 s: the loop starts again
    // The new cycle began at 0.5 s and is 0.05 s old, so the burst at time 0 has fired again: 12 +
    // 5 = 17. The second burst is not due until 0.75 s.
    EXPECT_EQ(ps.particleCount(), 17);
}

TEST_F(ParticleTest, LocalParticlesFollowTheirObjectWorldOnesStay) {
    const std::pair<SimulationSpace, bool> cases[] = {{SimulationSpace::Local, true},
                                                      {SimulationSpace::World, false}};
    for (auto [space, follows] : cases) {
        auto& ps = burst(1, 10.0f);
        ps.simulationSpace = space;
        // With no speed and a point emitter, the particle can only change place by following its
        // object.
        ps.startSpeed = {0, 0};
        ps.shape = EmitShape::Point;
        engine.run(1);
        ps.transform().setPosition({10, 0, 0});
        engine.run(1);
        ASSERT_EQ(ps.particleCount(), 1);
        const glm::vec3 p = ps.particles()[0].position;
        // Local particles store positions relative to their object and have to be transformed
        // before comparing; world particles are already in world space.
        const glm::vec3 world = space == SimulationSpace::Local ? ps.transform().transformPoint(p) : p;
        EXPECT_NEAR(world.x, follows ? 10.0f : 0.0f, 1e-4f);
    }
}

TEST_F(ParticleTest, GravityPullsDownInWorldSpace) {
    auto& ps = burst(1, 10.0f);
    ps.startSpeed = {0, 0};
    ps.gravityModifier = 1.0f;
    ps.transform().setEulerAngles({0, 0, 180}); // upside down: gravity still goes to world -y
    ps.simulationSpace = SimulationSpace::Local;
    // Roughly one second of fall from rest: half of 9.81 times 1² is about 4.9 m. The 0.1
    // tolerance covers the error of stepping in 0.01 s frames.
    engine.run(101);
    const glm::vec3 world = ps.transform().transformPoint(ps.particles()[0].position);
    EXPECT_NEAR(world.y, -0.5f * 9.81f * 1.0f, 0.1f);
}

TEST_F(ParticleTest, DeactivationClearsAndReactivationPlaysAgain) {
    auto& ps = burst(20, 5.0f);
    engine.run(1);
    ps.gameObject().setActive(false);
    // Checked without running a frame, so deactivation has to clear the particles by itself.
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.isPlaying());
    ps.gameObject().setActive(true);
    engine.run(1);
    // The cycle starts over from time 0, so the burst fires a second time.
    EXPECT_EQ(ps.particleCount(), 20);
}

TEST_F(ParticleTest, QualityBudgetCapsAllSystemsTogether) {
    // The live count is shared by all systems, so particles that existed before this test have to
    // be included in the sum.
    const int before = ParticleSystem::liveParticles();
    QualitySettings::setQualityLevel(0);
    const int budget = QualitySettings::current().particleBudget;
    // The first system asks for the entire budget and the second for 50 more, so the cap must take
    // effect. How the two share it is left open; only the total is fixed.
    auto& a = burst(budget, 5.0f);
    auto& b = burst(50, 5.0f);
    engine.run(1);
    EXPECT_EQ(a.particleCount() + b.particleCount() + before, budget);
    const int held = b.particleCount();
    QualitySettings::setQualityLevel(5); // a bigger budget lets more in
    // Emits straight away without a frame. All 50 must arrive, which shows that the limit is read
    // from the current level and not kept from the earlier one.
    b.emit(50);
    EXPECT_EQ(b.particleCount(), held + 50);
}

} // namespace
