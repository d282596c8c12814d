/*
 * Builds small scenes, runs the engine for a set time and checks which collision and trigger
 * callbacks arrived. The table feeds one parameterised test: a case builds its scene, returns a
 * recorder for each of the two objects, and both must end with the same counts. The single tests
 * after it change something while bodies touch, rest or sleep, such as layers, colliders, active
 * flags or whole objects, sometimes from inside a callback. Scenes are built from the fixture's
 * own helpers, and nothing is simulated until a test calls run or steps frames itself.
 */
#include "physics_fixture.h"

#include <functional>

namespace physics_test {
namespace {

struct ContactCase {
    const char* name;
    // Builds the scene; returns the two recorders to check (mover first).
    std::function<std::pair<Recorder*, Recorder*>(PhysicsTest&)> build;
    // Has to be long enough for the last expected event to happen.
    double seconds;
    int collisionEnter, collisionExit, triggerEnter, triggerExit; // expected on both recorders
};

// The parameter is an index into the table and not the case itself.
class ContactCases : public PhysicsTest, public ::testing::WithParamInterface<int> {};

std::vector<ContactCase> contactCases() {
    // Building the table creates no objects; that happens only when build is called with a running
    // fixture. So the table can also be made just to count or name its cases.
    return {
        {"BoxLandsOnGround",
         [](PhysicsTest& t) {
             auto& g = t.ground();
             // The lower face starts at 1.5 and the ground's top is at 0, so the box falls, lands
             // once and stays.
             auto& b = t.box("Box", {0, 2, 0}, glm::vec3(1), true);
             return std::make_pair(&b.addComponent<Recorder>(), &g.addComponent<Recorder>());
         },
         2.0, 1, 0, 0, 0},
        {"BoxSlidesOffALedge",
         [](PhysicsTest& t) {
             auto& ledge = t.box("Ledge", {0, -0.5f, 0}, {3, 1, 3}, false);
             // With no friction on either side the box keeps its speed and is sure to reach the
             // edge.
             ledge.getComponent<BoxCollider>()->setFriction(0);
             auto& b = t.box("Box", {0, 0.5f, 0}, glm::vec3(1), true);
             b.getComponent<BoxCollider>()->setFriction(0);
             // The ledge ends at x = 1.5. The box is 1 wide, so it is clear of the edge with its
             // centre at 2, after about half a second, and the exit fits well into the run.
             b.getComponent<Rigidbody>()->setVelocity({4, 0, 0});
             return std::make_pair(&b.addComponent<Recorder>(), &ledge.addComponent<Recorder>());
         },
         2.0, 1, 1, 0, 0},
        {"BodyPassesThroughTrigger",
         [](PhysicsTest& t) {
             // Reaches from -1 to 1. The ball of radius 0.3 touches it at x = -1.3 and leaves at
             // 1.3, so at 5 units a second it needs just over half a second to cross.
             auto& zone = t.box("Zone", {0, 0, 0}, glm::vec3(2), false);
             zone.getComponent<BoxCollider>()->setIsTrigger(true);
             auto& s = t.sphere("Ball", {-5, 0, 0}, 0.3f, true);
             // Without this the ball would drop below the zone before reaching it.
             s.getComponent<Rigidbody>()->setUseGravity(false);
             s.getComponent<Rigidbody>()->setVelocity({5, 0, 0});
             return std::make_pair(&s.addComponent<Recorder>(), &zone.addComponent<Recorder>());
         },
         3.0, 0, 0, 1, 1},
        {"StaticTriggerCatchesFallingBody",
         [](PhysicsTest& t) {
             auto& zone = t.box("Zone", {0, 0, 0}, {4, 1, 4}, false);
             zone.getComponent<BoxCollider>()->setIsTrigger(true);
             // There is no ground, so the box falls out of the bottom of the zone and the exit
             // follows the entry.
             auto& b = t.box("Box", {0, 3, 0}, glm::vec3(0.5f), true);
             return std::make_pair(&b.addComponent<Recorder>(), &zone.addComponent<Recorder>());
         },
         2.0, 0, 0, 1, 1},
        {"LayerSwitchedOff",
         [](PhysicsTest& t) {
             auto& g = t.ground();
             auto& b = t.box("Box", {0, 2, 0}, glm::vec3(1), true);
             b.setLayerByName("Motorcycle");
             // The ground sits on layer 0, so the box falls through it without any event.
             Physics::ignoreLayerCollision(Layers::nameToLayer("Motorcycle"), 0);
             return std::make_pair(&b.addComponent<Recorder>(), &g.addComponent<Recorder>());
         },
         2.0, 0, 0, 0, 0},
        {"LayerSwitchAppliesToTriggers",
         [](PhysicsTest& t) {
             auto& zone = t.box("Zone", {0, 0, 0}, glm::vec3(2), false);
             zone.getComponent<BoxCollider>()->setIsTrigger(true);
             zone.setLayerByName("Ragdoll");
             auto& b = t.box("Box", {0, 3, 0}, glm::vec3(0.5f), true);
             b.setLayerByName("Motorcycle");
             // Neither object is on layer 0: the switch must work for any two layers, and for
             // triggers as well as solid colliders.
             Physics::ignoreLayerCollision(Layers::nameToLayer("Motorcycle"), Layers::nameToLayer("Ragdoll"));
             return std::make_pair(&b.addComponent<Recorder>(), &zone.addComponent<Recorder>());
         },
         2.0, 0, 0, 0, 0},
        {"PairIgnored",
         [](PhysicsTest& t) {
             auto& g = t.ground();
             auto& b = t.box("Box", {0, 2, 0}, glm::vec3(1), true);
             Physics::ignoreCollision(*b.getComponent<Collider>(), *g.getComponent<Collider>());
             return std::make_pair(&b.addComponent<Recorder>(), &g.addComponent<Recorder>());
         },
         2.0, 0, 0, 0, 0},
        // The filter asks the ignore set only about colliders counted in an ignored pair:
        // the counts must follow repeated ignores and a restored neighbouring pair.
        {"PairIgnoredTwiceThenRestoredOnce",
         [](PhysicsTest& t) {
             auto& g = t.ground();
             auto& b = t.box("Box", {0, 2, 0}, glm::vec3(1), true);
             Collider& bc = *b.getComponent<Collider>();
             Collider& gc = *g.getComponent<Collider>();
             Physics::ignoreCollision(bc, gc);
             Physics::ignoreCollision(gc, bc);
             // Ignoring the same pair twice, in either order, counts as once, so a single restore
             // brings the contact back and the box lands.
             Physics::ignoreCollision(bc, gc, false);
             return std::make_pair(&b.addComponent<Recorder>(), &g.addComponent<Recorder>());
         },
         2.0, 1, 0, 0, 0},
        {"RestoringAnotherPairKeepsThisOneIgnored",
         [](PhysicsTest& t) {
             auto& g = t.ground();
             auto& other = t.box("Other", {20, 0, 0}, glm::vec3(1), false);
             auto& b = t.box("Box", {0, 2, 0}, glm::vec3(1), true);
             Collider& bc = *b.getComponent<Collider>();
             Physics::ignoreCollision(bc, *g.getComponent<Collider>());
             Physics::ignoreCollision(bc, *other.getComponent<Collider>());
             // Takes the box from two ignored pairs down to one, with the arguments swapped. Were
             // its count to drop to zero, the filter would stop asking and the box would land on
             // the ground.
             Physics::ignoreCollision(*other.getComponent<Collider>(), bc, false);
             return std::make_pair(&b.addComponent<Recorder>(), &g.addComponent<Recorder>());
         },
         2.0, 0, 0, 0, 0},
        {"TriggerOnBodyMeetsGround",
         [](PhysicsTest& t) {
             auto& g = t.ground();
             auto& b = t.box("Box", {0, 2, 0}, glm::vec3(0.5f), true);
             // A bigger trigger volume on a child, like the rider's body volume.
             auto& vol = createObject("Volume", &b.transform());
             // Larger than the box, whose half size is 0.25, so the volume sticks out on every
             // side.
             vol.addComponent<SphereCollider>().setRadius(0.6f);
             vol.getComponent<SphereCollider>()->setIsTrigger(true);
             // The box itself falls through, so only the volume meets the ground.
             Physics::ignoreCollision(*b.getComponent<Collider>(), *g.getComponent<Collider>());
             // The recorder sits on the child volume. It enters the ground and, as the box keeps
             // falling, leaves it at the bottom.
             return std::make_pair(&vol.addComponent<Recorder>(), &g.addComponent<Recorder>());
         },
         2.0, 0, 0, 1, 1},
    };
}

TEST_P(ContactCases, EventsArriveOnceOnBothSides) {
    // Copied, because the table it is taken from is gone at the end of this statement.
    const ContactCase c = contactCases()[std::size_t(GetParam())];
    SCOPED_TRACE(c.name);
    auto [mover, other] = c.build(*this);
    run(c.seconds);
    // The same numbers must show on both objects, so an event delivered to one side only fails the
    // test.
    for (Recorder* r : {mover, other}) {
        EXPECT_EQ(r->collisionEnter, c.collisionEnter) << r->gameObject().name;
        EXPECT_EQ(r->collisionExit, c.collisionExit) << r->gameObject().name;
        EXPECT_EQ(r->triggerEnter, c.triggerEnter) << r->gameObject().name;
        EXPECT_EQ(r->triggerExit, c.triggerExit) << r->gameObject().name;
    }
}

// The end of the range is not included, and it follows the size of the table, so a new row is run
// without any change here.
INSTANTIATE_TEST_SUITE_P(Table, ContactCases, ::testing::Range(0, int(contactCases().size())),
                         [](const auto& p) {
                             // Becomes part of the test's name, so a case name must be unique and
                             // made of letters, digits or underscores.
                             return std::string(contactCases()[std::size_t(p.param)].name);
                         });

TEST_F(PhysicsTest, SwitchedOffLayersLetTheBodyFallThrough) {
    ground();
    auto& b = box("Box", {0, 2, 0}, glm::vec3(1), true);
    b.setLayerByName("Motorcycle");
    Physics::ignoreLayerCollision(Layers::nameToLayer("Motorcycle"), 0);
    // Asked with the layers the other way round: the switch has no order.
    EXPECT_TRUE(Physics::getIgnoreLayerCollision(0, Layers::nameToLayer("Motorcycle")));
    run(1.5);
    EXPECT_LT(b.transform().position().y, -2.0f);
}

TEST_F(PhysicsTest, SwitchingALayerBackOnRestoresContacts) {
    ground();
    auto& b = box("Box", {0, 0.5f, 0}, glm::vec3(1), true);
    auto& rec = b.addComponent<Recorder>();
    const int bike = Layers::nameToLayer("Motorcycle");
    b.layer = bike;
    run(0.5);
    EXPECT_EQ(rec.collisionEnter, 1);
    // The box rests on the ground at this moment, so switching the layers off has to end a contact
    // that already exists.
    Physics::ignoreLayerCollision(bike, 0);
    // Kept short so that the box has sunk only a little and still touches the ground when the
    // layers are switched back on.
    run(0.1);
    EXPECT_EQ(rec.collisionExit, 1);
    Physics::ignoreLayerCollision(bike, 0, false);
    run(0.1);
    EXPECT_EQ(rec.collisionEnter, 2);
}

TEST_F(PhysicsTest, CollisionCarriesContactsNormalAndImpactVelocity) {
    ground();
    auto& b = box("Box", {0, 3, 0}, glm::vec3(1), true);
    auto& rec = b.addComponent<Recorder>();
    run(1.5);
    ASSERT_EQ(rec.collisions.size(), 1u);
    const Collision& c = rec.collisions[0];
    EXPECT_EQ(c.gameObject->name, "Ground");
    // The ground has no Rigidbody, so the pointer is null and callbacks must check it before use.
    EXPECT_EQ(c.rigidbody, nullptr);
    ASSERT_FALSE(c.contacts.empty());
    // Normal from the ground toward the box; the ground met the box from below.
    EXPECT_GT(c.contacts[0].normal.y, 0.9f);
    EXPECT_NEAR(c.contacts[0].point.y, 0.0f, 0.05f);
    // Seen from the box, the ground moves: its speed of 0 minus the box's downward speed gives a
    // positive y. The box drops 2.5 units before it touches.
    EXPECT_GT(c.relativeVelocity.y, 5.0f);
}

// Deactivates its own object at the first trigger contact, like a crash volume does.
class DisableOnTrigger : public Cloneable<DisableOnTrigger> {
public:
    int hits = 0;
    void onTriggerEnter(Collider&) override {
        ++hits;
        // The flag changes while events are still being handed out, so the ones left for this
        // object have to be held back.
        gameObject().setActive(false);
    }
};

class DestroyOther : public Cloneable<DestroyOther> {
public:
    int hits = 0;
    void onTriggerEnter(Collider& other) override {
        ++hits;
        // Removes the other object while the contact that reported it is still being handled.
        destroy(other.gameObject());
    }
};

TEST_F(PhysicsTest, DeactivatingInACallbackStopsFurtherEvents) {
    auto& a = box("ZoneA", {0, 0, 0}, glm::vec3(2), false);
    a.getComponent<Collider>()->setIsTrigger(true);
    // In the same place as the first zone, so the volume reaches both in one step and a second hit
    // would show.
    auto& bzone = box("ZoneB", {0, 0, 0}, glm::vec3(2), false);
    bzone.getComponent<Collider>()->setIsTrigger(true);
    // Stops the ball while it is still inside the zones, which reach down to -1, so it never
    // leaves them.
    ground(-0.5f);
    auto& ball = sphere("Ball", {0, 3, 0}, 0.3f, true);
    auto& vol = createObject("Volume", &ball.transform());
    vol.addComponent<SphereCollider>().setIsTrigger(true);
    auto& guard = vol.addComponent<DisableOnTrigger>();
    auto& rec = ball.addComponent<Recorder>();
    run(2.0);
    // Two zones overlap; the volume switched itself off at the first.
    EXPECT_EQ(guard.hits, 1);
    EXPECT_FALSE(vol.activeSelf());
    EXPECT_EQ(rec.triggerExit, 0); // the ball itself still enters and stays inside
    EXPECT_GE(rec.triggerEnter, 1);
}

TEST_F(PhysicsTest, DestroyingAnObjectInACallbackIsSafeAndSilent) {
    auto& zone = box("Zone", {0, 0, 0}, glm::vec3(2), false);
    zone.getComponent<Collider>()->setIsTrigger(true);
    auto& killer = zone.addComponent<DestroyOther>();
    auto& ball = sphere("Coin", {0, 2, 0}, 0.3f, true);
    // Turns empty once the object is destroyed, so it can be tested after the run, when the plain
    // reference may no longer be used.
    Ref<GameObject> ballRef(ball);
    auto& zoneRec = zone.addComponent<Recorder>();
    run(2.0);
    EXPECT_EQ(killer.hits, 1);
    EXPECT_FALSE(ballRef);
    // The ball never left the zone, it ceased to exist, and that gives no exit event.
    EXPECT_EQ(zoneRec.triggerExit, 0);
}

TEST_F(PhysicsTest, DeactivatedBodyLeavesWithoutEvents) {
    auto& g = ground();
    auto& groundRec = g.addComponent<Recorder>();
    auto& b = box("Box", {0, 0.5f, 0}, glm::vec3(1), true);
    auto& rec = b.addComponent<Recorder>();
    run(0.5);
    ASSERT_EQ(groundRec.collisionEnter, 1);
    // Taking a body out this way ends its contact without an exit on either side.
    b.setActive(false);
    run(0.5);
    EXPECT_EQ(groundRec.collisionExit, 0);
    EXPECT_EQ(rec.collisionExit, 0);
    // The pair must be forgotten as well, or the box coming back would look like the old contact
    // and give no new entry.
    EXPECT_EQ(PhysicsWorld::current().contactPairCount(), 0);
    // Back on: it is a new contact.
    b.setActive(true);
    run(0.5);
    EXPECT_EQ(groundRec.collisionEnter, 2);
}

TEST_F(PhysicsTest, RemovedGroundWakesASleepingBox) {
    auto& g = ground();
    auto& b = box("Box", {0, 0.5f, 0}, glm::vec3(1), true);
    // Long enough for the box to come to rest and fall asleep. A sleeping body is not simulated,
    // so it would hang in the air unless the removal of its support wakes it.
    run(4.0);
    EXPECT_TRUE(b.getComponent<Rigidbody>()->isSleeping());
    destroy(g);
    run(1.0);
    EXPECT_LT(b.transform().position().y, -1.0f);
}

TEST_F(PhysicsTest, MovedStaticColliderWakesASleepingBox) {
    auto& shelf = box("Shelf", {0, -0.5f, 0}, {4, 1, 4}, false);
    auto& b = box("Box", {0, 0.5f, 0}, glm::vec3(1), true);
    auto& rec = b.addComponent<Recorder>();
    run(4.0);
    ASSERT_TRUE(b.getComponent<Rigidbody>()->isSleeping());
    // Only the transform is changed, so physics has to notice the move, wake the box and end the
    // contact. The shelf now starts at x = 8, far from the box.
    shelf.transform().setPosition({10, -0.5f, 0}); // slid away by a prop animation
    run(1.0);
    EXPECT_LT(b.transform().position().y, -1.0f);
    EXPECT_EQ(rec.collisionEnter, 1);
    EXPECT_EQ(rec.collisionExit, 1);
}

TEST_F(PhysicsTest, RigidbodyObjectHearsItsChildColliders) {
    ground();
    auto& root = createObject("Bike");
    root.transform().setPosition({0, 2, 0});
    // The root has a body but no collider; its only shape is the one on the child.
    root.addComponent<Rigidbody>();
    auto& rootRec = root.addComponent<Recorder>();
    auto& wheel = createObject("Wheel", &root.transform());
    wheel.addComponent<SphereCollider>().setRadius(0.4f);
    auto& wheelRec = wheel.addComponent<Recorder>();
    run(2.0);
    EXPECT_EQ(wheelRec.collisionEnter, 1);
    // The contact is reported to the object with the collider and also to the one with the
    // Rigidbody, once each.
    EXPECT_EQ(rootRec.collisionEnter, 1);
    EXPECT_EQ(wheel.getComponent<Collider>()->attachedRigidbody(), root.getComponent<Rigidbody>());
}

} // namespace
} // namespace physics_test

