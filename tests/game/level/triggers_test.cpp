// Level triggers: see-through obstacles, red obstacles, the progress bar, the opponent's
// finish, the parking bar, checkpoint gates and fuel pick-ups.
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "game/bike/body_trigger.h"
#include "game/bike/motorcycle_controller.h"
#include "game/level/fuel_collect.h"
#include "game/level/game_manager2.h"
#include "game/level/oppo_win.h"
#include "game/level/parking_detector.h"
#include "game/level/player_check_points.h"
#include "game/level/player_colliders.h"
#include "game/level/player_status_in_level.h"
#include "game/level/trans.h"
#include "game/progress/save_keys.h"
#include "platform/pref_store.h"
#include "tests/support/engine_fixture.h"

using namespace engine;
using platform::PrefStore;

namespace {

// Fixture for the trigger tests. Contacts are not produced by physics: tests call the contact
// methods directly with a collider from other(), so positions do not matter unless a test sets
// them. Derived fixtures build their objects in SetUp, which runs after this constructor and so
// finds the scene already loaded.
class Triggers : public test::EngineFixture {
protected:
    Triggers() {
        PrefStore::openInMemory();
        // Several tests search the log for a message, and one left by an earlier test would make
        // them pass wrongly.
        Log::clear();
        loadScene([](Scene&) {});
    }
    ~Triggers() override { PrefStore::close(); }

