// World values through parents, euler angles in [0, 360) and the rotation helpers.
#include "support/engine_fixture.h"

#include <glm/gtc/epsilon.hpp>

using namespace engine;

namespace {
class TransformTest : public test::EngineFixture {};

void expectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
} // namespace

TEST_F(TransformTest, EulerAnglesRoundTripInZeroTo360) {
    const glm::vec3 cases[] = {{0, 0, 0}, {0, 0, 90}, {0, 0, 270}, {10, 20, 30}, {0, 180, 45}, {350, 10, 200}};
    for (const auto& e : cases) {
        SCOPED_TRACE(testing::Message() << e.x << "," << e.y << "," << e.z);
        // Angles are compared as rotations, not number by number, because different triples can
        // describe the same orientation.
        const glm::vec3 back = Transform::toEuler(Transform::fromEuler(e));
        const glm::quat q1 = Transform::fromEuler(e), q2 = Transform::fromEuler(back);
        // q and -q are the same rotation, so the sign of the dot product is ignored and only a
        // size of 1 counts.
        EXPECT_NEAR(std::abs(glm::dot(q1, q2)), 1.0f, 1e-5f);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            // A full turn has to read as 0, never as 360.
            EXPECT_LT(back[i], 360.0f);
        }
    }
    // A pitch of -30 degrees reads as 330.
    EXPECT_NEAR(Transform::toEuler(Transform::fromEuler({0, 0, -30})).z, 330.0f, 1e-3f);
}

TEST_F(TransformTest, ZAngleTurnsRightTowardsUp) {
    GameObject& go = createObject("bike");
    go.transform().setEulerAngles({0, 0, 90});
    expectNear(go.transform().right(), {0, 1, 0});
    expectNear(go.transform().up(), {-1, 0, 0});
}

TEST_F(TransformTest, WorldValuesFollowTheParent) {
    GameObject& parent = createObject("p");
    GameObject& child = createObject("c", &parent.transform());
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setEulerAngles({0, 0, 90});
    parent.transform().setLocalScale({2, 2, 2});
    child.transform().setLocalPosition({1, 0, 0});
    // The local point is scaled to (2, 0, 0), turned by 90 degrees to (0, 2, 0), then moved by
    // (10, 0, 0).
    expectNear(child.transform().position(), {10, 2, 0});
    child.transform().setPosition({0, 0, 0});
    // The same steps backwards: the offset (-10, 0, 0) turns back to (0, 10, 0) and is halved by
    // the scale.
    expectNear(child.transform().localPosition(), {0, 5, 0});
    expectNear(parent.transform().inverseTransformPoint({10, 2, 0}), {1, 0, 0});
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseWhenAsked) {
    GameObject& a = createObject("a");
    GameObject& b = createObject("b");
    a.transform().setPosition({5, 1, 0});
    b.transform().setPosition({2, 2, 0});
    b.transform().setParent(&a.transform(), true);
    expectNear(b.transform().position(), {2, 2, 0});
    // World (2, 2, 0) minus the parent's (5, 1, 0).
    expectNear(b.transform().localPosition(), {-3, 1, 0});
    // Without keeping the world pose the local numbers stay, and with no parent they become the
    // world position.
    b.transform().setParent(nullptr, false);
    expectNear(b.transform().position(), {-3, 1, 0});
    // No cycles.
    a.transform().setParent(&b.transform());
    // a already hangs under b, so this would close a loop; the call is refused and b stays a root.
    b.transform().setParent(&a.transform());
    EXPECT_EQ(b.transform().parent(), nullptr);
}

TEST_F(TransformTest, RotateAroundAndLookAt) {
    GameObject& go = createObject("cam");
    go.transform().setPosition({1, 0, 0});
    go.transform().rotateAround({0, 0, 0}, {0, 1, 0}, 90);
    // A positive quarter turn about y takes +x to -z.
    expectNear(go.transform().position(), {0, 0, -1});
    go.transform().lookAt({0, 0, 5});
    expectNear(go.transform().forward(), {0, 0, 1});
    // The object faces +z without any turn, so a roll about the world z axis shows up in the z
    // angle alone.
    go.transform().rotate({0, 0, 1}, 45, Space::World);
    EXPECT_NEAR(go.transform().eulerAngles().z, 45.0f, 1e-3f);
}
