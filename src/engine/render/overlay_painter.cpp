/*
 * Draws by clearing scissored boxes. frame() and text() break their shapes into rectangles and
 * hand them to rect(), which alone writes pixels. The constructor saves the scissor and clear
 * colour that rect() overwrites and the destructor puts them back, so GL code that relies on its
 * own scissor should not run in between.
 */
#include "engine/render/overlay_painter.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <epoxy/gl.h>
#include <stb_easy_font.h>
#include <vector>

namespace engine {

OverlayPainter::OverlayPainter(glm::ivec2 drawable) : size_(drawable) {
    scissorWasOn_ = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
    glGetIntegerv(GL_SCISSOR_BOX, box_);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear_);
    glEnable(GL_SCISSOR_TEST);
}

OverlayPainter::~OverlayPainter() {
    glScissor(box_[0], box_[1], box_[2], box_[3]);
    glClearColor(clear_[0], clear_[1], clear_[2], clear_[3]);
    if (!scissorWasOn_) glDisable(GL_SCISSOR_TEST);
}

void OverlayPainter::rect(glm::vec2 min, glm::vec2 max, glm::vec3 c) {
    const int x0 = int(std::lround(min.x)), y0 = int(std::lround(min.y));
    const int x1 = int(std::lround(max.x)), y1 = int(std::lround(max.y));
    // glScissor rejects a negative size and keeps the previous box, so without this return the
    // clear would fill the wrong area.
    if (x1 <= x0 || y1 <= y0) return;
    glScissor(x0, y0, x1 - x0, y1 - y0);
    glClearColor(c.r, c.g, c.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void OverlayPainter::frame(glm::vec2 min, glm::vec2 max, float w, glm::vec3 c) {
    rect(min, {max.x, min.y + w}, c);
    rect({min.x, max.y - w}, max, c);
    rect(min, {min.x + w, max.y}, c);
    rect({max.x - w, min.y}, max, c);
}

void OverlayPainter::text(const std::string& s, glm::vec2 centre, float scale, glm::vec3 c) {
    std::string t = s;
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char ch) { return char(std::toupper(ch)); });
    // A quad is four 16-byte vertices, 64 bytes in all: two letters get 664 bytes, room for 10
    // quads.
    std::vector<char> buffer(t.size() * 300 + 64);
    const int quads = stb_easy_font_print(0, 0, t.data(), nullptr, buffer.data(), int(buffer.size()));
    const float width = float(stb_easy_font_width(t.data())) * scale;
    // Font y runs down while the drawable's runs up. At scale 2 the origin is 7 pixels above the
    // centre, and font y 0 to 7 lands at +7 to -7.
    const glm::vec2 origin(centre.x - width / 2, centre.y + 3.5f * scale); // top-left of the letters
    struct Vertex {
        float x, y, z;
        unsigned char rgba[4];
    };
    const auto* v = reinterpret_cast<const Vertex*>(buffer.data());
    for (int q = 0; q < quads; ++q) {
        const Vertex* a = v + q * 4;
        float x0 = a[0].x, x1 = a[0].x, y0 = a[0].y, y1 = a[0].y;
        for (int i = 1; i < 4; ++i) {
            x0 = std::min(x0, a[i].x), x1 = std::max(x1, a[i].x);
            y0 = std::min(y0, a[i].y), y1 = std::max(y1, a[i].y);
        }
        rect({origin.x + x0 * scale, origin.y - y1 * scale}, {origin.x + x1 * scale, origin.y - y0 * scale},
             c);
    }
}

float OverlayPainter::fitScale(const std::string& s, float maxWidth, float maxScale) {
    std::string t = s;
    // Empty text measures 0 wide; the floor of 1 keeps the division below finite.
    const float w = float(std::max(1, stb_easy_font_width(t.data())));
    return std::min(maxScale, maxWidth / w);
}

} // namespace engine