    // A collider on an object with the given tag, as the other side of a contact.
    Collider& other(const std::string& tag) {
        GameObject& go = createObject(tag + " body");
        go.tag = tag;
        return go.addComponent<BoxCollider>();
    }
};

// The renderer sits on a child, so the component has to look below its own object. Entering
// switches the material to premultiplied blending without depth writes; leaving undoes that but
// does not bring back the colour of 0.5, 0.4, 0.3.
TEST_F(Triggers, SeeThroughObstacleBlendsWhileTheBikeIsBehindItAndKeepsItsColourAfter) {
    GameObject& rock = createObject("Rock");
    rock.addComponent<BoxCollider>().setIsTrigger(true);
    auto& look = createObject("Look", &rock.transform()).addComponent<MeshRenderer>();
    look.material.color = {0.5f, 0.4f, 0.3f, 1.0f};
    auto& t = rock.addComponent<trans>();
    frames(1);

    t.onTriggerEnter(other("Untagged"));
    EXPECT_EQ(look.material.renderQueue, -1) << "only the player's bike clears the view";

    t.onTriggerEnter(other("Player"));
    // A reference, so the checks after the exit read the changed material and not a copy from
    // before.
    const Material& m = look.material;
    EXPECT_TRUE(Log::contains("BikeEnter"));
    EXPECT_EQ(m.srcBlend(), 1);
    EXPECT_EQ(m.dstBlend(), 10);
    EXPECT_FALSE(m.depthWrite());
    EXPECT_FALSE(m.isKeywordEnabled("_ALPHATEST_ON"));
    EXPECT_FALSE(m.isKeywordEnabled("_ALPHABLEND_ON"));
    EXPECT_TRUE(m.isKeywordEnabled("_ALPHAPREMULTIPLY_ON"));
    EXPECT_EQ(m.renderQueue, 3000);
    // An alpha of 125 out of 255 is about 0.49, so roughly half of what lies behind shows through.
    const glm::vec4 seeThrough{1.0f, 1.0f, 1.0f, 125.0f / 255.0f};
    EXPECT_EQ(m.color, seeThrough);

    t.onTriggerExit(other("Player"));
    EXPECT_TRUE(Log::contains("BikeExit"));
    EXPECT_EQ(m.srcBlend(), 1);
    EXPECT_EQ(m.dstBlend(), 0);
    EXPECT_TRUE(m.depthWrite());
    EXPECT_FALSE(m.isKeywordEnabled("_ALPHAPREMULTIPLY_ON"));
    EXPECT_EQ(m.renderQueue, -1);
    EXPECT_EQ(m.color, seeThrough) << "opaque again, but in the see-through colour";
}

// Two conditions must hold together: a stored level of 7 or more, and this exact tag. The rows
// test both sides of the limit with 6 and 7, and the lower-case row shows that case matters.
TEST_F(Triggers, ObstaclesTurnRedOnlyFromLevelSevenAndOnlyWhenTaggedFuck) {
    struct Case {
        int level;
        const char* tag;
        bool red;
    };
    for (const Case& c : {Case{1, "Fuck", false}, Case{6, "Fuck", false}, Case{7, "Fuck", true},
                          Case{12, "Fuck", true}, Case{7, "fuck", false}, Case{9, "Ground", false}}) {
        SCOPED_TRACE(std::to_string(c.level) + " " + c.tag);
        // Stored before the component is added and with no frame in between, so the level is in
        // place whenever the component reads it.
        PrefStore::setInt(SaveKeys::Level, c.level);
        GameObject& obstacle = createObject("Log");
        obstacle.tag = c.tag;
        auto& look = createObject("Look", &obstacle.transform()).addComponent<MeshRenderer>();
        look.material.color = {0.5f, 0.3f, 0.2f, 1.0f};
        GameObject& wheel = createObject("rearWheel");
        auto& reaction = wheel.addComponent<Player_Colliders>();
        Collision hit;
        // Only the object touched is filled in; its renderer is on a child, which the reaction
        // must find from there.
        hit.gameObject = &obstacle;
        reaction.onCollisionEnter(hit);
        const glm::vec4 red{1, 0, 0, 1};
        // Compares two truths, so one line serves both kinds of row; where red is not expected,
        // any other colour passes.
        EXPECT_EQ(look.material.color == red, c.red);
    }
}

// The coin goes first to show that an ordinary trigger leaves the bike moving. The finish then
// freezes the body at once, with no frame in between, and the object switched off is the very one
// that was touched.
TEST_F(Triggers, BikeEnteringAFinishStopsAndSwitchesThatFinishOff) {
    GameObject& wheel = createObject("rearWheel");
    auto& rb = wheel.addComponent<Rigidbody>();
    auto& reaction = wheel.addComponent<Player_Colliders>();
    Collider& coin = other("Coin");
    reaction.onTriggerEnter(coin);
    EXPECT_FALSE(rb.isKinematic());
    Collider& finish = other("Finish");
    reaction.onTriggerEnter(finish);
    EXPECT_TRUE(rb.isKinematic());
    EXPECT_FALSE(finish.gameObject().activeSelf());
}

// Builds a small level whose start lies at x 10 and whose finish lies at x 210, so the track is
// 200 long. Its children also cover the cases of the tagging test: untagged, World, Coin and
// inactive.
class ProgressBar : public Triggers {
protected:
    void SetUp() override {
        GameObject& gmObj = createObject("GameManager");
        gmObj.setActive(false); // only its fields are read here
        gm = &gmObj.addComponent<GameManager2>();
        // Assigned by hand, because the manager sits on an object that was switched off before the
        // component was added.
        GameManager2::Instance = gm;
        slider = &createObject("Progress").addComponent<Slider>();
        // A value that is neither bound, so a bar at 0 after the first frame must have been put
        // there by the status component.
        slider->setValue(0.7f);
        gm->levelSlider = slider;
        bike = &createObject("Moto1(Clone)");
        // The bar follows this child and not the root of the bike; the test moves body alone, and
        // the root stays where it is.
        body = &createObject("body", &bike->transform());
        gm->activeBike = bike;
        GameObject& root = createObject("DefaultLevel01");
        createObject("BikePOs", &root.transform()).transform().setPosition({10, 0, 0});
        createObject("Finish", &root.transform()).transform().setPosition({210, 0, 0});
        createObject("Deck", &root.transform());
        GameObject& world = createObject("Wall", &root.transform());
        world.tag = "World";
        GameObject& coin = createObject("Coin", &root.transform());
        coin.tag = "Coin";
        GameObject& off = createObject("Hidden", &root.transform());
        off.setActive(false);
        // Added last, when the start, the finish and the surfaces it looks for are already in the
        // level.
        status = &root.addComponent<PlayerStatusInLevel>();
        this->root = &root;
    }

