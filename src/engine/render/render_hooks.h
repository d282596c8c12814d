#pragma once
// What other parts of the engine offer the renderer. A subsystem that derives from one of
// these is found on the engine (Engine::subsystems) when a frame is drawn, so every engine
// (the game's or a test's) draws with its own and nothing is class-wide.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

namespace engine {

class GameObject;

// A pass drawn on top of the 3D scene (the UI canvas, full-screen ads). The renderer calls
// the passes by their order after the scene, with its GL context current and the viewport
// set to the whole drawable. The frame being drawn is in an offscreen target (bound when the
// pass runs); draw into whatever framebuffer is bound.
class OverlayPass {
public:
    virtual ~OverlayPass() = default;
    virtual int overlayOrder() const = 0; // lower draws first (further back)
    virtual void drawOverlay(glm::ivec2 drawableSize) = 0;
};

// Where a moving body is drawn this frame. Physics offers it to interpolate rigid bodies
// between steps; false keeps the transform's own pose (the next source is asked). Children of
// a posed object follow it.
class RenderPoseSource {
public:
    virtual ~RenderPoseSource() = default;
    virtual bool renderPose(const GameObject& object, glm::vec3& position, glm::quat& rotation) const = 0;
};

// World-space line segments drawn over the scene, without depth test (the physics collider
// view). Empty when nothing asks for them.
struct RenderLine {
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
    glm::vec3 color{1.0f};
};
class DebugLineSource {
public:
    virtual ~DebugLineSource() = default;
    virtual std::vector<RenderLine> debugLines() const = 0;
};

} // namespace engine
