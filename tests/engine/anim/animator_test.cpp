// The state machine: direct switches, carry-on of the playing state, speed, parameters and
// transitions, and its JSON form.
#include "engine/anim/animator.h"
#include "engine/backend/backend.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace engine;

namespace {

// Drives an Animator over a small controller and reads the outcome from the state name, the state
// time and the transform that the clips move. The clips made here slide the animated object
// itself, by the empty path, from the origin to a target, so its position shows how much of a clip
// has been played. The fixture's frames last 0.01 s, which makes run(100) one second. The last two
// tests need no engine and load controllers from JSON, good and bad.
std::shared_ptr<AnimationClip> slide(const std::string& name, glm::vec3 to, float length) {
    auto c = std::make_shared<AnimationClip>();
    c->name = name;
    c->position("", {{0.0f, glm::vec3(0.0f)}, {length, to}});
    return c;
}

// Builds a new engine, controller and animated object for each test. The two raw pointers refer to
// components owned by the engine's object, so they are valid only while that object lives.
class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Log checks then see only what the test itself caused.
        Log::clear();
        auto ctl = std::make_shared<AnimatorController>();
        // No defaultState is set, so the first entry, Idle, is where the animator starts. Idle has
        // no clip and leaves the transform alone.
        ctl->states = {{"Idle", nullptr, 1.0f},
                       {"MainToGarage", slide("MainToGarage", {2, 0, 0}, 2.0f), 1.0f},
                       {"GarageToLevels", slide("GarageToLevels", {0, 4, 0}, 2.0f), 1.0f},
                       {"Down", slide("Down", {0, -1, 0}, 1.0f), 1.0f}};
        ctl->parameters = {{"IsDown", AnimatorParamType::Bool, 0.0f},
                           {"Start", AnimatorParamType::Trigger, 0.0f}};
        // Only Idle and Down are joined by transitions. The two menu slides are entered and left
        // through play() alone.
        ctl->transitions = {{"Idle", "Down", {{"IsDown", AnimatorCondition::Mode::If, 0.0f}}, false, 1.0f},
                            {"Down", "Idle", {{"Start", AnimatorCondition::Mode::If, 0.0f}}, false, 1.0f}};
        controller = ctl;
        GameObject& go = createObject("Rig");
        animator = &go.addComponent<Animator>();
        animator->controller = controller;
        rig = &go.transform();
    }
    void run(int frames) { engine.run(static_cast<std::uint64_t>(frames)); }

    Engine engine{std::make_unique<HeadlessBackend>(0.01)};
    std::shared_ptr<const AnimatorController> controller;
    Animator* animator = nullptr;
    Transform* rig = nullptr;
};

TEST_F(AnimatorTest, StartsInTheFirstStateWithDefaultParameters) {
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_FALSE(animator->getBool("IsDown"));
}

// The switch takes effect inside play(), before another frame runs. After 50 more frames the new
// clip is at 0.5 s of 2, a quarter of the way to y = 4, so y is 1. Had the old state's 1 s been
// carried over, y would be 3.
TEST_F(AnimatorTest, SwitchMidClipStartsTheNewStateFromItsBeginning) {
    animator->play("MainToGarage");
    run(100); // 1 s of 2
    EXPECT_NEAR(rig->localPosition().x, 1.0f, 0.02f);
    animator->play("GarageToLevels");
    EXPECT_EQ(animator->currentStateName(), "GarageToLevels");
    EXPECT_FLOAT_EQ(animator->stateTime(), 0.0f);
    run(50);
    EXPECT_NEAR(rig->localPosition().y, 1.0f, 0.03f);
}

// 100 + 50 frames put the clip at 1.5 s of 2, so x is 1.5. A restart by the second play() would
// leave it at 0.5.
TEST_F(AnimatorTest, PlayingTheSameStateAgainCarriesOn) {
    animator->play("MainToGarage");
    run(100);
    const float before = animator->stateTime();
    animator->play("MainToGarage");
    EXPECT_FLOAT_EQ(animator->stateTime(), before);
    run(50);
    EXPECT_NEAR(rig->localPosition().x, 1.5f, 0.02f);
}

TEST_F(AnimatorTest, HalfSpeedTakesTwiceAsLong) {
    animator->speed = 0.5f;
    animator->play("MainToGarage");
    run(200); // 2 s at half speed: half way
    EXPECT_NEAR(animator->normalizedTime(), 0.5f, 0.01f);
    EXPECT_NEAR(rig->localPosition().x, 1.0f, 0.02f);
    // 400 frames at half speed add up to the clip's full 2 s, so x has reached its target.
    run(200);
    EXPECT_NEAR(rig->localPosition().x, 2.0f, 0.001f);
}