    GameManager2* gm = nullptr;
    Slider* slider = nullptr;
    GameObject *bike = nullptr, *body = nullptr, *root = nullptr;
    PlayerStatusInLevel* status = nullptr;
};

TEST_F(ProgressBar, StartsAtZeroFollowsTheBodyAndStopsAtItsBounds) {
    body->transform().setPosition({10, 0, 0});
    engine->frame();
    EXPECT_FLOAT_EQ(status->distance, 200.0f);
    EXPECT_FLOAT_EQ(status->finalPos, 210.0f);
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
    struct Case {
        float x, shown;
    };
    for (const Case& c :
         {Case{110, 0.5f}, Case{210, 1.0f}, Case{-40, 0.0f}, Case{300, 1.0f}, Case{60, 0.25f}}) {
        body->transform().setPosition({c.x, 0, 0});
        engine->frame();
        EXPECT_NEAR(slider->value(), c.shown, 1e-5f) << "bike at x " << c.x;
    }
}

// Untagged and World objects become Ground, the root included, while a tag with a meaning of its
// own, such as Coin, is kept.
TEST_F(ProgressBar, MakesTheUntaggedAndWorldSurfacesOfTheLevelRidable) {
    engine->frame();
    EXPECT_EQ(root->tag, "Ground");
    EXPECT_EQ(root->transform().find("Deck")->gameObject().tag, "Ground");
    EXPECT_EQ(root->transform().find("Wall")->gameObject().tag, "Ground");
    EXPECT_EQ(root->transform().find("Coin")->gameObject().tag, "Coin");
    EXPECT_EQ(root->transform().find("Hidden")->gameObject().tag, "Untagged")
        << "inactive objects keep theirs";
}

// Sets up the finish volume of the rival with the fail panel hidden and the player's finish
// active, so a test can see either one change.
class RivalFinish : public Triggers {
protected:
    void SetUp() override {
        failPanel = &createObject("RivalWonPanel");
        failPanel->setActive(false);
        playerFinish = &createObject("Finish");
        GameObject& volume = createObject("OppoFinish");
        volume.addComponent<BoxCollider>().setIsTrigger(true);
        win = &volume.addComponent<OppoWin>();
        win->LevelFail = failPanel;
        win->CompTrigger.emplace_back(playerFinish);
        // The player's bike: a controller on the root, its frame listed as a body.
        GameObject& bike = createObject("Moto1(Clone)");
        controller = &bike.addComponent<Motorcycle_Controller>();
        GameObject& rear = createObject("rearWheel", &bike.transform());
        controller->rearWheel = &rear.addComponent<Rigidbody>();
        GameObject& frame = createObject("body", &bike.transform());
        // Only the frame of the bike is handed over, while the controller is on its parent, so
        // OppoWin has to get from the one to the other.
        win->PlayerBikesBody.emplace_back(&frame);
    }

