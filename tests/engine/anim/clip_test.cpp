// Clips and the clip player: sampling, descendants by path, looping, JSON.
#include "engine/anim/animation.h"
#include "engine/backend/backend.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace engine;

namespace {

// Samples clips directly onto a small object tree, sends them through JSON, and then plays them
// over time with an Animation component. A clip is a set of tracks, each aimed at a descendant by
// its path from the object the clip is applied to, where the empty path means that object itself.
// The direct tests pass a time to apply(), while the player test lets engine frames of 0.01 s move
// the time on.
TEST(AnimationClip, SamplesPositionRotationScaleOfSelfAndDescendants) {
    Engine engine;
    GameObject& root = createObject("Ramp");
    // The inner call runs first and puts Lid under Ramp. Hinge then goes under Lid, which gives
    // the path "Lid/Hinge".
    GameObject& hinge = createObject("Hinge", &createObject("Lid", &root.transform()).transform());
    AnimationClip clip;
    clip.position("", {{0.0f, {0, 0, 0}}, {2.0f, {4, 0, 0}}})
        .rotation("Lid/Hinge", {{0.0f, {0, 0, 0}}, {1.0f, {0, 90, 0}}})
        .scale("Lid", {{0.0f, {1, 1, 1}}, {1.0f, {3, 3, 3}}})
        .position("Missing/Child", {{0.0f, {9, 9, 9}}});
    // At 0.5 s the two-second position track is a quarter done (4 * 0.25 = 1), and the one-second
    // tracks are half done (45 degrees, scale 2). The track for "Missing/Child" finds no object
    // and must not stop the others.
    clip.apply(root.transform(), 0.5f);
    EXPECT_NEAR(root.transform().localPosition().x, 1.0f, 1e-5f);
    EXPECT_NEAR(hinge.transform().localEulerAngles().y, 45.0f, 1e-3f);
    EXPECT_NEAR(hinge.transform().parent()->localScale().x, 2.0f, 1e-5f);
    clip.apply(root.transform(), 10.0f); // clamped to the end
    EXPECT_NEAR(root.transform().localPosition().x, 4.0f, 1e-5f);
    // The longest track ends at 2 s and sets the length that the time wraps at.
    clip.loop = true;
    clip.apply(root.transform(), 2.5f); // wraps to 0.5 s
    EXPECT_NEAR(root.transform().localPosition().x, 1.0f, 1e-4f);
}

TEST(AnimationClip, JsonRoundTrip) {
    AnimationClip clip;
    clip.name = "Spin";
    clip.loop = true;
    clip.rotation("Rotor", {{0.0f, {0, 0, 0}}, {1.0f, {0, 0, 90}}});
    std::string error;
    auto back = AnimationClip::fromJson(clip.toJson(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->name, "Spin");
    EXPECT_TRUE(back->loop);
    ASSERT_EQ(back->tracks.size(), 1u);
    EXPECT_EQ(back->tracks[0].path, "Rotor");
    // Keys are written as Euler angles in degrees but read back here through toEuler(), so the
    // comparison allows for rounding in the conversion.
    EXPECT_NEAR(Transform::toEuler(back->tracks[0].rotations[1]).z, 90.0f, 1e-3f);
}

// Each text parses as JSON but breaks one rule of the clip format. The message must name both the
// broken rule and the clip, so that a bad clip can be found among many.
TEST(AnimationClip, BadJsonGivesAMessage) {
    const std::vector<std::pair<const char*, const char*>> cases{
        {R"({"name": "A"})", "needs a tracks array"},
        {R"({"name": "A", "tracks": [{"property": "colour", "keys": [[0,1,2,3]]}]})", "property must be"},
        {R"({"name": "A", "tracks": [{"property": "position", "keys": [[0,1,2]]}]})", "[time, x, y, z]"},
        {R"({"name": "A", "tracks": [{"property": "scale", "keys": []}]})", "non-empty keys"},
        {R"({"name": "A", "length": -1, "tracks": []})", "length must be"},
    };
    for (const auto& [text, expected] : cases) {
        std::string error;
        EXPECT_FALSE(AnimationClip::fromJson(nlohmann::json::parse(text), error)) << text;
        EXPECT_NE(error.find(expected), std::string::npos) << text << " -> " << error;
        EXPECT_NE(error.find("clip 'A'"), std::string::npos) << error;
    }
}

TEST(AnimationPlayer, PlaysDefaultOrNamedClipOnceWithScaledTime) {
    Engine engine{std::make_unique<HeadlessBackend>(0.01)};
    GameObject& go = createObject("RampDown");
    auto& anim = go.addComponent<Animation>();
    auto down = std::make_shared<AnimationClip>();
    down->name = "Down";
    down->position("", {{0.0f, {0, 2, 0}}, {1.0f, {0, 0, 0}}});
    auto up = std::make_shared<AnimationClip>();
    up->name = "Up";
    up->position("", {{0.0f, {0, 0, 0}}, {1.0f, {0, 5, 0}}});
    anim.clips = {down, up};
    engine.run(5);
    EXPECT_FALSE(anim.isPlaying()); // not played automatically

    // Without a name, play() takes the first entry of clips, here Down.
    EXPECT_TRUE(anim.play());
    EXPECT_TRUE(anim.isPlaying("Down"));
    engine.run(50);
    EXPECT_NEAR(go.transform().localPosition().y, 1.0f, 0.03f);
    // At time scale 0 the clip stays half way, at y = 1, however many frames run, and still counts
    // as playing.
    Time::setTimeScale(0.0f);
    engine.run(50);
    EXPECT_NEAR(go.transform().localPosition().y, 1.0f, 0.03f);
    Time::setTimeScale(1.0f);
    // Half a second is left, so 60 frames run past the end by 0.1 s. The clip then stops by itself
    // and leaves the object in its last pose.
    engine.run(60);
    EXPECT_FALSE(anim.isPlaying());
    EXPECT_NEAR(go.transform().localPosition().y, 0.0f, 1e-5f);

    EXPECT_TRUE(anim.play("Up"));
    engine.run(1);
    EXPECT_GT(go.transform().localPosition().y, 0.0f);
    Log::clear();
    // A failed play() returns false and does not disturb the clip that is running.
    EXPECT_FALSE(anim.play("Sideways"));
    EXPECT_TRUE(Log::contains("no clip named 'Sideways'"));
    EXPECT_TRUE(anim.isPlaying("Up"));
}

} // namespace
