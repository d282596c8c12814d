#pragma once
// The root of a UI tree. Its children are laid out against a 1280x720 reference rect scaled
// to the safe area (uniformly, by the smaller ratio, with the anchored edges following the
// window): the whole drawable, or the band that a banner leaves free while one is shown.
// Layout and hit testing need no GL, so they run headless too.
#include "engine/core/component.h"
#include "engine/core/game_object.h"

#include <glm/glm.hpp>
#include <vector>

namespace engine {

class Canvas : public Cloneable<Canvas> {
public:
    static constexpr glm::vec2 referenceSize{1280.0f, 720.0f};
    int sortOrder = 0; // higher canvases draw over lower ones and get the pointer first
    // Drawn over every other canvas (a notice strip): each of its active children must leave
    // the widgets of the other canvases clear, as a banner must (the layout watch checks it).
    bool overlay = false;

    // Pixels per reference unit for an area of this many pixels.
    static float scaleFactor(glm::ivec2 drawable);
    static float scaleFactor(glm::vec2 area);
};

// Where root canvases are laid out: the safe area in pixels and its pixels per reference unit.
struct CanvasFrame {
    glm::vec2 min{0.0f}, max{0.0f};
    float scale = 1.0f;
    // A pixel position in the canvas's reference units (origin at its bottom-left corner).
    glm::vec2 toReference(glm::vec2 pixel) const { return (pixel - min) / scale; }
};

// One laid-out element, in draw order (parents before children, earlier siblings first).
struct UiNode {
    GameObject* object = nullptr;
    glm::vec2 min{0.0f}, max{0.0f}; // pixels, origin bottom-left
    float scale = 1.0f;             // pixels per reference unit, object scales included
    float alpha = 1.0f;             // inherited group opacity
    bool interactable = true;       // inherited group switch
    bool blocksRaycasts = true;     // inherited group switch
    glm::vec2 center() const { return (min + max) * 0.5f; }
    bool contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

class UiLayout {
public:
    // Every active element of every active root canvas of the loaded scenes, in draw order.
    static std::vector<UiNode> collect(glm::ivec2 drawable);
    // The drawable size of the current engine's backend (1280x720 headless by default).
    static glm::ivec2 drawableSize();
    // The safe area root canvases fill on a drawable of this size.
    static CanvasFrame frame(glm::ivec2 drawable);
    // The node of one object, laid out now; false when it is not on an active canvas.
    static bool nodeOf(const GameObject& object, UiNode& out);
};

} // namespace engine
