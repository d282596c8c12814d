// Draws the UI fixture scene into a real GL 3.3 core context (under Xvfb in CI) and checks
// what a person would see at a few places; the picture is kept as ui_demo.png in the build.
#include "engine/backend/backend.h"
#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_draw.h"
#include "platform/panel_anim/panel_anim.h"

#include "support/hidden_gl.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

test::Pixels draw(int w, int h) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawUi({w, h});
    return test::readPixels({w, h});
}

void save(const test::Pixels& p, const std::string& name) {
    test::savePng(p, name);
}

TEST(UiDemoDraw, ShowsTextButtonsSliderDropdownAndTheSlidingPanel) {
    const int W = 1280, H = 720;
    NEED_HIDDEN_GL(glm::ivec2(W, H), false);
    Engine engine(std::make_unique<HeadlessBackend>(1.0 / 30.0));
    ASSERT_TRUE(engine.loadScene("UiDemo"));
    engine.frame();
    ASSERT_NE(findByPath("Canvas/Controls/AddCoins"), nullptr);

    const test::Pixels before = draw(W, H);
    save(before, "ui_demo.png");
    // A button in the left column: its blue, not the background.
    const glm::ivec3 add = before.at(230 - 120, 720 - 330 + 235 - 50);
    EXPECT_GT(add.z, 180);
    EXPECT_LT(add.x, 120);
    // The title's yellow letters appear somewhere along its row.
    int yellow = 0;
    for (int x = 200; x < 1080; ++x) {
        const auto c = before.at(x, 720 - 60);
        if (c.x > 200 && c.y > 160 && c.z < 120) ++yellow;
    }
    EXPECT_GT(yellow, 20);
    // The panel is hidden at first: the right side shows the background.
    const glm::ivec3 right = before.at(1280 - 330, 360);
    EXPECT_NEAR(right.x, int(0.32f * 255), 3);

    findByPath("Canvas/Controls/TogglePanel")->getComponent<Button>()->press();
    for (int i = 0; i < 45; ++i)
        engine.frame(); // 1.5 s: waited, slid in, badge faded in
    const test::Pixels shown = draw(W, H);
    save(shown, "ui_demo_panel.png");
    const glm::ivec3 panel = shown.at(1280 - 330, 360 + 20);
    EXPECT_LT(panel.x, 60); // the dark panel now covers it
    findByPath("Canvas/Controls/TogglePanel")->getComponent<Button>()->press();
    for (int i = 0; i < 4; ++i)
        engine.frame(); // part way out
    save(draw(W, H), "ui_demo_panel_leaving.png");
    for (int i = 0; i < 44; ++i)
        engine.frame();
    EXPECT_FALSE(findByPath("Canvas/InfoPanel")->activeSelf());
}

// The same shader source, compiled as GLSL ES 3.00, draws the same screen (phones).
TEST(UiDemoDraw, DrawsTheSameInAnOpenGlEs3Context) {
    const int W = 640, H = 360;
    NEED_HIDDEN_GL(glm::ivec2(W, H), true);
    ASSERT_FALSE(epoxy_is_desktop_gl());
    Engine engine(std::make_unique<HeadlessBackend>(1.0 / 30.0));
    ASSERT_TRUE(engine.loadScene("UiDemo"));
    engine.frame();
    const test::Pixels p = draw(W, H);
    save(p, "ui_demo_es.png");
    // Half the reference size: the first button sits at half the coordinates.
    const glm::ivec3 add = p.at((230 - 120) / 2, (720 - 330 + 235 - 50) / 2);
    EXPECT_GT(add.z, 180);
    EXPECT_LT(add.x, 120);
    // The disabled button is dimmed from the first frame on.
    const glm::ivec3 locked = p.at((230 - 120) / 2, (720 - 330 + 235 - 210) / 2);
    EXPECT_LT(locked.z, add.z - 40);
}

} // namespace
