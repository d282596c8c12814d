#pragma once
// Draws the canvases over the 3D scene: one batch of quads and triangles per frame, shapes
// (rounded rectangles, circles, fills) and signed-distance text shaded in one GLSL source
// that compiles for OpenGL 3.3 core and OpenGL ES 3.0. Without a current GL context it
// draws nothing, so headless runs lay out and hit-test the same UI at no cost.
#include "engine/ui/canvas.h"

#include <glm/glm.hpp>
#include <vector>

namespace engine {

struct UiVertex {
    glm::vec2 pos;    // pixels, origin bottom-left
    glm::vec2 uv;     // font atlas
    glm::vec4 color;  // straight alpha
    glm::vec4 local;  // xy: offset from the shape's centre in pixels, zw: half size
    glm::vec4 params; // x: mode (0 rect, 1 circle, 2 text, 3 bold text), y: radius / SDF edge,
                      // z: fill method / SDF smoothing, w: fill amount
};

// The vertices (triangles) of every visible graphic of the laid-out nodes, in draw order.
void buildUiVertices(const std::vector<UiNode>& nodes, std::vector<UiVertex>& out);
// Lays out and draws all canvases; needs a current GL context (does nothing otherwise).
void drawUi(glm::ivec2 drawable);

} // namespace engine
