#pragma once
// Things drawn over the UI that take their own clicks, such as ad banners. The UI lays its
// canvases out in the band the covers leave free (the safe area), and the overlap check
// lists every widget that a cover still meets, so a tap never lands on an ad and a button at
// once.
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace engine {

class GameObject;

struct ScreenCover {
    std::string name;               // "Kelvo banner flipride/banner-small"
    glm::vec2 min{0.0f}, max{0.0f}; // pixels, origin bottom-left
    // Set for a strip of an overlay canvas: the widgets of that canvas are not under it.
    const GameObject* canvas = nullptr;
};

// A pixel rectangle, origin bottom-left.
struct ScreenRect {
    glm::vec2 min{0.0f}, max{0.0f};
    glm::vec2 size() const { return max - min; }
    // True when the two share some area (touching edges do not count).
    bool meets(glm::vec2 otherMin, glm::vec2 otherMax) const {
        return min.x < otherMax.x && otherMin.x < max.x && min.y < otherMax.y && otherMin.y < max.y;
    }
};

// Whoever draws covers (the ad networks) is a subsystem that lists them for a drawable of a
// size.
class ScreenCoverSource {
public:
    virtual ~ScreenCoverSource() = default;
    virtual std::vector<ScreenCover> screenCovers(glm::ivec2 drawable) const = 0;
};

class ScreenCovers {
public:
    // The covers of every source of the current engine.
    static std::vector<ScreenCover> at(glm::ivec2 drawable);
    // The full-width band of the drawable that no cover touches: each cover pushes in the
    // edge it is closer to (a top banner lowers the top edge, a bottom or corner banner
    // raises the bottom). Never less than a quarter of the height, so a broken setting
    // cannot squeeze the UI to nothing.
    static ScreenRect safeArea(glm::ivec2 drawable, const std::vector<ScreenCover>& covers);
    static ScreenRect safeArea(glm::ivec2 drawable) { return safeArea(drawable, at(drawable)); }
};

} // namespace engine
