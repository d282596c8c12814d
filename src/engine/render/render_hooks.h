#pragma once
// Passes that draw on top of the 3D scene (the UI canvas, the frame-time overlay, full-screen
// ads). The renderer calls them in order after the scene, with its GL context current and
// the viewport set to the whole drawable.
#include <functional>
#include <glm/glm.hpp>
#include <vector>

namespace engine {

struct OverlayPass {
    int order = 0; // lower draws first (further back)
    std::function<void(glm::ivec2 drawableSize)> draw;
};

struct RenderHooks {
    static inline std::vector<OverlayPass> overlays;
    static void addOverlay(int order, std::function<void(glm::ivec2)> draw) {
        overlays.push_back({order, std::move(draw)});
    }
};

} // namespace engine
