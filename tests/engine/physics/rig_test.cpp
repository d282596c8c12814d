/*
 * Builds a jointed two-wheeled rig and checks that it rests, lands and repeats a run exactly, then
 * covers debug lines, templates, scene loads and render poses. buildRig creates the parts under
 * one root, joins them, switches off contacts among them and returns pointers for the tests to
 * push and measure. Those pointers don't own anything and are good only while the engine that
 * holds the objects lives. The determinism test makes its own engine for each run; the others use
 * the fixture's.
 */
#include "physics_fixture.h"

#include "engine/render/render_hooks.h"

#include <cstring>

namespace physics_test {
namespace {

// Leaves a body free to move in x and y and to turn about z, which is also the axis of the rig's
// hinges.
constexpr unsigned kPlanar = RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotationX |
                             RigidbodyConstraints::FreezeRotationY;

struct Rig {
    GameObject* root;
    Rigidbody* frame;
    Rigidbody* rearWheel;
    Rigidbody* frontWheel;
    std::vector<Rigidbody*> all;
};

// The part becomes a child of root, and pos is relative to it. The layer matters: buildRig
// switches off contacts within that layer to keep the parts from pushing each other.
Rigidbody& part(GameObject& root, const char* name, glm::vec3 pos, float mass) {
    auto& go = createObject(name, &root.transform());
    go.transform().setLocalPosition(pos);
    go.setLayerByName("Motorcycle");
    auto& rb = go.addComponent<Rigidbody>();
    rb.setMass(mass);
    rb.setConstraints(kPlanar);
    return rb;
}

// A frame, two forks and two sphere wheels on hinges, the way a bike template is built.
Rig buildRig(glm::vec3 at) {
    Rig r;
    r.root = &createObject("Rig");
    r.root->transform().setPosition(at);
    Rigidbody& frame = part(*r.root, "body", {-0.28f, 0.62f, 0}, 2.6f);
    frame.gameObject().addComponent<BoxCollider>().setSize({0.84f, 0.18f, 0.24f});
    frame.setInertiaTensor({1, 1, 1});
    frame.setAngularDrag(0.98f);
    Rigidbody& rearFork = part(*r.root, "rearFork", {-0.44f, 0.42f, 0}, 0.4f);
    rearFork.gameObject().addComponent<BoxCollider>().setSize({0.45f, 0.06f, 0.06f});
    Rigidbody& frontFork = part(*r.root, "frontFork", {0.5f, 0.58f, 0}, 0.35f);
    frontFork.gameObject().addComponent<BoxCollider>().setSize({0.06f, 0.5f, 0.06f});
    // The wheel centres sit at 0.35, equal to their radius, so the tyres touch y = 0 of the root
    // and at.y is the rig's clearance above a floor at 0.
    Rigidbody& rear = part(*r.root, "rearWheel", {-0.65f, 0.35f, 0}, 0.9f);
    Rigidbody& front = part(*r.root, "frontWheel", {0.65f, 0.35f, 0}, 0.7f);
    for (Rigidbody* w : {&rear, &front}) {
        auto& c = w->gameObject().addComponent<SphereCollider>();
        c.setRadius(0.35f);
        c.setFriction(0.9f);
        w->setAngularDrag(0);
        w->setMaxAngularVelocity(30);
    }
    // The joint goes on the first body, and anchor is an offset from that body's centre; zero puts
    // the pivot at a wheel's hub.
    auto hinge = [](Rigidbody& on, Rigidbody& to, glm::vec3 anchor) {
        auto& h = on.gameObject().addComponent<HingeJoint>();
        h.connectedBody = &to;
        h.anchor = anchor;
        h.axis = {0, 0, 1};
        return &h;
    };
    hinge(rear, rearFork, {0, 0, 0});
    hinge(front, frontFork, {0, 0, 0});
    // The pivot is near the fork's front end: (-0.44, 0.42) plus this offset is (-0.23, 0.50) in
    // the root's space.
    auto* swing = hinge(rearFork, frame, {0.21f, 0.08f, 0});
    swing->useLimits = true;
    // Measured from the pose the rig is built in, so the rear fork can swing ten degrees either
    // way from there.
    swing->limits = {-10, 10};
    auto& head = frontFork.gameObject().addComponent<FixedJoint>();
    head.connectedBody = &frame;
    for (Collider* wc :
         {rear.gameObject().getComponent<Collider>(), front.gameObject().getComponent<Collider>()})
        Physics::ignoreCollision(*wc, *frame.gameObject().getComponent<Collider>());
    // The parts overlap by design: the front wheel spans x from 0.3 to 1.0 and the front fork
    // stands at 0.5. Contacts between them would fight the joints.
    Physics::ignoreLayerCollision(Layers::nameToLayer("Motorcycle"), Layers::nameToLayer("Motorcycle"));
    r.frame = &frame;
    r.rearWheel = &rear;
    r.frontWheel = &front;
    r.all = {&frame, &rearFork, &frontFork, &rear, &front};
    return r;
}

TEST_F(PhysicsTest, RigRestsOnItsWheels) {
    ground();
    Rig r = buildRig({0, 0.02f, 0});
    run(3.0);
    EXPECT_NEAR(r.rearWheel->transform().position().y, 0.35f, 0.03f);
    EXPECT_NEAR(r.frontWheel->transform().position().y, 0.35f, 0.03f);
    EXPECT_LT(glm::length(r.frame->velocity()), 0.05f);
}

TEST_F(PhysicsTest, HardLandingDoesNotLaunchTheRig) {
    // At 16 m/s for 5 s the rig covers up to 80 m, while the default floor ends 20 m from its
    // centre.
    ground(0.0f, 1.0f, 400.0f);
    Rig r = buildRig({0, 4.0f, 0});
    // Every body gets the same velocity; setting only the frame's would make the joints drag the
    // rest along and load them before the landing.
    for (Rigidbody* rb : r.all)
        rb->setVelocity({16, -6, 0});
    bool landed = false;
    float maxRise = -1e9f, maxWheelY = 0, maxUp = 0;
    for (int i = 0; i < 250; ++i) {
        engine.frame();
        const float wy =
            std::min(r.rearWheel->transform().position().y, r.frontWheel->transform().position().y);
        // The lower wheel decides: its centre rests at 0.35, so under 0.4 means it is within 0.05
        // of the floor. The peaks are taken only from then on, as the drop itself starts higher.
        if (!landed && wy < 0.4f) landed = true;
        if (landed && i % 1 == 0) {
            maxUp = std::max(maxUp, r.frame->velocity().y);
            maxWheelY = std::max(maxWheelY, std::max(r.rearWheel->transform().position().y,
                                                     r.frontWheel->transform().position().y));
            maxRise = std::max(maxRise, r.frame->transform().position().y);
        }
    }
    ASSERT_TRUE(landed);
    // The rig comes down at about 10.7 m/s (6 m/s plus a 4 m fall), so this allows only a small
    // part of that speed to come back as bounce.
    EXPECT_LT(maxUp, 1.5f);
    EXPECT_LT(maxWheelY, 0.35f + 0.15f);
    // Tyres never sink deep into the ground.
    EXPECT_GT(std::min(r.rearWheel->transform().position().y, r.frontWheel->transform().position().y), 0.3f);
    // The joints held the rig together.
    const float wheelbase =
        glm::distance(r.rearWheel->transform().position(), r.frontWheel->transform().position());
    // The hubs are built at x = -0.65 and 0.65, which makes 1.3.
    EXPECT_NEAR(wheelbase, 1.3f, 0.08f);
}

// Runs one complete simulation and returns the final poses as plain floats. The engine is local,
// so it is gone before the next call builds its own, and nothing carries over between the runs.
std::vector<float> simulateTenSeconds() {
    Engine e{std::make_unique<HeadlessBackend>(1.0 / 60.0)};
    GameObject& g = createObject("Ground");
    g.transform().setPosition({0, -0.5f, 0});
    g.addComponent<BoxCollider>().setSize({200, 1, 10});
    Rig r = buildRig({0, 0.5f, 0});
    for (int i = 0; i < 6; ++i) {
        auto& b = createObject("Crate");
        // The crates stand from x = 3 to 8.5, in the way of the rig, which the negative z torque
        // on its rear wheel rolls towards +x. That brings contacts and friction into the
        // comparison.
        b.transform().setPosition({3.0f + float(i) * 1.1f, 0.5f + float(i % 2), float(i % 3) * 0.3f});
        b.transform().setEulerAngles({0, float(i) * 17.0f, float(i) * 9.0f});
        b.addComponent<BoxCollider>().setSize(glm::vec3(0.5f));
        b.addComponent<Rigidbody>().setMass(0.5f);
    }
    std::vector<float> out;
    for (int f = 0; f < 600; ++f) {
        // Throttle and lean, the way the bike's controller does it every step.
        r.rearWheel->addTorque({0, 0, -0.6f}, ForceMode::Impulse);
        // On for the first 30 of every 120 frames: half a second in every two.
        if (f % 120 < 30) r.frame->addTorque({0, 0, 0.68f}, ForceMode::Impulse);
        e.frame();
    }
    e.forEachObject([&](GameObject& go) {
        const glm::vec3 p = go.transform().position();
        const glm::quat q = go.transform().rotation();
        // Seven floats for each object, position first. The caller steps through the list by seven
        // to read x, so the two must change together.
        out.insert(out.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
    });
    return out;
}

// A plain TEST, because the fixture would keep another engine alive beside the one each run
// creates.
TEST(PhysicsDeterminism, TwoRunsOfTheSameSceneEndIdentical) {
    const std::vector<float> a = simulateTenSeconds();
    const std::vector<float> b = simulateTenSeconds();
    ASSERT_EQ(a.size(), b.size());
    // Compares the bits, with no tolerance: the smallest rounding difference between the runs
    // fails.
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
    // And the scene did move.
    bool moved = false;
    for (std::size_t i = 0; i < a.size(); i += 7)
        moved = moved || std::abs(a[i]) > 5.0f;
    EXPECT_TRUE(moved);
}

TEST_F(PhysicsTest, DebugViewOutlinesColliders) {
    box("Crate", {10, 0, 0}, glm::vec3(2), false);
    EXPECT_FALSE(Physics::debugView());
    Physics::setDebugView(true);
    EXPECT_TRUE(Physics::debugView());
    const auto lines = Physics::debugLines();
    // A box has 12 edges.
    ASSERT_GE(lines.size(), 12u);
    for (const auto& l : lines) {
        // The box is 2 wide around x = 10, so its corners lie at 9 and 11; the extra 0.01 is for
        // rounding.
        EXPECT_NEAR(l.from.x, 10.0f, 1.01f);
        EXPECT_NEAR(l.to.y, 0.0f, 1.01f);
    }
}

TEST_F(PhysicsTest, InstantiatedTemplateGetsItsOwnBodies) {
    ground();
    GameObject& tpl = engine.createTemplate("Crate");
    tpl.addComponent<BoxCollider>();
    tpl.addComponent<Rigidbody>();
    GameObject& a = instantiate(tpl, {0, 2, 0}, glm::quat(1, 0, 0, 0));
    GameObject& b = instantiate(tpl, {3, 2, 0}, glm::quat(1, 0, 0, 0));
    run(2.0);
    EXPECT_NEAR(a.transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(b.transform().position().x, 3.0f, 0.02f);
    EXPECT_EQ(tpl.transform().position().y, 0.0f);
    // Only the two copies count. The ground has no Rigidbody, and the template must not be
    // simulated, which is also why its y is still exactly 0.
    EXPECT_EQ(PhysicsWorld::current().bodyCount(), 2);
}

} // namespace
} // namespace physics_test

namespace physics_test {
namespace {

TEST_F(PhysicsTest, BodiesKeptAcrossScenesSurviveALoad) {
    auto& kept = box("Kept", {0, 5, 0}, glm::vec3(1), true);
    kept.getComponent<Rigidbody>()->setUseGravity(false);
    kept.getComponent<Rigidbody>()->setVelocity({1, 0, 0});
    dontDestroyOnLoad(kept);
    box("Gone", {0, -5, 0}, glm::vec3(1), true);
    run(0.2);
    EXPECT_EQ(PhysicsWorld::current().bodyCount(), 2);
    SceneDefinition next;
    next.name = "Next";
    next.build = [](Scene&, const ScenePrepared&) {
        auto& g = createObject("Floor");
        g.addComponent<BoxCollider>().setSize({10, 1, 10});
    };
    engine.loadSceneNow(next);
    // The unmarked box went with the old scene, and the new floor has no Rigidbody.
    EXPECT_EQ(PhysicsWorld::current().bodyCount(), 1);
    // Read after the load, so the next check covers only the 0.5 s that follow: at 1 m/s the body
    // must have kept its velocity and moved 0.5.
    const float x = kept.transform().position().x;
    run(0.5);
    EXPECT_NEAR(kept.transform().position().x, x + 0.5f, 0.01f);
    // The kept box floats at y = 5, above the ray's start at 3, so it can't be what is hit.
    EXPECT_TRUE(Physics::raycast({0, 3, 0}, {0, -1, 0}, 5.0f)); // the new scene's floor
}

} // namespace
} // namespace physics_test

namespace physics_test {
namespace {

TEST_F(PhysicsTest, RendererDrawsMovingBodiesBetweenSteps) {
    const RenderPoseSource* poses = engine.subsystem<RenderPoseSource>();
    ASSERT_NE(poses, nullptr);
    auto& b = box("Box", {0, 0, 0}, glm::vec3(1), true);
    b.getComponent<Rigidbody>()->setUseGravity(false);
    b.getComponent<Rigidbody>()->setVelocity({1, 0, 0});
    auto& still = box("Still", {5, 0, 0}, glm::vec3(1), false);
    run(0.2);
    glm::vec3 p;
    glm::quat q;
    ASSERT_TRUE(poses->renderPose(b, p, q));
    EXPECT_NEAR(p.x, b.getComponent<Rigidbody>()->interpolatedPose(Physics::interpolationAlpha()).position.x,
                1e-6f);
    // The box moves towards +x, so a pose drawn between steps may lag behind the simulated
    // position but never run ahead of it.
    EXPECT_LE(p.x, b.transform().position().x + 1e-6f);
    // An object without a Rigidbody has no interpolated pose, and the false return says so.
    EXPECT_FALSE(poses->renderPose(still, p, q));
}

} // namespace
} // namespace physics_test
