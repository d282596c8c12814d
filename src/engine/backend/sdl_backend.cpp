#include "engine/backend/internal/sdl_backend.h"
#include "engine/input/internal/sdl_input.h"

#include "engine/backend/window_factory.h"
#include "engine/backend/window_size.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/user_settings.h"
#include "engine/input/input.h"

#include <cmath>
#include <cstdio>

namespace engine {

namespace {

// SDL video stays up once started: shutting it down unloads the GL driver, and leak
// reports from an unloaded driver can no longer be told apart from ours.
bool g_sdlStarted = false;

int mouseButton(Uint8 b) {
    switch (b) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return -1;
    }
}

} // namespace

std::unique_ptr<SdlBackend> SdlBackend::create(const WindowOptions& o, std::string& error) {
    if (!g_sdlStarted) {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            error = std::string("cannot open a window: ") + SDL_GetError();
            return nullptr;
        }
        if (SDL_GL_LoadLibrary(nullptr) != 0) {
            error = std::string("cannot load OpenGL: ") + SDL_GetError();
            return nullptr;
        }
        g_sdlStarted = true;
    }
    std::unique_ptr<SdlBackend> b(new SdlBackend());
    SDL_GL_ResetAttributes();
    if (o.gles) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    b->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                                  o.height, flags);
    if (!b->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    b->context_ = SDL_GL_CreateContext(b->window_);
    if (!b->context_) {
        error = std::string("cannot create an ") + (o.gles ? "OpenGL ES 3.0" : "OpenGL 3.3 core") +
                " context: " + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(b->window_, b->context_);
    b->profile_ = o.gles ? gl::Profile::ES30 : gl::Profile::Desktop33;
    gl::setProfile(b->profile_);
    SDL_GL_SetSwapInterval(o.vsync ? 1 : 0);
    b->showsLate_ = gl::softwareRasteriser() && SDL_GL_GetSwapInterval() == 0;
    b->last_ = SDL_GetPerformanceCounter();
    b->fixedFrameSeconds_ = o.fixedFrameSeconds;
    b->addEventListener(handleInputEvent); // controllers, touch, sensors
    // Frames are paced by the display only where the driver took the swap interval: a
    // software rasteriser refuses it, and its frames must not be snapped to refreshes.
    SDL_DisplayMode mode;
    if (o.vsync && SDL_GL_GetSwapInterval() != 0 && o.fixedFrameSeconds <= 0.0 &&
        SDL_GetWindowDisplayMode(b->window_, &mode) == 0 && mode.refresh_rate > 0)
        b->refreshSeconds_ = 1.0 / mode.refresh_rate;
    Log::info(std::string("Window ") + std::to_string(o.width) + "x" + std::to_string(o.height) + ", " +
              gl::profileName(b->profile_) + " (" + reinterpret_cast<const char*>(glGetString(GL_VERSION)) +
              ")");
    return b;
}

SdlBackend::~SdlBackend() {
    rememberWindowSize();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (gl::profile() == profile_) gl::setProfile(gl::Profile::None);
}

double SdlBackend::frameSeconds() {
    const Uint64 now = SDL_GetPerformanceCounter();
    const double dt = static_cast<double>(now - last_) / static_cast<double>(SDL_GetPerformanceFrequency());
    last_ = now;
    return fixedFrameSeconds_ > 0.0 ? fixedFrameSeconds_ : dt;
}

void SdlBackend::waitOutShortFrame() {
    if (fixedFrameSeconds_ > 0.0 || refreshSeconds_ > 0.0) return;
    const auto since = [this] {
        return static_cast<double>(SDL_GetPerformanceCounter() - last_) /
               static_cast<double>(SDL_GetPerformanceFrequency());
    };
    if (since() >= engine::kShortestWindowFrame) return;
    // A frame shown late that would wait here anyway goes on screen first.
    beforeDrawing();
    const double left = engine::kShortestWindowFrame - since();
    if (left > 0.0) SDL_Delay(static_cast<Uint32>(std::ceil(left * 1000.0)));
}

void SdlBackend::pumpEvents(Engine& engine) {
    SDL_Event e;
    const int height = drawableSize().y;
    while (SDL_PollEvent(&e)) {
        for (auto& listener : listeners_)
            listener(e);
        switch (e.type) {
        case SDL_QUIT:
            engine.requestQuit(0);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) break;
            const std::string name = engine::inputKeyName(e.key.keysym.sym);
            if (name.empty()) break;
            const bool down = e.type == SDL_KEYDOWN;
            Input::setKey(name, down);
            if (down && name == "F11") setFullscreen(!fullscreen_);
            break;
        }
        case SDL_MOUSEMOTION: {
            // Window coordinates to drawable pixels, origin bottom-left.
            int ww = 1, wh = 1;
            SDL_GetWindowSize(window_, &ww, &wh);
            const glm::ivec2 d = drawableSize();
            const float sx = static_cast<float>(d.x) / static_cast<float>(ww);
            const float sy = static_cast<float>(d.y) / static_cast<float>(wh);
            Input::setMousePosition({e.motion.x * sx, static_cast<float>(height) - e.motion.y * sy});
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const int b = mouseButton(e.button.button);
            if (b >= 0) Input::setMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
            break;
        }
        default:
            break;
        }
    }
}

