/*
 * Casts rays into small scenes and checks which collider is reported, at what distance, and what
 * is skipped. Most tests cast without running a frame first, so a query has to see colliders that
 * were created, moved or given another layer since the last step. Expected distances follow from
 * the box sizes, which are full edge lengths, and from the sphere radii.
 */
#include "physics_fixture.h"

#include "engine/core/log.h"

#include <limits>

namespace physics_test {
namespace {

TEST_F(PhysicsTest, RayFindsTheGroundByTagAndDistance) {
    ground();
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 1, 0}, {0, -1, 0}, 2.0f, hit));
    ASSERT_TRUE(hit.collider);
    EXPECT_EQ(hit.collider->gameObject().tag, "Ground");
    EXPECT_NEAR(hit.distance, 1.0f, 1e-3f);
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    // ground() makes a box without a Rigidbody, so there is none to report.
    EXPECT_EQ(hit.rigidbody(), nullptr);
    EXPECT_FALSE(Physics::raycast({0, 1, 0}, {0, -1, 0}, 0.9f, hit));
    // The hit still held the ground from the first cast; a miss has to clear it, or callers would
    // read a stale collider.
    EXPECT_FALSE(hit.collider);
    // Direction need not be unit length.
    EXPECT_TRUE(Physics::raycast({0, 1, 0}, {0, -5, 0}, 1.1f));
}

TEST_F(PhysicsTest, RayTakesTheNearestOfSeveral) {
    // The far box is created first, so returning the first one found would fail.
    box("Far", {5, 0, 0}, glm::vec3(1), false);
    box("Near", {2, 0, 0}, glm::vec3(1), false);
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {1, 0, 0}, 10.0f, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "Near");
    // The near box is centred at 2 and is 1 wide, so its face is at 1.5.
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
}

TEST_F(PhysicsTest, RayHonoursTheLayerMask) {
    auto& b = box("Crate", {0, 0, 3}, glm::vec3(1), false);
    const int bike = Layers::nameToLayer("Motorcycle");
    b.layer = bike;
    EXPECT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 10.0f));
    // A set bit lets a layer be hit: this mask is every layer except the crate's, the next one is
    // the crate's alone.
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 10.0f, ~(1u << bike)));
    EXPECT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 10.0f, 1u << bike));
}

TEST_F(PhysicsTest, RayIgnoresTheColliderItStartsIn) {
    // The bike's probe: from the wheel's centre straight down.
    ground();
    // The wheel sinks 0.05 into the floor and the ray starts at its centre, so the ray must pass
    // through the wheel's own surface and still find the ground 0.3 below.
    auto& wheel = sphere("Wheel", {0, 0.3f, 0}, 0.35f, true);
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(wheel.transform().position(), {0, -1, 0}, 0.4f, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "Ground");
    EXPECT_NEAR(hit.distance, 0.3f, 1e-3f);
    // Started inside the only thing around: nothing.
    auto& lonely = box("Lonely", {50, 0, 0}, glm::vec3(2), false);
    // The ray leaves the box through its face at x = 51, within its 5 m reach, and that exit must
    // not count as a hit.
    EXPECT_FALSE(Physics::raycast(lonely.transform().position(), {1, 0, 0}, 5.0f));
}

TEST_F(PhysicsTest, TriggersAreHitUnlessOnIgnoreRaycast) {
    auto& coin = sphere("Coin", {0, 0, 2}, 0.5f, false);
    coin.getComponent<Collider>()->setIsTrigger(true);
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 5.0f, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "Coin");
    coin.setLayerByName("Ignore Raycast");
    // No mask is passed, so the default one applies, and that leaves this layer out.
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 5.0f, hit));
    // An explicit mask can still ask for it.
    EXPECT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 5.0f, hit, Layers::kAll));
}

TEST_F(PhysicsTest, RayNamesTheChildColliderOfACompoundBody) {
    auto& root = createObject("Body");
    root.addComponent<Rigidbody>().setUseGravity(false);
    auto& a = createObject("PartA", &root.transform());
    a.transform().setLocalPosition({-1, 0, 0});
    a.addComponent<BoxCollider>().setSize(glm::vec3(0.5f));
    auto& b = createObject("PartB", &root.transform());
    b.transform().setLocalPosition({1, 0, 0});
    b.addComponent<BoxCollider>().setSize(glm::vec3(0.5f));
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({1, 5, 0}, {0, -1, 0}, 10.0f, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "PartB");
    // The collider named is the child's, but the body is the one on the parent: both parts belong
    // to a single Rigidbody.
    EXPECT_EQ(hit.rigidbody(), root.getComponent<Rigidbody>());
    ASSERT_TRUE(Physics::raycast({-1, 5, 0}, {0, -1, 0}, 10.0f, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "PartA");
}

TEST_F(PhysicsTest, RayHitsMovedStaticColliderAndMeshes) {
    auto& wall = box("Wall", {0, 0, 3}, glm::vec3(1), false);
    EXPECT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 10.0f));
    wall.transform().setPosition({10, 0, 3});
    // No frame has run since the move, so the query itself has to pick up the new transform.
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 10.0f));

    auto& ramp = createObject("Ramp");
    ramp.transform().setPosition({0, 0, 20});
    // A flat 2 by 2 square in two triangles, both wound so that their normals point up, towards
    // the ray.
    ramp.addComponent<MeshCollider>().setMesh({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}},
                                              {0, 2, 1, 0, 3, 2});
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 2, 20}, {0, -1, 0}, 5.0f, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "Ramp");
    EXPECT_NEAR(hit.distance, 2.0f, 1e-3f);
}

TEST_F(PhysicsTest, BadRaysAndBadMeshesAreHarmless) {
    ground();
    EXPECT_FALSE(Physics::raycast({0, 1, 0}, {0, 0, 0}, 5.0f));
    EXPECT_FALSE(Physics::raycast({0, 1, 0}, {0, -1, 0}, -1.0f));
    // Every ordered comparison with NaN is false, so a test such as "distance <= 0" would not stop
    // this one.
    EXPECT_FALSE(Physics::raycast({0, 1, 0}, {0, -1, 0}, std::numeric_limits<float>::quiet_NaN()));
    auto& bad = createObject("Bad");
    // Index 7 points past the three vertices; the mesh has to be refused with a log message, not
    // read out of bounds.
    bad.addComponent<MeshCollider>().setMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 7});
    run(0.1);
    EXPECT_TRUE(Log::contains("triangle indices that do not fit"));
}

} // namespace
} // namespace physics_test
