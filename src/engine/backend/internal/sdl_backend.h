#pragma once
// The window backend: an SDL2 window with an OpenGL 3.3 core (or ES 3.0) context, vsync,
// F11 fullscreen, resizing, and keyboard and mouse fed into Input. Listeners of the backend
// (game controllers, touch) hear every SDL event.
#ifndef FLIP_ENGINE_INTERNALS
#error "an engine-internal header: outside the engine, use the public headers beside this folder"
#endif
#include "engine/backend/backend.h"
#include "engine/render/internal/shader.h"

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

namespace engine {

struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool gles = false;
    bool vsync = true;
    bool hidden = false;            // tests and benchmarks need no visible window
    double fixedFrameSeconds = 0.0; // above 0: every frame reports this time (repeatable runs)
    std::string title = "FlipRide";
};

class SdlBackend : public Backend {
public:
    // Null with a one-line reason when no window or context can be made.
    static std::unique_ptr<SdlBackend> create(const WindowOptions& options, std::string& error);
    ~SdlBackend() override;

    bool headless() const override { return false; }
    double frameSeconds() override;
    double refreshSeconds() const override { return refreshSeconds_; }
    bool measuresFrames() const override { return !(fixedFrameSeconds_ > 0.0); }
    void waitOutShortFrame() override;
    void pumpEvents(Engine& engine) override;
    void beforeDrawing() override;
    void present() override;
    glm::ivec2 drawableSize() const override;
    bool openUrl(const std::string& url, std::string& why) override;
    bool setClipboardText(const std::string& text) override;

    gl::Profile profile() const { return profile_; }
    void setFullscreen(bool on);
    // The game's own window (not a test's) keeps its size and fullscreen in the settings file.
    void rememberSettings();
    bool fullscreen() const { return fullscreen_; }
    // Hears every event the pump reads, before the backend handles it itself. The input
    // layer's listener (controllers, touch, sensors) is the first.
    void addEventListener(std::function<void(const SDL_Event&)> listener) {
        listeners_.push_back(std::move(listener));
    }
    SDL_Window* window() const { return window_; }

private:
    SdlBackend() = default;
    void rememberWindowSize();
    void swap();
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    gl::Profile profile_ = gl::Profile::None;
    bool fullscreen_ = false;
    bool remember_ = false;
    bool devicesOpened_ = false; // controllers and sensors, opened after the first frame
    glm::ivec2 startSize_{0, 0};
    Uint64 last_ = 0;
    double fixedFrameSeconds_ = 0.0;
    std::vector<std::function<void(const SDL_Event&)>> listeners_;
    double refreshSeconds_ = 0.0; // vsync's interval; 0 with a fixed frame time or no vsync
    bool showsLate_ = false;      // a software rasteriser with nothing pacing the swap
    bool unshown_ = false;        // a drawn frame waits for the next beforeDrawing()
};

} // namespace engine
