#pragma once
// Passes that draw on top of the 3D scene (the UI canvas, the frame-time overlay, full-screen
// ads). The renderer calls them in order after the scene, with its GL context current and
// the viewport set to the whole drawable. The frame being drawn is in an offscreen target
// (bound when the pass runs); draw into whatever framebuffer is bound.
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

namespace engine {

class GameObject;

struct OverlayPass {
    int order = 0; // lower draws first (further back)
    std::function<void(glm::ivec2 drawableSize)> draw;
};

struct RenderHooks {
    static inline std::vector<OverlayPass> overlays;
    static void addOverlay(int order, std::function<void(glm::ivec2)> draw) {
        overlays.push_back({order, std::move(draw)});
    }
    // Where a moving body is drawn this frame. Physics sets it to interpolate rigid bodies
    // between steps; returning false keeps the transform's own pose. Children of a posed
    // object follow it.
    static inline std::function<bool(const GameObject&, glm::vec3& position, glm::quat& rotation)> renderPose;
    // World-space line segments drawn over the scene, without depth test (the physics
    // collider view). Empty when nothing asks for them.
    struct Line {
        glm::vec3 from{0.0f};
        glm::vec3 to{0.0f};
        glm::vec3 color{1.0f};
    };
    static inline std::function<std::vector<Line>()> debugLines;
};

} // namespace engine
