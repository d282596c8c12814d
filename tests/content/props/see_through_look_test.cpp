// A see-through prop fades only around the line from the camera to the bike, never below
// its floor, and stands opaque while no bike is behind it.
#include "content/props/see_through_look.h"
#include "engine/render/camera.h"
#include "support/engine_fixture.h"

#include <gtest/gtest.h>

using namespace engine;
using Fade = FadeBetweenCameraAndBike;

namespace {

// The table walks the three zones of the fade: the floor holds from the line itself out to
// kClearRadius, full opacity is reached exactly at kFadeRadius, and farther out alpha stays at 1
// instead of growing on.
TEST(SeeThroughLook, FadesWithDistanceFromTheSightLine) {
    const struct {
        float distance;
        float alpha;
    } cases[] = {
        {0.0f, Fade::kMinAlpha},
        {Fade::kClearRadius, Fade::kMinAlpha},
        {Fade::kFadeRadius, 1.0f},
        {Fade::kFadeRadius + 5.0f, 1.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Fade::alphaAt({c.distance, 0.0f}, {0.0f, 0.0f}), c.alpha, 1e-5f) << c.distance;
    // The offset is on the other axis than in the table, so both are covered. Steps of 0.1 run one
    // unit past kFadeRadius, which takes in the joins between the zones as well as the ramp.
    float last = 0.0f;
    for (float d = 0.0f; d < Fade::kFadeRadius + 1.0f; d += 0.1f) {
        const float a = Fade::alphaAt({0.0f, d}, {0.0f, 0.0f});
        EXPECT_GE(a, last) << d;
        EXPECT_GE(a, Fade::kMinAlpha);
        last = a;
    }
}

class SeeThroughScene : public test::EngineFixture {};

TEST_F(SeeThroughScene, WithoutABikeBehindItEveryCellIsOpaque) {
    Fade* fade = nullptr;
    loadScene([&](Scene&) {
        GameObject& cam = createObject("Main Camera");
        cam.tag = "MainCamera";
        cam.transform().setPosition({0, 2, -10});
        cam.addComponent<Camera>();
        fade = &props::seeThroughSlab(createObject("Prop").transform(), {0, 0, -3}, {6, 4}, 1.0f,
                                      {0.4f, 0.5f, 0.7f, 1.0f}, {0.2f, 0.2f, 0.3f, 1.0f});
    });
    frames(2);
    // An empty list would let the loop below pass without checking one cell.
    ASSERT_FALSE(fade->cells.empty());
    for (const auto& cell : fade->cells) {
        ASSERT_TRUE(cell.renderer);
        // Both are needed: a material can be in transparent mode while its alpha is still 1.
        EXPECT_FALSE(cell.renderer->material.isTransparent());
        EXPECT_FLOAT_EQ(cell.renderer->material.color.a, 1.0f);
    }
}

} // namespace
