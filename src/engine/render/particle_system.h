#pragma once
// Particle effects: dirt from a wheel, fireworks, a reward splash. Particles are simulated
// on the CPU in onUpdate with scaled time × simulationSpeed and drawn as soft round
// billboards. All systems together stay within the quality level's particle budget.
#include "engine/core/component.h"

#include <glm/glm.hpp>
#include <vector>

namespace engine {

enum class SimulationSpace { Local, World };
enum class EmitShape { Cone, Sphere, Point };

struct ParticleBurst {
    float time = 0.0f; // seconds into the cycle
    int count = 10;
};

struct Particle {
    glm::vec3 position{0.0f}; // in the system's simulation space
    glm::vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 1.0f;
    glm::vec4 color{1.0f};
};

class ParticleSystem : public Cloneable<ParticleSystem> {
public:
    // Main.
    float duration = 5.0f;
    bool loop = true;
    bool playOnAwake = true;
    glm::vec2 startLifetime{1.0f, 2.0f}; // random between min and max
    glm::vec2 startSpeed{2.0f, 4.0f};
    glm::vec2 startSize{0.2f, 0.4f};
    glm::vec4 startColor{1.0f};
    glm::vec4 startColor2{1.0f};  // random blend between the two start colours
    float gravityModifier = 0.0f; // × 9.81 m/s² downwards in world space
    SimulationSpace simulationSpace = SimulationSpace::Local;
    float simulationSpeed = 1.0f;
    int maxParticles = 1000;
    // Emission.
    float rateOverTime = 10.0f; // particles per second
    std::vector<ParticleBurst> bursts;
    // Shape: emission around the local +y axis.
    EmitShape shape = EmitShape::Cone;
    float angle = 25.0f; // cone half angle, degrees
    float radius = 0.1f; // spawn radius
    // Over the lifetime: colour and size multipliers go from 1 to these.
    glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float endSize = 1.0f;
    bool additive = false;

    void play();
    void stop();  // stops emitting; live particles finish their lives
    void clear(); // removes every live particle
    void emit(int count);
    bool isPlaying() const { return rt_.playing; }
    bool isEmitting() const { return rt_.playing && rt_.emitting; }
    int particleCount() const { return static_cast<int>(rt_.particles.size()); }
    const std::vector<Particle>& particles() const { return rt_.particles; }
    float time() const { return rt_.time; }
    // Advances by `seconds` of effect time (before simulationSpeed).
    void simulate(float seconds);
    // Live particles of every system in this process.
    static int liveParticles();

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void onUpdate() override;

private:
    // Runtime state is not copied by instantiate().
    struct Runtime {
        Runtime() = default;
        Runtime(const Runtime&) {}
        Runtime& operator=(const Runtime&) { return *this; }
        std::vector<Particle> particles;
        bool playing = false;
        bool emitting = false;
        float time = 0.0f;    // into the current cycle
        float pending = 0.0f; // fractional particles owed by the rate
        std::size_t nextBurst = 0;
        bool autoPlay = false;
    };
    void spawn(int count);
    void removeAll();
    Runtime rt_;
};

} // namespace engine
