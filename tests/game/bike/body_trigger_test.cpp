// The rider's body trigger and the checkpoints.
#include "bike_fixture.h"

#include "content/prefabs/bikes.h"
#include "content/prefabs/track_builder.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/render/mesh_renderer.h"

using namespace engine;

namespace {

// Checks how the rider's trigger reacts to each tag and how checkpoints store and restore
// progress. Most tests call onTriggerEnter directly and read the flags; where a crash has to be
// carried out, a further frame lets the controller do it, and the last test leaves the contact to
// the simulation. The flags, the score and the last point are static, so they outlive a bike, and
// BikeTest resets the run before and after each test.
bool rotationLocked(const Rigidbody& rb) {
    // Compares against the whole mask, so a body with just part of the rotation frozen does not
    // count as locked.
    return (rb.constraints() & RigidbodyConstraints::FreezeRotation) == RigidbodyConstraints::FreezeRotation;
}

// The lab is built on the engine owned by BikeTest, so it relies on the base being constructed
// first. The short run gives the bike time to exist before its trigger is looked up.
struct TriggerTest : BikeTest {
    ridelab::Lab lab{*engine, {30, 1}};
    BodyTrigger* trigger = nullptr;

    TriggerTest() {
        lab.run(0.2);
        trigger = lab.bike().gameObject().getComponentInChildren<BodyTrigger>();
    }
    // A volume far from the bike, so only the explicit call reaches the trigger.
    Collider& thing(const std::string& tag) {
        GameObject& go = createObject(tag.empty() ? "Thing" : tag);
        // An empty tag falls back to "Untagged", which counts as an obstacle and not as harmless.
        go.tag = tag.empty() ? "Untagged" : tag;
        go.transform().setPosition({0, 50, 0});
        auto& c = go.addComponent<BoxCollider>();
        c.setIsTrigger(true);
        return c;
    }
};

struct TagCase {
    const char* tag;
    bool crash;
};

struct TagTest : TriggerTest, ::testing::WithParamInterface<TagCase> {};

TEST_P(TagTest, HarmlessTagsAreNoCrashAndEverythingElseIs) {
    ASSERT_TRUE(trigger);
    trigger->onTriggerEnter(thing(GetParam().tag));
    EXPECT_EQ(Motorcycle_Controller::crash, GetParam().crash);
    // A crash switches the trigger's object off, while a harmless tag leaves it on for the next
    // contact.
    EXPECT_EQ(trigger->gameObject().activeSelf(), !GetParam().crash);
}

// The tag doubles as the test name, so tags here must be unique and made of characters that gtest
// accepts in names.
INSTANTIATE_TEST_SUITE_P(Tags, TagTest,
                         ::testing::Values(TagCase{"Checkpoint", false}, TagCase{"Coin", false},
                                           TagCase{"tata", false}, TagCase{"Player", false},
                                           TagCase{"Ground", true}, TagCase{"Untagged", true},
                                           TagCase{"Wall", true}),
                         [](const auto& p) { return std::string(p.param.tag); });

TEST_F(TriggerTest, AGroundContactIsCarriedOutByTheControllerInItsNextFrame) {
    trigger->onTriggerEnter(thing("Ground"));
    // The contact raises `crash` as a request; `crashed` follows when the controller handles it in
    // its next frame, and the hips are gone afterwards.
    EXPECT_FALSE(Motorcycle_Controller::crashed);
    lab.frame();
    EXPECT_TRUE(Motorcycle_Controller::crashed);
    EXPECT_FALSE(lab.bike().hips);
}

TEST_F(TriggerTest, FinishStopsTheBikeAndLeavesTheTriggerArmed) {
    lab.setAxes(1.0f, 0.0f);
    // A second of throttle gives the bike speed, so that the stop below means something.
    lab.run(1.0);
    trigger->onTriggerEnter(thing("Finish"));
    EXPECT_TRUE(BodyTrigger::finish);
    EXPECT_FALSE(Motorcycle_Controller::isControllable);
    EXPECT_FALSE(Motorcycle_Controller::crash);
    for (auto* w : {lab.bike().rearWheel.get(), lab.bike().frontWheel.get()}) {
        EXPECT_EQ(w->angularVelocity(), glm::vec3(0.0f));
        EXPECT_TRUE(rotationLocked(*w));
    }
    lab.run(3.0);
    EXPECT_LT(std::fabs(lab.speed()), 0.3f) << "locked wheels skid the bike to a stop";

    // The finish leaves the trigger active: an obstacle still crashes.
    trigger->onTriggerEnter(thing("Ground"));
    EXPECT_TRUE(Motorcycle_Controller::crash);
}

TEST_F(TriggerTest, AFinishAfterACrashDoesNothing) {
    trigger->onTriggerEnter(thing("Ground"));
    ASSERT_TRUE(Motorcycle_Controller::crash);
    trigger->onTriggerEnter(thing("Finish"));
    // The earlier crash wins: a finish touched afterwards must not count as completing the ride.
    EXPECT_FALSE(BodyTrigger::finish);
    EXPECT_TRUE(Motorcycle_Controller::crash);
}

TEST_F(TriggerTest, AnOpponentIsStoppedAndThePlayerRidesOn) {
    GameObject& oppo = instantiate(prefab::bikeTemplate(2), {0, 0.02f, 3.0f}, glm::quat(1, 0, 0, 0));
    auto* oppoController = oppo.getComponent<Motorcycle_Controller>();
    // The trigger stops whichever bike this body belongs to, so it is set before the contact.
    trigger->OppoBikesBody = &oppoController->body->gameObject();
    lab.frame();
    // Emptied so that the message found below can only come from this contact.
    Log::clear();
    trigger->onTriggerEnter(thing("Oppo"));
    EXPECT_TRUE(rotationLocked(*oppoController->rearWheel));
    // The player's own wheel is checked too, as locking the wrong bike would otherwise go
    // unnoticed.
    EXPECT_FALSE(rotationLocked(*lab.bike().rearWheel));
    EXPECT_TRUE(Log::contains("Commmpppp"));
    EXPECT_FALSE(Motorcycle_Controller::crash);
    EXPECT_TRUE(trigger->gameObject().activeSelf());
}

// Members are built in the order declared, and that order matters: the checkpoints need the root
// and the bike list, which in turn follow the lab.
struct CheckpointTest : BikeTest {
    ridelab::Lab lab{*engine, {30, 1}};
    std::vector<GameObject*> bikes{&prefab::bikeTemplate(0), &prefab::bikeTemplate(1),
                                   &prefab::bikeTemplate(2)};
    GameObject& root = createObject("Points");
    GameObject& a = track::checkpoint(root.transform(), 40.0f, 0.0f, bikes);
    GameObject& b = track::checkpoint(root.transform(), 80.0f, 0.0f, bikes);

