// The SDL backend's event pump: keys by name, mouse in drawable pixels from the bottom
// left, buttons, listeners, closing the window. Skips when no display can be opened.
#include "engine/backend/internal/sdl_backend.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Feeds made-up events through SDL's real queue and checks what comes out the other side. A test
// pushes events, runs one engine frame so the backend can take them in, then reads Input or the
// engine. The engine owns the backend, and the fixture keeps a plain pointer to it for calls that
// only SdlBackend has. Input is static state shared between tests, so it is reset on both sides of
// each one.
class SdlEvents : public ::testing::Test {
protected:
    void SetUp() override {
        WindowOptions o;
        o.width = 320;
        o.height = 200;
        o.hidden = true;
        o.vsync = false;
        std::string error;
        auto b = SdlBackend::create(o, error);
        // The skip returns from SetUp, so the test body does not run. TearDown still does, and
        // resetting an empty engine pointer is harmless.
        if (!b) GTEST_SKIP() << "no display for windowed tests: " << error;
        // Taken before the move below empties b. The pointer is good only while the engine lives.
        backend = b.get();
        engine = std::make_unique<Engine>(std::move(b));
        Input::reset();
        // Opening a window can queue events of its own. Pumping collects them and the flush drops
        // them, so a test's first frame meets only what it pushed.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        engine.reset();
        Input::reset();
    }
    // Only the keycode is filled in, so the name has to come from it and not from the scancode.
    // SDL copies the event into its queue, so a local is enough.
    static void key(SDL_Keycode k, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = k;
        SDL_PushEvent(&e);
    }
    std::unique_ptr<Engine> engine;
    SdlBackend* backend = nullptr;
};

TEST_F(SdlEvents, KeysArriveUnderTheirNames) {
    const std::pair<SDL_Keycode, const char*> cases[] = {{SDLK_a, "A"},
                                                         {SDLK_z, "Z"},
                                                         {SDLK_0, "0"},
                                                         {SDLK_9, "9"},
                                                         {SDLK_SPACE, "Space"},
                                                         {SDLK_ESCAPE, "Escape"},
                                                         {SDLK_RETURN, "Return"},
                                                         {SDLK_LEFT, "LeftArrow"},
                                                         {SDLK_RIGHT, "RightArrow"},
                                                         {SDLK_UP, "UpArrow"},
                                                         {SDLK_DOWN, "DownArrow"},
                                                         {SDLK_F1, "F1"},
                                                         {SDLK_F12, "F12"},
                                                         {SDLK_LSHIFT, "LeftShift"},
                                                         {SDLK_TAB, "Tab"},
                                                         {SDLK_BACKSPACE, "Backspace"}};
    for (auto [code, name] : cases) {
        // Press and release go into separate frames because the down and up answers describe a
        // change within one frame, while getKey tells whether the key is held.
        key(code, true);
        engine->frame();
        EXPECT_TRUE(Input::getKeyDown(name)) << name;
        EXPECT_TRUE(Input::getKey(name)) << name;
        key(code, false);
        engine->frame();
        EXPECT_TRUE(Input::getKeyUp(name)) << name;
        EXPECT_FALSE(Input::getKey(name)) << name;
    }
}

TEST_F(SdlEvents, MouseIsInPixelsFromTheBottomLeft) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(backend->window());
    e.motion.x = 10;
    e.motion.y = 30;
    SDL_PushEvent(&e);
    SDL_Event b{};
    b.type = SDL_MOUSEBUTTONDOWN;
    b.button.windowID = e.motion.windowID;
    b.button.button = SDL_BUTTON_LEFT;
    b.button.x = 10; // real button events carry the pointer's place
    b.button.y = 30;
    SDL_PushEvent(&b);
    engine->frame();
    const glm::ivec2 size = backend->drawableSize();
    EXPECT_FLOAT_EQ(Input::mousePosition().x, 10.0f);
    // SDL counts y from the top, so it is flipped against the drawable height: with 200 pixels, 30
    // from the top becomes 170.
    EXPECT_FLOAT_EQ(Input::mousePosition().y, static_cast<float>(size.y) - 30.0f);
    // SDL numbers the left button 1, while Input calls it 0.
    EXPECT_TRUE(Input::getMouseButtonDown(0));
}

TEST_F(SdlEvents, ListenersHearEventsAndClosingQuits) {
    int heard = 0;
    backend->addEventListener([&](const SDL_Event& e) {
        if (e.type == SDL_QUIT) ++heard;
    });
    SDL_Event q{};
    q.type = SDL_QUIT;
    SDL_PushEvent(&q);
    engine->frame();
    EXPECT_EQ(heard, 1);
    // Listeners only watch: the quit event still reaches the engine after one has heard it.
    EXPECT_TRUE(engine->quitRequested());
}

} // namespace
