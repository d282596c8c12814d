// Draws the UI fixture scene into a real GL 3.3 core context (under Xvfb in CI) and checks
// what a person would see at a few places; the picture is kept as ui_demo.png in the build.
#include "engine/backend/backend.h"
#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_draw.h"
#include "game/ui/panel_anim.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

using namespace engine;

namespace {

struct GlWindow {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::string error;
    GlWindow(int w, int h, bool es = false) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = SDL_GetError();
            return;
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                            es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
        window = SDL_CreateWindow("ui test", 0, 0, w, h, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window) context = SDL_GL_CreateContext(window);
        if (!context) error = SDL_GetError();
    }
    // The window and context stay until the process ends: tearing SDL's video down unloads
    // the GL driver, whose own allocations then show up as leaks of an unknown module.
    ~GlWindow() { SDL_GL_MakeCurrent(window, nullptr); }
};

struct Pixels {
    int w, h;
    std::vector<unsigned char> rgba;
    glm::ivec3 at(int x, int y) const { // origin bottom-left, like the UI
        const std::size_t i = (std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
};

Pixels draw(int w, int h) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawUi({w, h});
    Pixels p{w, h, std::vector<unsigned char>(std::size_t(w) * std::size_t(h) * 4)};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba.data());
    return p;
}

void save(const Pixels& p, const std::string& name) {
    const std::string path = std::string(FLIP_TEST_BIN_DIR) + "/" + name;
    stbi_flip_vertically_on_write(1);
    stbi_write_png(path.c_str(), p.w, p.h, 4, p.rgba.data(), p.w * 4);
}

TEST(UiDemoDraw, ShowsTextButtonsSliderDropdownAndTheSlidingPanel) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under Xvfb)";
    const int W = 1280, H = 720;
    GlWindow gl(W, H);
    if (!gl.context) GTEST_SKIP() << "no GL 3.3 context: " << gl.error;
    Engine engine(std::make_unique<HeadlessBackend>(1.0 / 30.0));
    ASSERT_TRUE(engine.loadScene("UiDemo"));
    engine.frame();
    ASSERT_NE(findByPath("Canvas/Controls/AddCoins"), nullptr);

    const Pixels before = draw(W, H);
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
    const Pixels shown = draw(W, H);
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
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under Xvfb)";
    const int W = 640, H = 360;
    GlWindow gl(W, H, true);
    if (!gl.context) GTEST_SKIP() << "no OpenGL ES 3.0 context: " << gl.error;
    ASSERT_FALSE(epoxy_is_desktop_gl());
    Engine engine(std::make_unique<HeadlessBackend>(1.0 / 30.0));
    ASSERT_TRUE(engine.loadScene("UiDemo"));
    engine.frame();
    const Pixels p = draw(W, H);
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