    CheckpointTest() { lab.frame(); }
    // Uses the bike's real body collider, because a checkpoint reacts by tag and ignores a plain
    // object.
    Collider& player() { return *lab.bike().body->gameObject().getComponent<Collider>(); }
    static glm::vec4 markerColour(GameObject& cp) {
        return cp.getComponent<Checkpoint>()->objectToChangeColor->material.color;
    }
};

TEST_F(CheckpointTest, LastPointFollowsTheOrderReachedAndATwiceReachedPointChangesNothing) {
    auto* ca = a.getComponent<Checkpoint>();
    auto* cb = b.getComponent<Checkpoint>();
    EXPECT_EQ(Checkpoint::moto.get(), bikes[0]);

    // Each contact gets its own score, so the saved value tells which one was recorded: 3 at the
    // first point, 4 ignored there but saved at the second, then 5.
    Motorcycle_Controller::score = 3;
    ca->onTriggerEnter(player());
    EXPECT_EQ(Checkpoint::lastPoint.get(), &a);
    EXPECT_EQ(Checkpoint::scoreAtLastPoint, 3);
    EXPECT_EQ(markerColour(a), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(ca->objectToChangeColor2->material.color, glm::vec4(0, 1, 0, 1));
    EXPECT_NE(markerColour(b), glm::vec4(0, 1, 0, 1));

    Motorcycle_Controller::score = 4;
    ca->onTriggerEnter(player()); // already the last point
    EXPECT_EQ(Checkpoint::scoreAtLastPoint, 3);

    cb->onTriggerEnter(player());
    EXPECT_EQ(Checkpoint::lastPoint.get(), &b);
    EXPECT_EQ(Checkpoint::scoreAtLastPoint, 4);

    Motorcycle_Controller::score = 5;
    // Going back to an earlier point counts again, because a repeat is ignored just for the
    // current last point.
    ca->onTriggerEnter(player());
    EXPECT_EQ(Checkpoint::lastPoint.get(), &a);
    EXPECT_EQ(Checkpoint::scoreAtLastPoint, 5);
}

TEST_F(CheckpointTest, OnlyTheCheckedTagActivates) {
    GameObject& other = createObject("Rock");
    other.transform().setPosition({0, 60, 0});
    auto& c = other.addComponent<BoxCollider>();
    a.getComponent<Checkpoint>()->onTriggerEnter(c);
    EXPECT_FALSE(Checkpoint::lastPoint);
}

TEST_F(CheckpointTest, ResetPlacesAFreshBikeAtTheLastPointAndRestoresTheScore) {
    Motorcycle_Controller::score = 9;
    b.getComponent<Checkpoint>()->onTriggerEnter(player());
    // Zeroed after the checkpoint saved 9, so a 9 after the reset must have come from the saved
    // score.
    Motorcycle_Controller::score = 0;
    Motorcycle_Controller::crash = true;
    lab.frame();
    ASSERT_TRUE(Motorcycle_Controller::crashed);
    Checkpoint::Reset();
    EXPECT_EQ(Motorcycle_Controller::score, 9);
    GameObject& fresh = Motorcycle_Controller::Instance->gameObject();
    // The lab still refers to the crashed bike, which is why the new one is fetched through
    // Instance.
    EXPECT_NE(&fresh, &lab.bike().gameObject());
    EXPECT_EQ(fresh.transform().position(), b.transform().position());
    EXPECT_EQ(fresh.transform().parent(), nullptr);
    // The fresh bike needs this frame before the crash flags are down and control is back.
    lab.frame();
    EXPECT_FALSE(Motorcycle_Controller::crash);
    EXPECT_FALSE(Motorcycle_Controller::crashed);
    EXPECT_TRUE(Motorcycle_Controller::isControllable);
}

TEST_F(CheckpointTest, TheBikeRidingThroughReachesItInTheSimulation) {
    lab.setAxes(1.0f, 0.0f);
    // Ends as soon as a point is reached or after 10 s; the point at 40 comes before the one at
    // 80, so it has to be the first.
    lab.runUntil(10.0, [] { return static_cast<bool>(Checkpoint::lastPoint); });
    EXPECT_EQ(Checkpoint::lastPoint.get(), &a);
    EXPECT_FALSE(Motorcycle_Controller::crash) << "the rider passes through checkpoints";
}

} // namespace
