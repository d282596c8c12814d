#pragma once
// Where frames come from: a window (SDL) or nothing at all (headless). The backend measures
// real frame time, feeds input and shows the drawn frame.
#include <glm/glm.hpp>
#include <memory>
#include <string>

namespace engine {

class Engine;

class Backend {
public:
    virtual ~Backend() = default;
    virtual bool headless() const = 0;
    // Real seconds since the previous frame.
    virtual double frameSeconds() = 0;
    // The display's refresh interval when frames are paced by it (vsync), else 0.
    virtual double refreshSeconds() const { return 0.0; }
    // True when frameSeconds() measures a clock (a window without a fixed frame time); such
    // frames are snapped or put on whole milliseconds (engine/core/frame_time.h).
    virtual bool measuresFrames() const { return false; }
    // Between the frames of a run: a window that nothing paces (no refresh known) waits until
    // engine::kShortestWindowFrame has passed since its frame began, so it draws at most 200
    // frames a second; that spares the machine and keeps a recorded ride's frame times few.
    virtual void waitOutShortFrame() {}
    // Reads window and device events into Input; may ask the engine to quit.
    virtual void pumpEvents(Engine&) {}
    // Right before a frame is drawn: a backend that shows its frames late (see SdlBackend)
    // shows the one before here, so the new frame does not draw over it unseen.
    virtual void beforeDrawing() {}
    // Shows the frame that was drawn (or hands it over to be shown before the next is drawn).
    virtual void present() {}
    // Size of the drawable area in pixels.
    virtual glm::ivec2 drawableSize() const { return {1280, 720}; }
    // Hands an address to the system's browser; false with a reason when it could not.
    virtual bool openUrl(const std::string& /*url*/, std::string& why) {
        why = "this run has no window system";
        return false;
    }
    // Puts text on the system clipboard; false when there is none (no window).
    virtual bool setClipboardText(const std::string& /*text*/) { return false; }
};

// No window, no sleeping: every frame is a fixed step of real time, so runs are fast and
// repeat exactly.
class HeadlessBackend : public Backend {
public:
    explicit HeadlessBackend(double frameSeconds = 1.0 / 60.0) : dt_(frameSeconds) {}
    bool headless() const override { return true; }
    double frameSeconds() override { return dt_; }
    void setFrameSeconds(double dt) { dt_ = dt; }
    glm::ivec2 drawableSize() const override { return size_; }
    void setDrawableSize(glm::ivec2 s) { size_ = s; }

private:
    double dt_;
    glm::ivec2 size_{1280, 720};
};

} // namespace engine