// Parameters are acted on when a frame runs, not when they are set, so each change is followed by
// run(1) before the state is read.
TEST_F(AnimatorTest, BoolParameterDrivesTransitionAndTriggerIsUsedUp) {
    run(10);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    animator->setBool("IsDown", true);
    run(1);
    EXPECT_EQ(animator->currentStateName(), "Down");
    // Twice the length of the one-second clip, to show that the state stays in Down when its clip
    // has run out.
    run(200);
    EXPECT_NEAR(rig->localPosition().y, -1.0f, 0.001f); // held at the end of a one-shot clip
    // With IsDown still true, the transition from Idle to Down would be satisfied again right
    // after the return to Idle.
    animator->setBool("IsDown", false);
    animator->setTrigger("Start");
    run(1);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    // A trigger can be read like a bool. It is false again because the transition that it allowed
    // has consumed it.
    EXPECT_FALSE(animator->getBool("Start"));
}

// A bad name changes nothing: the current state stays, and the unknown parameter is not created by
// the write, so reading it gives false.
TEST_F(AnimatorTest, UnknownNamesAreLoggedAndIgnored) {
    animator->play("Nowhere");
    animator->setBool("nothing", true);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_FALSE(animator->getBool("nothing"));
    EXPECT_TRUE(Log::contains("no state named 'Nowhere'"));
    EXPECT_TRUE(Log::contains("parameter 'nothing' does not exist"));
}

// The original is half a second into a slide when it is copied. The copy has the controller, as
// its Idle state shows, but not the playing state or its time.
TEST_F(AnimatorTest, InstantiatedCopyStartsFresh) {
    animator->play("MainToGarage");
    run(50);
    GameObject& copy = instantiate(animator->gameObject());
    auto* other = copy.getComponent<Animator>();
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->currentStateName(), "Idle");
    EXPECT_FLOAT_EQ(other->stateTime(), 0.0f);
}

// States refer to clips by name, and the names are resolved against the list passed in, so "Drop"
// must be there before loading. A transition can also leave from "Any" instead of a named state.
TEST(AnimatorJson, LoadsStatesParametersAndTransitions) {
    std::vector<std::shared_ptr<const AnimationClip>> clips{slide("Drop", {0, -2, 0}, 1.0f)};
    const auto j = nlohmann::json::parse(R"({"defaultState": "Up",
        "parameters": [{"name": "IsDown", "type": "bool"}, {"name": "Start", "type": "trigger"}],
        "states": [{"name": "Up"}, {"name": "Down", "clip": "Drop", "speed": 2}],
        "transitions": [{"from": "Up", "to": "Down", "conditions": [{"if": "IsDown"}]},
                        {"from": "Any", "to": "Up", "conditions": [{"if": "Start"}]}]})");
    std::string error;
    auto c = AnimatorController::fromJson(j, clips, error);
    ASSERT_TRUE(c) << error;
    EXPECT_EQ(c->defaultState, "Up");
    ASSERT_EQ(c->states.size(), 2u);
    EXPECT_EQ(c->states[1].clip->name, "Drop");
    EXPECT_FLOAT_EQ(c->states[1].speed, 2.0f);
    ASSERT_EQ(c->transitions.size(), 2u);
    EXPECT_EQ(c->transitions[1].conditions[0].parameter, "Start");
}

// Each text is well-formed JSON, since parse() throws otherwise, and breaks one rule of the
// controller format. No clips are passed, so a state that names one cannot be resolved. The result
// must be null and the error must contain the given fragment.
TEST(AnimatorJson, BadDataGivesAMessage) {
    const std::vector<std::pair<const char*, const char*>> cases{
        {R"({"states": []})", "non-empty states"},
        {R"({"states": [{"name": "A", "clip": "Missing"}]})", "no clip named 'Missing'"},
        {R"({"states": [{"name": "A"}], "transitions": [{"to": "B"}]})", "transition to 'B'"},
        {R"({"states": [{"name": "A"}], "transitions": [{"to": "A", "conditions": [{"if": "x"}]}]})",
         "no parameter named 'x'"},
        {R"({"states": [{"name": "A"}], "parameters": [{"name": "p", "type": "colour"}]})", "type must be"},
        {R"([1, 2])", "not a JSON object"},
    };
    for (const auto& [text, expected] : cases) {
        std::string error;
        EXPECT_FALSE(AnimatorController::fromJson(nlohmann::json::parse(text), {}, error)) << text;
        EXPECT_NE(error.find(expected), std::string::npos) << text << " -> " << error;
    }
}

} // namespace