    GameObject *failPanel = nullptr, *playerFinish = nullptr;
    OppoWin* win = nullptr;
    Motorcycle_Controller* controller = nullptr;
};

// The player touches the volume first and nothing may happen. When the rival follows, control is
// taken away, the rear wheel may no longer turn, and the player's finish is switched off so that
// it cannot be reached afterwards.
TEST_F(RivalFinish, RivalFirstStopsThePlayerAndShowsTheFailPanel) {
    win->onTriggerEnter(other("Player"));
    EXPECT_FALSE(failPanel->activeSelf()) << "only the rival (tag Oppo) wins here";

    win->onTriggerEnter(other("Oppo"));
    EXPECT_FALSE(Motorcycle_Controller::isControllable);
    EXPECT_TRUE(failPanel->activeSelf());
    EXPECT_FALSE(playerFinish->activeSelf());
    // Constraints are bit flags, so the one bit is masked out and other constraints do not disturb
    // the check.
    EXPECT_NE(controller->rearWheel->constraints() & RigidbodyConstraints::FreezeRotation, 0u);
    EXPECT_TRUE(Log::contains("faillllllllll"));
}

// The same contact with the finish flag already up. These checks are the reverse of those in the
// previous test, so a reaction that was only partly held back would show.
TEST_F(RivalFinish, RivalAfterThePlayerHasFinishedDoesNothing) {
    BodyTrigger::finish = true;
    win->onTriggerEnter(other("Oppo"));
    EXPECT_TRUE(Motorcycle_Controller::isControllable);
    EXPECT_FALSE(failPanel->activeSelf());
    EXPECT_TRUE(playerFinish->activeSelf());
    EXPECT_EQ(controller->rearWheel->constraints() & RigidbodyConstraints::FreezeRotation, 0u);
    EXPECT_FALSE(Log::contains("faillllllllll"));
}

// The bar starts hidden and empty, and the detector gets it as a plain object; the Image with the
// fill amount is on its child.
class Parking : public Triggers {
protected:
    void SetUp() override {
        bar = &createObject("ParkingBar");
        GameObject& fillObj = createObject("Fill", &bar->transform());
        fill = &fillObj.addComponent<Image>();
        fill->fillMethod = Image::Fill::Horizontal;
        fill->fillAmount = 0.0f;
        bar->setActive(false);
        GameObject& bay = createObject("Parking");
        bay.addComponent<BoxCollider>().setIsTrigger(true);
        detector = &bay.addComponent<ParkingDetector>();
        detector->parkingSlider = bar;
    }
    Image* fill = nullptr;
    GameObject* bar = nullptr;
    ParkingDetector* detector = nullptr;
};

// Each frame adds 1/125 = 0.008, so 124 frames give 0.992 and one more fills the bar. No contact
// is reported beforehand: the bar fills from frames alone, and the exit hides it without emptying
// it once it is full.
TEST_F(Parking, BarFillsIn125FramesAndStaysFull) {
    frames(124);
    EXPECT_TRUE(bar->activeSelf());
    EXPECT_LT(fill->fillAmount, 1.0f);
    frames(1);
    EXPECT_FLOAT_EQ(fill->fillAmount, 1.0f);
    detector->onTriggerExit(other("Player"));
    EXPECT_FALSE(bar->activeSelf());
    EXPECT_FLOAT_EQ(fill->fillAmount, 1.0f) << "a full bar stays full";
    frames(5);
    EXPECT_FLOAT_EQ(fill->fillAmount, 1.0f);
}

// Below full, the exit empties the bar as well as hiding it. Sixty frames give 60 x 0.008 = 0.48.
TEST_F(Parking, LeavingBeforeItIsFullStartsItAgainFromZero) {
    frames(60);
    EXPECT_NEAR(fill->fillAmount, 0.48f, 1e-4f);
    detector->onTriggerExit(other("Player"));
    EXPECT_FALSE(bar->activeSelf());
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.0f);
    frames(1);
    EXPECT_TRUE(bar->activeSelf()) << "the next frame shows the bar again";
    // A single step of 0.008, so filling starts over from 0 and not from the 0.48 reached before.
    EXPECT_NEAR(fill->fillAmount, 0.008f, 1e-6f);
    detector->ResetParkingDectector();
    EXPECT_FALSE(bar->activeSelf());
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.0f);
}

// The end panels come up over the level once the ride stops; the bar must not stay over them.
TEST_F(Parking, BarGoesOnceTheBikeIsNoLongerRidden) {
    const struct {
        const char* why;
        // Bound to the static flag itself, so that setting it through the row ends the ride.
        bool& flag;
        bool value;
    } endings[] = {
        {"over the finish line", Motorcycle_Controller::isControllable, false},
        {"crashed", Motorcycle_Controller::crash, true},
    };
    for (const auto& e : endings) {
        SCOPED_TRACE(e.why);
        // Undoes the flag set by the row before. Without this the bar would not come up in the
        // second row, and the ASSERT below would stop the test.
        run::ride.reset();
        detector->ResetParkingDectector();
        frames(10);
        ASSERT_TRUE(bar->activeSelf());
        e.flag = e.value;
        frames(1);
        EXPECT_FALSE(bar->activeSelf());
        // After a plain exit the next frame shows the bar again; once the ride has ended, further
        // frames must leave it hidden.
        frames(5);
        EXPECT_FALSE(bar->activeSelf()) << "the bay does not bring it back";
    }
    // Ride state is global, so the crash set by the last row is taken back before the test ends.
    run::ride.reset();
}

