/*
 * Simulates particles on the CPU and keeps one live count for all systems. play() and stop() only
 * set state; onUpdate() calls simulate(), which ages and moves the particles first and then emits
 * new ones through spawn(), where the limits apply. New particles therefore start at age 0 and
 * first move in the next step.
 */
#include "engine/render/particle_system.h"

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/render/quality.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// The sum of all systems' particle vectors. Code that grows or shrinks one must adjust this too,
// or the budget in spawn() drifts for every system.
int g_live = 0;

float between(glm::vec2 r) {
    return r.x == r.y ? r.x : Random::range(r.x, r.y);
}

// Bands of equal height on a sphere have equal area, so a uniform z with a uniform angle spreads
// directions evenly instead of crowding the poles.
glm::vec3 onUnitSphere() {
    const float z = Random::range(-1.0f, 1.0f);
    const float phi = Random::range(0.0f, glm::two_pi<float>());
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(phi), r * std::sin(phi), z};
}
} // namespace

int ParticleSystem::liveParticles() {
    return g_live;
}

void ParticleSystem::play() {
    rt_.autoPlay = false;
    // A system already playing keeps its place in the cycle, so a repeated call does not fire past
    // bursts again; after stop() the cycle starts over.
    if (!rt_.playing) {
        rt_.time = 0.0f;
        rt_.nextBurst = 0;
        rt_.pending = 0.0f;
    }
    rt_.playing = true;
    rt_.emitting = true;
}

void ParticleSystem::stop() {
    // Cancels a pending play-on-awake, so a stop() before the first update holds.
    rt_.autoPlay = false;
    rt_.playing = false;
    rt_.emitting = false;
}

void ParticleSystem::clear() {
    removeAll();
}

void ParticleSystem::removeAll() {
    g_live -= static_cast<int>(rt_.particles.size());
    rt_.particles.clear();
}

void ParticleSystem::emit(int count) {
    spawn(count);
}

// Fields are usually set right after addComponent, so play-on-awake is decided on the
// first update after the object becomes active.
void ParticleSystem::onEnable() {
    rt_.autoPlay = true;
}

void ParticleSystem::onDisable() {
    stop();
    removeAll();
}

void ParticleSystem::onDestroy() {
    removeAll();
}

void ParticleSystem::onUpdate() {
    if (rt_.autoPlay) {
        rt_.autoPlay = false;
        if (playOnAwake) play();
    }
    simulate(Time::deltaTime());
}

void ParticleSystem::spawn(int count) {
    const int budget = QualitySettings::current().particleBudget;
    // The tightest limit wins: asked for 50 with 980 of 1000 used here and 990 of a 1000 budget
    // used overall, it spawns 10. The result is negative when the budget has dropped below the
    // live count.
    count = std::min({count, maxParticles - particleCount(), budget - g_live});
    if (count <= 0) return;
    const Transform& t = transform();
    const glm::mat4 toWorld = t.localToWorldMatrix();
    for (int i = 0; i < count; ++i) {
        glm::vec3 dir{0, 1, 0};
        if (shape == EmitShape::Sphere) {
            dir = onUnitSphere();
        } else if (shape == EmitShape::Cone) {
            // The square root spreads directions over the cone instead of bunching them at the
            // axis: a random 0.25 gives half the angle, 12.5 of 25 degrees.
            const float a = glm::radians(angle) * std::sqrt(Random::value());
            const float phi = Random::range(0.0f, glm::two_pi<float>());
            dir = {std::sin(a) * std::cos(phi), std::cos(a), std::sin(a) * std::sin(phi)};
        }
        Particle p;
        p.position = shape == EmitShape::Point ? glm::vec3(0.0f) : dir * radius * Random::value();
        p.velocity = dir * between(startSpeed);
        // World particles are converted once, here, and then no longer follow the object. The mat3
        // drops the translation, but the object's rotation and scale still act on the velocity.
        if (simulationSpace == SimulationSpace::World) {
            p.position = glm::vec3(toWorld * glm::vec4(p.position, 1.0f));
            p.velocity = glm::mat3(toWorld) * p.velocity;
        }
        p.lifetime = std::max(0.01f, between(startLifetime));
        p.size = between(startSize);
        p.color = glm::mix(startColor, startColor2, Random::value());
        rt_.particles.push_back(p);
    }
    g_live += count;
}

void ParticleSystem::simulate(float seconds) {
    const float dt = seconds * simulationSpeed;
    if (dt <= 0.0f) return;

    // Age and move the living.
    glm::vec3 gravity{0.0f, -9.81f * gravityModifier, 0.0f};
    if (simulationSpace == SimulationSpace::Local) gravity = transform().inverseTransformDirection(gravity);
    auto& ps = rt_.particles;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < ps.size(); ++i) {
        Particle& p = ps[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        // Survivors slide down over the dead in place and keep their order; kept never passes i,
        // so no unread particle is overwritten.
        ps[kept++] = p;
    }
    g_live -= static_cast<int>(ps.size() - kept);
    ps.resize(kept);

    // Emit: the rate, then bursts due in this step; wrap around at the end of a cycle.
    const float cycle = std::max(duration, 0.01f);
    float remaining = dt;
    // Splits the step at cycle ends: 0.5 s from 4.8 in a 5 s loop runs 0.2, wraps and runs 0.3.
    while (remaining > 0.0f && rt_.emitting) {
        const float step = std::min(remaining, cycle - rt_.time);
        const float from = rt_.time, to = rt_.time + step;
        const bool cycleEnds = to >= cycle - 1e-6f;
        // Carries the fraction over: 10 per second in 0.05 s steps owes half a particle each time,
        // so one appears every second step.
        rt_.pending += rateOverTime * step;
        const int n = static_cast<int>(rt_.pending);
        rt_.pending -= static_cast<float>(n);
        spawn(n);
        for (; rt_.nextBurst < bursts.size(); ++rt_.nextBurst) {
            const auto& b = bursts[rt_.nextBurst];
            // Stops at the first burst not yet due, so bursts must be sorted by time. The end of a
            // cycle fires all that remain, even those timed past the duration.
            if (!(b.time < to || cycleEnds || (from == 0.0f && b.time <= 0.0f))) break;
            spawn(b.count);
        }
        rt_.time = to;
        remaining -= step;
        if (cycleEnds) {
            if (loop) {
                rt_.time = 0.0f;
                rt_.nextBurst = 0;
            } else {
                rt_.emitting = false;
            }
        }
    }
    if (!rt_.emitting && ps.empty()) rt_.playing = false;
}

} // namespace engine
