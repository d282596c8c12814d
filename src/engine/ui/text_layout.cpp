/*
 * Places a label's glyphs on screen and measures the ink of its lines. textLineBoxes() runs the
 * same placement as any other caller of placeGlyphs() and merges the quads line by line, so
 * measured boxes match the placed glyphs.
 */
#include "engine/ui/text_layout.h"

#include <algorithm>

namespace engine {

void placeGlyphs(const Text& t, const UiNode& n, glm::vec2 offset,
                 const std::function<void(const PlacedGlyph&)>& fn) {
    const Font& font = Font::get(t.bold);
    if (!font.ok() || t.text.empty()) return;
    const float px = t.fontSize * n.scale;
    if (px <= 0.5f) return;
    const float width = n.max.x - n.min.x;
    // The font lays out in units of the font size: a 320 pixel wide node at 32 pixels gives a wrap
    // width of 10.
    const auto lines = font.layout(t.text, t.wrap ? width / px : 0.0f);
    const float lh = font.lineHeight() * t.lineSpacing;
    // Line steps count between baselines, so one line is just ascent minus descent high.
    const float blockH = (float(lines.size() - 1) * lh + font.ascent() - font.descent()) * px;
    float top = n.max.y;
    if (t.verticalAlignment == Text::VAlign::Middle) top = n.center().y + blockH * 0.5f;
    if (t.verticalAlignment == Text::VAlign::Bottom) top = n.min.y + blockH;
    const float r = px / Font::bakeSize;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Pixel y grows upwards, so each further line subtracts one more line height.
        const float baseline = top - font.ascent() * px - float(i) * lh * px + offset.y;
        float x0 = n.min.x;
        if (t.alignment == Text::HAlign::Center) x0 = n.center().x - lines[i].width * px * 0.5f;
        if (t.alignment == Text::HAlign::Right) x0 = n.max.x - lines[i].width * px;
        x0 += offset.x;
        for (const auto& g : lines[i].glyphs) {
            const GlyphInfo& gi = font.glyph(g.codepoint);
            // Glyphs without width draw nothing; the pen positions come from the layout, so
            // skipping one shifts no other.
            if (gi.size.x <= 0) continue;
            const float gx = x0 + g.pen.x * px + gi.offset.x * r;
            const float gy = baseline - gi.offset.y * r;
            fn({&gi, {gx, gy - gi.size.y * r}, {gx + gi.size.x * r, gy}, i});
        }
    }
}

std::vector<ScreenRect> textLineBoxes(const Text& t, const UiNode& n) {
    std::vector<ScreenRect> boxes;
    std::vector<bool> seen;
    // Converts the padding from baked size to screen pixels, the same ratio as r in placeGlyphs().
    const float pad = Font::sdfPadding * t.fontSize * n.scale / Font::bakeSize;
    placeGlyphs(t, n, {0, 0}, [&](const PlacedGlyph& g) {
        const glm::vec2 a = g.min + pad, b = g.max - pad;
        if (b.x <= a.x || b.y <= a.y) return;
        // A line without ink makes no calls, so the index may jump by more than one.
        if (g.line >= boxes.size()) {
            boxes.resize(g.line + 1);
            seen.resize(g.line + 1, false);
        }
        ScreenRect& box = boxes[g.line];
        // The first glyph replaces the default box; a union with it would stretch the line to the
        // screen's origin.
        box = seen[g.line] ? ScreenRect{glm::min(box.min, a), glm::max(box.max, b)} : ScreenRect{a, b};
        seen[g.line] = true;
    });
    // Lines without ink are left out, so an index in the result need not be the line number.
    std::vector<ScreenRect> out;
    for (std::size_t i = 0; i < boxes.size(); ++i)
        if (seen[i]) out.push_back(boxes[i]);
    return out;
}

} // namespace engine