// On a software rasteriser the swap waits, idle, for the driver's threads to finish the
// frame's pixels before it copies them out. When nothing paces the swap (no vsync: such
// drivers have none), the frame is handed to those threads here and swapped only when the
// next one is about to be drawn, so the next frame's game update runs while they draw. A
// frame then reaches the screen one game update later; with vsync it would wait a whole
// refresh, so paced swaps stay as they are.
void SdlBackend::present() {
    if (showsLate_) {
        glFlush();
        unshown_ = true;
        return;
    }
    swap();
}

void SdlBackend::beforeDrawing() {
    if (!unshown_) return;
    unshown_ = false;
    swap();
}

void SdlBackend::swap() {
    SDL_GL_SwapWindow(window_);
    if (!devicesOpened_) {
        devicesOpened_ = true;
        initInputDevices();
    }
}

glm::ivec2 SdlBackend::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w > 0 ? w : 1, h > 0 ? h : 1};
}

bool SdlBackend::openUrl(const std::string& url, std::string& why) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    why = SDL_GetError();
    return false;
}

bool SdlBackend::setClipboardText(const std::string& text) {
    return SDL_SetClipboardText(text.c_str()) == 0;
}

void SdlBackend::rememberSettings() {
    remember_ = true;
    SDL_GetWindowSize(window_, &startSize_.x, &startSize_.y);
}

// A window the player resized is opened at that size next time; a run that left the size
// alone writes nothing. A fullscreen window says nothing about the windowed size.
void SdlBackend::rememberWindowSize() {
    if (!remember_ || !window_ || fullscreen_) return;
    glm::ivec2 size{0, 0};
    SDL_GetWindowSize(window_, &size.x, &size.y);
    if (size == startSize_ || size.x < 64 || size.y < 64) return;
    UserSettings::set("window.width", size.x);
    UserSettings::set("window.height", size.y);
}

void SdlBackend::setFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) {
        fullscreen_ = on;
        if (remember_) UserSettings::set("window.fullscreen", on);
    } else
        Log::warning(std::string("Fullscreen switch failed: ") + SDL_GetError());
}

namespace {

const OptionRegistration glesOption{{"--gles", "", "draw with an OpenGL ES 3.0 context", nullptr}};

std::unique_ptr<Backend> createWindow(const LaunchOptions& launch, std::string& error) {
    WindowOptions o;
    if (launch.has("--window")) {
        parseWindowSize(launch.get("--window"), o.width, o.height);
    } else if (UserSettings::get("window.width") || UserSettings::get("window.height")) {
        const int w = UserSettings::getInt("window.width", o.width);
        const int h = UserSettings::getInt("window.height", o.height);
        if (!parseWindowSize(std::to_string(w) + "x" + std::to_string(h), o.width, o.height))
            Log::warning("Settings: window size " + std::to_string(w) + "x" + std::to_string(h) +
                         " is out of range; opening " + std::to_string(o.width) + "x" +
                         std::to_string(o.height));
    }
    o.gles = launch.has("--gles");
    if (launch.dtGiven) o.fixedFrameSeconds = launch.dt;
    auto backend = SdlBackend::create(o, error);
    if (!backend) return nullptr;
    backend->rememberSettings();
    if (UserSettings::getBool("window.fullscreen", false)) backend->setFullscreen(true);
    return backend;
}

const WindowFactory::Registration registerFactory{createWindow};

} // namespace

} // namespace engine