// LevelOn collects the gates under CheckPoints, ResetCheckPoints then shows the first one, and
// each gate passed hides itself and shows the next. The index i is both the number passed and the
// position of the gate now shown.
TEST_F(Triggers, GatesShowOneAtATimeAndOnlyAfterLevelOn) {
    GameObject& gatesObj = createObject("CheckPoints");
    std::vector<GameObject*> gates;
    for (int i = 0; i < 3; ++i) {
        GameObject& g = createObject("Gate", &gatesObj.transform());
        g.tag = "point";
        g.addComponent<BoxCollider>().setIsTrigger(true);
        gates.push_back(&g);
    }
    GameObject& frame = createObject("body");
    auto& cp = frame.addComponent<PlayerCheckPoints>();
    // Calls the contact directly, so it also works for a gate that is switched off, as in the
    // first and the last use below.
    auto pass = [&](int gate) { cp.onTriggerEnter(*gates[std::size_t(gate)]->getComponent<Collider>()); };

    pass(0);
    EXPECT_EQ(cp.i, 0) << "nothing counts before LevelOn";

    cp.LevelOn();
    EXPECT_EQ(cp.TotalCheckPoints, 3);
    EXPECT_EQ(cp.CPs.get(), &gatesObj);
    ASSERT_EQ(cp.CheckPoints.size(), 3u);
    cp.ResetCheckPoints();
    EXPECT_TRUE(gates[0]->activeSelf());
    EXPECT_FALSE(gates[1]->activeSelf());
    EXPECT_FALSE(gates[2]->activeSelf());

    // A trigger that is not tagged as a gate must not move the index.
    cp.onTriggerEnter(other("Coin"));
    EXPECT_EQ(cp.i, 0);
    pass(0);
    EXPECT_EQ(cp.i, 1);
    EXPECT_FALSE(gates[0]->activeSelf());
    EXPECT_TRUE(gates[1]->activeSelf());
    pass(1);
    pass(2);
    EXPECT_EQ(cp.i, 3);
    EXPECT_FLOAT_EQ(cp.counter, 3.0f);
    for (auto* g : gates)
        EXPECT_FALSE(g->activeSelf()) << "the last gate leaves none";
    // With i at 3 there is no gate left in the list, so another contact must neither raise the
    // index nor reach past the end.
    pass(2);
    EXPECT_EQ(cp.i, 3);

    cp.ResetCheckPoints();
    EXPECT_EQ(cp.i, 0);
    EXPECT_TRUE(gates[0]->activeSelf());
}

// One frame of 0.1 s turns the can by 50 degrees. Its position plays no part in the check, and
// contact with anything but the player leaves it in place.
TEST_F(Triggers, FuelTurnsOnItsSpotAndGoesWhenThePlayerTouchesIt) {
    GameObject& can = createObject("Fuel");
    can.addComponent<SphereCollider>().setIsTrigger(true);
    auto& fuel = can.addComponent<FuelCollect>();
    setFrameTime(0.1);
    frames(1);
    const glm::vec3 fwd = can.transform().forward();
    // The angle between the forward direction and the z axis it started along. Rounding can push
    // the dot product just past 1, where acos gives NaN, hence the clamp. The result has no sign,
    // so the direction of the turn is not checked.
    EXPECT_NEAR(glm::degrees(std::acos(std::clamp(glm::dot(fwd, glm::vec3(0, 0, 1)), -1.0f, 1.0f))), 50.0f,
                0.1f);
    fuel.onTriggerEnter(other("Coin"));
    // Gives a delayed removal time to show before the can is checked.
    frames(1);
    EXPECT_FALSE(can.markedForDestroy());
    fuel.onTriggerEnter(other("Player"));
    // Checked without running a frame, while the object still exists and carries its mark.
    EXPECT_TRUE(can.markedForDestroy());
}

} // namespace
