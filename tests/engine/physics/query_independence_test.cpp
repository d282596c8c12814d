// A ride must not depend on who looked at the world between physics steps: ray casts (the
// autopilot's, a camera's) between steps leave the simulation exactly as it would have gone.
#include "engine/backend/backend.h"
#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using namespace engine;

// Tilts its object a little every frame, as an animated seesaw does through its transform,
// and slides it to and fro, so what it overlaps keeps changing.
class Tilter : public Cloneable<Tilter> {
public:
    void onUpdate() override {
        angle += 3.0f * Time::deltaTime();
        transform().setRotation(glm::angleAxis(0.25f * std::sin(angle), glm::vec3(0, 0, 1)));
        transform().setPosition({x + 2.5f * std::sin(2.0f * angle), 0, 0});
    }
    float angle = 0.0f, x = 0.0f;
};

constexpr int kBoxes = 24;

glm::vec3 start(int i) {
    return {-4.0f + 1.7f * float(i % 24), 1.0f + 0.9f * float(i % 3), 0.8f * float(i % 2)};
}

struct Pose {
    glm::vec3 p;
    glm::quat q;
};

// A tilting static plank with boxes tumbling onto it, run at 60 frames a second (so some
// frames take no physics step), with or without a ray cast in every frame.
std::vector<Pose> ride(bool castRays) {
    Engine engine(std::make_unique<HeadlessBackend>(1.0 / 60.0));
    SceneDefinition def;
    def.name = "Seesaw";
    def.build = [](Scene&, const ScenePrepared&) {
        for (int k = 0; k < 3; ++k) {
            GameObject& plank = createObject("Plank" + std::to_string(k));
            plank.transform().setPosition({14.0f * float(k), 0, 0});
            plank.addComponent<BoxCollider>().setSize({12, 0.4f, 4});
            auto& tilt = plank.addComponent<Tilter>();
            tilt.angle = float(k);
            tilt.x = 14.0f * float(k);
        }
        for (int i = 0; i < kBoxes; ++i) {
            GameObject& b = createObject("Box" + std::to_string(i));
            b.transform().setPosition(start(i));
            b.addComponent<BoxCollider>().setSize(glm::vec3(0.6f));
            b.addComponent<Rigidbody>().setMass(1.0f);
        }
    };
    engine.loadSceneNow(def);
    for (int f = 0; f < 600; ++f) {
        engine.frame();
        if (castRays) Physics::raycast({float(f % 40) - 4.0f, 6, 0}, {0, -1, 0}, 10.0f);
    }
    std::vector<Pose> out;
    for (auto* rb : engine.activeComponents<Rigidbody>())
        out.push_back({rb->position(), rb->rotation()});
    return out;
}

TEST(QueryIndependence, RayCastsBetweenStepsLeaveTheSimulationAsItWas) {
    const auto quiet = ride(false), watched = ride(true);
    ASSERT_EQ(quiet.size(), watched.size());
    for (std::size_t i = 0; i < quiet.size(); ++i) {
        EXPECT_EQ(0, std::memcmp(&quiet[i], &watched[i], sizeof(Pose))) << "body " << i;
        // The boxes really fell and tumbled: a still scene would prove nothing.
        EXPECT_GT(glm::length(quiet[i].p - start(int(i))), 0.1f) << "body " << i;
    }
}

} // namespace
