// Follow cameras and the small display components.
#include "engine/backend/backend.h"
#include "game/bike/bike_pos.h"
#include "game/bike/camera_follow_2d.h"
#include "game/bike/smooth_follow.h"
#include "game/bike/tyre_rotator.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace engine;

namespace {

// Each test gets a fresh engine whose headless backend is built with a step of 1/60 s, so 60 calls
// to frame() stand for one second.
struct CameraFixture : ::testing::Test {
    Engine engine{std::make_unique<HeadlessBackend>(1.0 / 60.0)};
};

TEST_F(CameraFixture, SmoothFollowReaches87PercentOfAHeightStepInOneSecondAndKeepsItsDistance) {
    GameObject& target = createObject("Target");
    GameObject& cam = createObject("Camera");
    auto& follow = cam.addComponent<SmoothFollow>();
    follow.target = &target;
    follow.distance = 10.0f;
    follow.height = 5.0f;
    follow.heightDamping = 2.0f;
    // This is already the rest pose for a target at the origin (5 up, 10 behind), so the first
    // frame must not move the camera and the later rise starts from 5.
    cam.transform().setPosition({0, 5, -10});
    engine.frame();
    ASSERT_NEAR(cam.transform().position().y, 5.0f, 1e-4f);

    // The target jumps up 10 units and runs along x; the camera eases up, stays behind.
    target.transform().setPosition({0, 10, 0});
    for (int i = 0; i < 60; ++i) {
        target.transform().setPosition({i * 0.3f, 10, 0});
        engine.frame();
        const glm::vec3 c = cam.transform().position();
        const glm::vec3 t = target.transform().position();
        // Measured in the ground plane alone, because the height is still lagging and would
        // distort a 3D distance.
        const float horizontal = std::hypot(c.x - t.x, c.z - t.z);
        EXPECT_NEAR(horizontal, 10.0f, 1e-4f) << "frame " << i;
        EXPECT_NEAR(c.x, t.x, 1e-4f);
    }
    // The goal height is 10 + 5 = 15, a climb of 10 from 5. Closing 2/60 of the gap each frame
    // leaves (29/30)^60 ≈ 0.13 of it, hence about 0.87 reached.
    const float reached = (cam.transform().position().y - 5.0f) / 10.0f;
    EXPECT_NEAR(reached, 0.87f, 0.01f);
    // And it looks at the target.
    const glm::vec3 toTarget = glm::normalize(target.transform().position() - cam.transform().position());
    EXPECT_GT(glm::dot(cam.transform().forward(), toTarget), 0.9999f);
}

TEST_F(CameraFixture, SmoothFollowWithoutTargetStaysPut) {
    GameObject& cam = createObject("Camera");
    cam.addComponent<SmoothFollow>();
    cam.transform().setPosition({1, 2, 3});
    engine.frame();
    EXPECT_EQ(cam.transform().position(), glm::vec3(1, 2, 3));
}

// With a yaw of 90 degrees, 10 units behind a target at the origin is (-10, y, 0). The target's
// own yaw is 0, so a camera that swung round towards that yaw would drift off z = 0.
TEST_F(CameraFixture, SmoothFollowKeepsItsYaw) {
    GameObject& target = createObject("Target");
    GameObject& cam = createObject("Camera");
    auto& follow = cam.addComponent<SmoothFollow>();
    follow.target = &target;
    cam.transform().setEulerAngles({0, 90, 0}); // looking along +x: sits 10 units toward -x
    cam.transform().setPosition({-10, 5, 0});
    engine.frame();
    EXPECT_NEAR(cam.transform().position().x, -10.0f, 1e-4f);
    EXPECT_NEAR(cam.transform().position().z, 0.0f, 1e-4f);
}

TEST_F(CameraFixture, SideViewFollowKeepsDepthAndRotation) {
    GameObject& target = createObject("Target");
    GameObject& cam = createObject("Camera");
    auto& follow = cam.addComponent<CameraFollow2D>();
    follow.target = &target;
    cam.transform().setPosition({0, 0, -12});
    cam.transform().setEulerAngles({10, 20, 0});
    const glm::quat rot = cam.transform().rotation();
    for (int i = 0; i < 5; ++i) {
        // The target's depth of 3 and its growing roll must not leak through: only x and y may
        // reach the camera, so at i = 4 it stands at (8, 2, -12).
        target.transform().setPosition({i * 2.0f, i * 0.5f, 3.0f});
        target.transform().setEulerAngles({0, 0, i * 40.0f});
        engine.frame();
        EXPECT_EQ(cam.transform().position(), glm::vec3(i * 2.0f, i * 0.5f, -12.0f));
        EXPECT_EQ(cam.transform().rotation(), rot);
    }
}

TEST_F(CameraFixture, TyreRotatorTurnsBySpeedPerFrameAndNotAtZero) {
    GameObject& still = createObject("Still");
    still.addComponent<TyreRotator>();
    GameObject& tyre = createObject("Tyre");
    tyre.addComponent<TyreRotator>().speed = 10;
    for (int i = 0; i < 3; ++i)
        engine.frame();
    EXPECT_EQ(still.transform().rotation(), glm::quat(1, 0, 0, 0));
    // Three frames at speed 10 make 30 degrees; scaling by frame time would give only 0.5.
    EXPECT_NEAR(tyre.transform().eulerAngles().z, 30.0f, 1e-3f);
}

TEST_F(CameraFixture, BikePosStandsBesideTheBikeTurned35DegreesAndIsTheNewestInstance) {
    GameObject& bike = createObject("Bike");
    bike.transform().setPosition({1, 2, 3});
    GameObject& first = createObject("Pos1");
    first.addComponent<BikePos>();
    GameObject& marker = createObject("Pos2");
    auto& pos = marker.addComponent<BikePos>();
    pos.bike = &bike;
    EXPECT_EQ(BikePos::instance.get(), &pos);
    engine.frame();
    // The marker stands 8 units along x from the bike at (1, 2, 3).
    EXPECT_EQ(marker.transform().position(), glm::vec3(9, 2, 3));
    EXPECT_NEAR(marker.transform().eulerAngles().y, 35.0f, 1e-3f);
    destroy(bike);
    // A frame passes so that the destruction takes effect; from then on the marker must keep
    // whatever position it is given.
    engine.frame();
    marker.transform().setPosition({0, 0, 0});
    engine.frame();
    EXPECT_EQ(marker.transform().position(), glm::vec3(0, 0, 0));
}

} // namespace
