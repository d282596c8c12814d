#pragma once
// The physics world of an engine: a Subsystem stepped by the engine's fixed step. Bodies of
// the loaded scenes live in it; objects kept across scenes keep theirs. Each fixed step is
// split into small internal steps so that fast wheels and hard landings stay stable.
// Game code talks to it through Physics (below) and the components.
#include "engine/core/engine.h"
#include "engine/physics/physics_types.h"
#include "engine/render/render_hooks.h"

#include <memory>
#include <string>

namespace engine {

struct PhysicsWorldImpl;

struct PhysicsSettings {
    double internalStep = 0.0025; // seconds per internal step
    // Ten are as good as twenty for the bike's feel (docs/physics.md) at half the solver's cost.
    int solverIterations = 10;
};

// The simulation of one engine. It also tells the renderer where moving bodies are drawn
// (between their last two simulated poses, so a 50 Hz simulation looks smooth at any frame
// rate; kinematic bodies are drawn where their transform is) and gives it the collider view
// (--physics-debug) to draw over the scene.
class PhysicsWorld : public Subsystem, public RenderPoseSource, public DebugLineSource {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;

    void physicsStep(double dt) override;
    void shutdown() override;
    bool renderPose(const GameObject& object, glm::vec3& position, glm::quat& rotation) const override;
    std::vector<RenderLine> debugLines() const override;
    // With the old scene gone and nothing of the physics left (no body, collider or joint
    // kept across scenes), the next scene starts on a fresh simulation, its layers all
    // colliding again: how a ride goes never depends on what was simulated or switched off
    // before it (the menu's garage bike, an earlier try that crashed). Settings and gravity
    // stay.
    void sceneUnloaded() override;

    PhysicsSettings& settings();
    // Counts for reports and benchmarks.
    int bodyCount() const;
    int contactPairCount() const;

    PhysicsWorldImpl& impl() { return *impl_; }
    // The world of the current engine.
    static PhysicsWorld& current();

private:
    std::unique_ptr<PhysicsWorldImpl> impl_;
};

struct Physics {
    // Every layer but "Ignore Raycast".
    static unsigned defaultRaycastLayers();
    // Nearest collider along the ray within maxDistance whose layer is in layerMask.
    // Colliders the ray starts inside are never reported.
    static bool raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                        RaycastHit& hit, unsigned layerMask = defaultRaycastLayers());
    static bool raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = 1e6f,
                        unsigned layerMask = defaultRaycastLayers());

    static void ignoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool getIgnoreLayerCollision(int layerA, int layerB);
    static void ignoreCollision(Collider& a, Collider& b, bool ignore = true);
    static bool getIgnoreCollision(const Collider& a, const Collider& b);

    static void setGravity(const glm::vec3& g);
    static glm::vec3 gravity();

    // How far the frame is between the last physics step and the next one, in [0, 1].
    static float interpolationAlpha();

    // Collider outlines for a debug view. The renderer draws them while debugView() is on.
    static std::vector<DebugLine> debugLines();
    static void setDebugView(bool on);
    static bool debugView();
};

} // namespace engine
