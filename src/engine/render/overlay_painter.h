#pragma once
// Flat shapes and block letters for passes drawn over a finished frame (the ad networks'
// full-screen ads and banners). Every shape, letters included, is a scissored clear of the
// bound framebuffer: no shader, buffer or blend state changes, so a painter needs nothing
// but a current GL context, and the scissor and clear colour are as before once it is gone.
// Pixels count from the bottom left of the drawable.
#include <glm/glm.hpp>
#include <string>

namespace engine {

class OverlayPainter {
public:
    explicit OverlayPainter(glm::ivec2 drawable);
    ~OverlayPainter();
    OverlayPainter(const OverlayPainter&) = delete;
    OverlayPainter& operator=(const OverlayPainter&) = delete;

    // A filled rectangle; nothing when it has no area once rounded to whole pixels.
    void rect(glm::vec2 min, glm::vec2 max, glm::vec3 colour);
    // The border of a rectangle, `width` pixels wide, inside its edges.
    void frame(glm::vec2 min, glm::vec2 max, float width, glm::vec3 colour);
    // Upper-case block letters centred on a point; `scale` pixels per font unit (letters are
    // 7 units tall).
    void text(const std::string& s, glm::vec2 centre, float scale, glm::vec3 colour);
    // The scale at which `s` is at most `maxWidth` pixels wide, but never above `maxScale`.
    static float fitScale(const std::string& s, float maxWidth, float maxScale);
    glm::vec2 size() const { return glm::vec2(size_); }

private:
    glm::ivec2 size_;
    bool scissorWasOn_ = false;
    int box_[4] = {0, 0, 0, 0};
    float clear_[4] = {0, 0, 0, 0};
};

} // namespace engine