namespace physics_test {
namespace {

TEST_F(PhysicsTest, AddingARigidbodyLaterMakesAStaticColliderFall) {
    ground();
    auto& b = box("Crate", {0, 3, 0}, glm::vec3(1), false);
    // Lets the crate take part as a static collider first, so the body really is added later.
    run(0.2);
    EXPECT_EQ(b.getComponent<Collider>()->attachedRigidbody(), nullptr);
    auto& rb = b.addComponent<Rigidbody>();
    // The link is there as soon as the component is added, before any further step.
    EXPECT_EQ(b.getComponent<Collider>()->attachedRigidbody(), &rb);
    run(1.5);
    EXPECT_NEAR(b.transform().position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsTest, TriggerOnAKinematicBodyTravelsWithIt) {
    auto& carrier = box("Carrier", {-5, 0, 0}, glm::vec3(0.2f), true);
    // A kinematic body is not moved by forces, so the loop below moves it through its transform.
    carrier.getComponent<Rigidbody>()->setIsKinematic(true);
    auto& sensor = createObject("Sensor", &carrier.transform());
    sensor.addComponent<SphereCollider>().setIsTrigger(true);
    auto& rec = sensor.addComponent<Recorder>();
    // Off to the side: only the sensor reaches it, the carrier itself passes by.
    auto& target = sphere("Target", {0, 0, 0.45f}, 0.3f, true);
    target.getComponent<Rigidbody>()->setUseGravity(false);
    // A hundred steps of 0.1 bring the carrier from -5 to 5, past the target at 0, so the sensor
    // both enters and leaves.
    for (int i = 0; i < 100; ++i) {
        carrier.transform().translate({0.1f, 0, 0}, Space::World);
        engine.frame();
    }
    EXPECT_EQ(rec.triggerEnter, 1);
    EXPECT_EQ(rec.triggerExit, 1);
    EXPECT_EQ(rec.others.at(0), "Target");
}

TEST_F(PhysicsTest, ColliderTurnedIntoATriggerLetsBodiesThrough) {
    auto& floor = ground();
    auto& b = box("Box", {0, 0.5f, 0}, glm::vec3(1), true);
    auto& rec = b.addComponent<Recorder>();
    run(0.5);
    EXPECT_EQ(rec.collisionEnter, 1);
    // Changed while the box rests on it: the solid contact ends with a collision exit, and the
    // same overlap then starts anew as a trigger entry.
    floor.getComponent<Collider>()->setIsTrigger(true);
    run(1.0);
    EXPECT_LT(b.transform().position().y, -1.0f);
    EXPECT_EQ(rec.collisionExit, 1);
    EXPECT_EQ(rec.triggerEnter, 1);
}

} // namespace
} // namespace physics_test

namespace physics_test {
namespace {

// A pick-up that destroys itself when touched and counts how often it was taken.
class PickUp : public Cloneable<PickUp> {
public:
    // Followed without a check, so it must be set before anything can touch the object.
    int* taken = nullptr; // the test's counter
    void onTriggerEnter(Collider&) override {
        ++*taken;
        // The second part may touch in the same step, so an object waiting to be destroyed must
        // get no further callbacks, or it would be counted twice.
        destroy(gameObject());
    }
};

TEST_F(PhysicsTest, APickUpDestroyedOnContactIsTakenOnce) {
    int taken = 0;
    auto& coin = sphere("Coin", {0, 0, 0}, 0.5f, false);
    coin.getComponent<Collider>()->setIsTrigger(true);
    coin.addComponent<PickUp>().taken = &taken;
    // Two parts of one rider reach it in the same step.
    for (float z : {-0.2f, 0.2f}) {
        // Both parts start equally far from the coin, one on each side of its centre line, and
        // move at the same speed.
        auto& limb = sphere("Limb", {-3, 0, z}, 0.2f, true);
        limb.getComponent<Rigidbody>()->setUseGravity(false);
        limb.getComponent<Rigidbody>()->setVelocity({5, 0, 0});
    }
    // At 5 units a second they get from -3 to about 2, right through the coin.
    run(1.0);
    EXPECT_EQ(taken, 1);
    EXPECT_EQ(find("Coin"), nullptr);
}

} // namespace
} // namespace physics_test
